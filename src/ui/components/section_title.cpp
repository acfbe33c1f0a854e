#include "ui/components/section_title.h"

#include "ui/components/label.h"

#include <QHBoxLayout>

namespace orvanta {

SectionTitle::SectionTitle(const QString& text, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , _label(new Label(text, TypeStyle::titleMedium, &ColorRoles::onSurface))
    , _trailing(trailing) {
    _label->setWeight(QFont::Bold);
    _label->setAccessibleName(text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(theme::kFocusMargin, theme::kSpace24, theme::kFocusMargin,
                            theme::kSpace4);
    row->setSpacing(theme::kSpace8);
    row->addWidget(_label, 1);
    if (trailing != nullptr) {
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString SectionTitle::text() const {
    return _label->text();
}

void SectionTitle::setText(const QString& text) {
    _label->setText(text);
    _label->setAccessibleName(text);
}

} // namespace orvanta
