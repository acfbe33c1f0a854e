#pragma once

#include <QWidget>

namespace orvanta {

class Label;

// A heading that groups what follows it: bold text at card-title size taking
// the free width, then an optional trailing widget, with more room above it
// than below. Its edges line up with the cards and controls beneath it.
class SectionTitle : public QWidget {
    Q_OBJECT

public:
    explicit SectionTitle(const QString& text, QWidget* trailing = nullptr,
                          QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QWidget* trailing() const { return _trailing; }

private:
    Label* _label;
    QWidget* _trailing;
};

} // namespace orvanta
