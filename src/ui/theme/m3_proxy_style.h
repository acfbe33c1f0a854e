#pragma once

#include <QProxyStyle>

namespace orvanta {

// Fusion under the stock widgets we keep (scroll bars, menus, hover hints,
// item views), drawn with the theme's roles: thin pill scroll bars, flat
// menu panels and hint panels, and no dotted focus frames, since our own
// controls draw a focus ring.
class M3ProxyStyle : public QProxyStyle {
    Q_OBJECT

public:
    M3ProxyStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace orvanta
