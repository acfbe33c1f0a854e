#pragma once

#include "ui/theme/animated_value.h"
#include "ui/theme/icons.h"

#include <QWidget>

class QLineEdit;

namespace orvanta {

// An outlined one-line text field with a label that rests inside the box and
// floats into the border once the field has focus or text, and supporting or
// error text below. The inner QLineEdit takes the focus and carries the
// label as its accessible name.
class OutlinedTextField : public QWidget {
    Q_OBJECT

public:
    explicit OutlinedTextField(const QString& label, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QString label() const { return _label; }
    void setLabel(const QString& label);
    // Example text shown inside the box while it is empty and focused.
    void setHintText(const QString& hint);
    void setSupportingText(const QString& text);
    // An icon at the start of the box (a mail icon in an e-mail field).
    void setLeadingIcon(Icon icon);
    Icon leadingIcon() const { return _leading; }
    // Shows the field in the error colour with this text below; empty clears it.
    void setErrorText(const QString& text);
    QString errorText() const { return _error; }
    QLineEdit* lineEdit() const { return _edit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString& text);
    void returnPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF _box() const;
    void _restyle();
    void _refloat(Animate animate);
    int _height() const;
    // Where the text and the resting label start, from the box's left edge.
    int _textStart() const;

    QString _label;
    QString _hint;
    QString _supporting;
    QString _error;
    Icon _leading;
    QLineEdit* _edit;
    AnimatedValue* _float;
    bool _hovered = false;
};

} // namespace orvanta
