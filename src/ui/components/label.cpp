#include "ui/components/label.h"

namespace orvanta {

Label::Label(const QString& text, TypeStyle style, QColor ColorRoles::*role, QWidget* parent)
    : QLabel(parent)
    , _style(style)
    , _role(role) {
    setTextFormat(Qt::PlainText);
    setText(text);
    connect(&Theme::instance(), &Theme::changed, this, &Label::_restyle);
    _restyle();
}

void Label::setTypeStyle(TypeStyle style) {
    _style = style;
    _restyle();
}

void Label::setColorRole(QColor ColorRoles::*role) {
    _role = role;
    _fixed = QColor();
    _restyle();
}

void Label::setFixedColor(const QColor& color) {
    _fixed = color;
    _restyle();
}

void Label::setWeight(QFont::Weight weight) {
    _weight = weight;
    _restyle();
}

void Label::_restyle() {
    QFont font = Theme::instance().font(_style);
    if (_weight) {
        font.setWeight(*_weight);
    }
    if (font != this->font()) {
        setFont(font);
    }
    QPalette palette = this->palette();
    const QColor color = _fixed.isValid() ? _fixed : Theme::instance().colors().*_role;
    if (palette.color(QPalette::WindowText) != color) {
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        setPalette(palette);
    }
}

Label* wrappedLabel(const QString& text, TypeStyle style, QColor ColorRoles::*role) {
    auto* label = new Label(text, style, role);
    label->setWordWrap(true);
    return label;
}

} // namespace orvanta
