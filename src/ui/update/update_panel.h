#pragma once

#include <QWidget>

namespace orvanta {

class AppUpdater;
class Bar;
class Button;
class ClampedLabel;
class Label;

// A release on offer as the banner and the profile card show it: a title by
// the updater's status, a few lines of detail, the download's progress and
// what the learner can do next. It follows the updater and holds nothing of
// its own.
class UpdatePanel : public QWidget {
    Q_OBJECT

public:
    // `banner`: inside the banner, which also offers "Later".
    explicit UpdatePanel(AppUpdater& updater, bool banner = false, QWidget* parent = nullptr);

    bool isBanner() const { return _banner; }

    // "42% of 18.3 MB": the progress as a whole percentage of the size in MB.
    static QString downloadText(double progress, qint64 bytes);

private:
    void _refresh();

    AppUpdater& _updater;
    bool _banner;
    Label* _title;
    ClampedLabel* _body;
    Bar* _bar;
    Button* _later;
    Button* _update;
    Button* _retry;
};

} // namespace orvanta
