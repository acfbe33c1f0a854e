#pragma once

#include "ui/theme/animated_value.h"

#include <QWidget>

class QTextEdit;

namespace orvanta {

// An outlined text field of several lines: the text wraps at the box's width,
// the box grows with the text from minLines to maxLines and then scrolls. Like
// the one-line field its label rests inside the box and floats into the
// border once the field has focus or text, with supporting or error text
// below and a hint shown while it is empty and focused. Plain text only;
// Tab and Shift+Tab move the focus on, Enter starts a new line. The inner
// editor takes the focus and carries the label as its accessible name.
class OutlinedTextArea : public QWidget {
    Q_OBJECT

public:
    OutlinedTextArea(const QString& label, int minLines, int maxLines, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString label() const { return _label; }
    void setHintText(const QString& hint);
    void setSupportingText(const QString& text);
    // Shows the field in the error colour with this text below; empty clears it.
    void setErrorText(const QString& text);
    QString errorText() const { return _error; }
    QTextEdit* editor() const { return _edit; }
    // Lines the box has room for now, between minLines and maxLines.
    int visibleLines() const { return _lines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF _box() const;
    void _restyle();
    void _refloat(Animate animate);
    void _fitLines();
    int _lineHeight() const;
    int _height() const;

    QString _label;
    QString _hint;
    QString _supporting;
    QString _error;
    int _minLines;
    int _maxLines;
    int _lines;
    QTextEdit* _edit;
    AnimatedValue* _float;
    bool _hovered = false;
};

} // namespace orvanta
