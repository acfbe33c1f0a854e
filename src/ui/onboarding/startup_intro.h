#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace orvanta {

class BrandLogo;

// The branded overlay that plays over home when an onboarded learner opens
// the app: the medal and "Orvanta" on the page colour, fading away after
// 2.1 s (a tap jumps to the fade). The page beneath is live and laid out from
// the start; once the overlay has gone only that page remains. With reduced
// motion the overlay never shows.
class StartupIntro : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDurationMs = 2500;
    static constexpr double kFadeStart = 2100.0 / kDurationMs;

    // Takes ownership of the page that follows the intro.
    explicit StartupIntro(QWidget* following, QWidget* parent = nullptr);

    bool isDone() const { return _done; }
    // The animation's progress, 0 to 1.
    double progress() const;
    // Skips ahead to the fade, as a tap on the overlay does.
    void skip();

Q_SIGNALS:
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _finish();
    void _frame(double value);

    QWidget* _following;
    QPointer<QWidget> _overlay;
    BrandLogo* _logo = nullptr;
    QWidget* _title = nullptr;
    QVariantAnimation* _animation;
    bool _started = false;
    bool _done = false;
};

} // namespace orvanta
