#include "ui/theme/m3_proxy_style.h"

#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace orvanta {

M3ProxyStyle::M3ProxyStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void M3ProxyStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const ColorRoles& c = Theme::instance().colors();
    switch (element) {
    case PE_FrameFocusRect:
        return;
    case PE_PanelTipLabel:
        painter->fillRect(option->rect, c.inverseSurface);
        return;
    case PE_PanelMenu:
    case PE_FrameMenu:
        painter->fillRect(option->rect, c.surfaceContainer);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void M3ProxyStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const ColorRoles& c = Theme::instance().colors();
    painter->fillRect(option->rect, widget != nullptr && widget->parentWidget() != nullptr
                                        ? widget->parentWidget()->palette().color(QPalette::Window)
                                        : c.pageBackground);
    const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
    if (!thumb.isValid() || bar->minimum == bar->maximum) {
        return;
    }
    const bool active = (option->state & State_MouseOver) != 0 ||
                        (bar->activeSubControls & SC_ScrollBarSlider) != 0;
    const QRectF pill = QRectF(thumb).adjusted(3, 3, -3, -3);
    const qreal radius = std::min(pill.width(), pill.height()) / 2.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::withAlpha(c.onSurfaceVariant, active ? 0.6 : 0.35));
    painter->drawRoundedRect(pill, radius, radius);
    painter->restore();
}

int M3ProxyStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return 12;
    case PM_ScrollBarSliderMin:
        return 32;
    case PM_ToolTipLabelFrameWidth:
        return 6;
    case PM_MenuPanelWidth:
        return 0;
    case PM_MenuVMargin:
        return theme::kSpace8;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int M3ProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ScrollBar_Transient:
        return 0;
    case SH_ToolTip_WakeUpDelay:
        return 500;
    case SH_ToolTip_FallAsleepDelay:
        return 2000;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace orvanta
