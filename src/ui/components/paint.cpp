#include "ui/components/paint.h"

#include "ui/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QWidget>
#include <qdrawutil.h>

#include <vector>

namespace orvanta::paint {

namespace {

// Remembers whether the last input came from the keyboard or a pointer, and
// repaints the focused widget when that changes so its ring appears or goes.
class InputModality : public QObject {
public:
    static InputModality& instance() {
        static auto* modality = new InputModality();
        return *modality;
    }

    bool keyboard() const { return _keyboard; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            set(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            set(false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    InputModality()
        : QObject(QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    void set(bool keyboard) {
        if (_keyboard == keyboard) {
            return;
        }
        _keyboard = keyboard;
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->update();
        }
    }

    // Until a key is pressed, focus given at start-up shows no ring.
    bool _keyboard = false;
};

// Three box-blur passes over the alpha channel approximate a Gaussian.
void blurAlpha(QImage& image, int radius) {
    if (radius < 1) {
        return;
    }
    const int w = image.width();
    const int h = image.height();
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            const auto at = [&](int i) -> QRgb& {
                const int x = horizontal ? i : o;
                const int y = horizontal ? o : i;
                return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
            };
            for (int i = 0; i < inner; ++i) {
                line[static_cast<std::size_t>(i)] = qAlpha(at(i));
            }
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                sum += line[static_cast<std::size_t>(std::clamp(i, 0, inner - 1))];
            }
            for (int i = 0; i < inner; ++i) {
                at(i) = qRgba(0, 0, 0, sum / (2 * radius + 1));
                sum += line[static_cast<std::size_t>(std::min(i + radius + 1, inner - 1))];
                sum -= line[static_cast<std::size_t>(std::max(i - radius, 0))];
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

struct ShadowLayer {
    qreal offsetY;
    qreal blur;
    qreal spread;
    qreal opacity;
};

QPixmap shadowTile(qreal radius, const ShadowLayer& layer, const QColor& color, int& margin) {
    const int blur = qCeil(layer.blur);
    margin = blur * 2 + qCeil(layer.spread);
    const int core = qCeil(radius) * 2 + 1;
    const int side = core + margin * 2;
    const QString key = QStringLiteral("orvanta-shadow-%1-%2-%3-%4-%5")
                            .arg(radius)
                            .arg(layer.blur)
                            .arg(layer.spread)
                            .arg(layer.opacity)
                            .arg(color.rgba());
    QPixmap tile;
    if (QPixmapCache::find(key, &tile)) {
        return tile;
    }
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QRectF body(margin - layer.spread, margin - layer.spread, core + 2 * layer.spread,
                          core + 2 * layer.spread);
        p.drawRoundedRect(body, radius + layer.spread, radius + layer.spread);
    }
    blurAlpha(image, std::max(1, blur / 2));
    QImage tinted(image.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.drawImage(0, 0, image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), theme::withAlpha(color, layer.opacity));
    }
    tile = QPixmap::fromImage(tinted);
    QPixmapCache::insert(key, tile);
    return tile;
}

} // namespace

void focusRing(QPainter& painter, const QRectF& shape, qreal radius) {
    const qreal half = theme::kFocusRingWidth / 2.0;
    const qreal grow = theme::kFocusRingOffset + half;
    const QRectF ring = shape.adjusted(-grow, -grow, grow, grow);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::instance().colors().goldText, theme::kFocusRingWidth));
    painter.drawRoundedRect(ring, radius + grow, radius + grow);
    painter.restore();
}

bool showsFocusRing(const QWidget* widget) {
    return widget->hasFocus() && InputModality::instance().keyboard();
}

qreal stateOpacity(bool hovered, bool focused, bool pressed) {
    if (pressed) {
        return theme::kPressedOpacity;
    }
    if (focused) {
        return theme::kFocusOpacity;
    }
    return hovered ? theme::kHoverOpacity : 0.0;
}

void shadow(QPainter& painter, const QRectF& shape, qreal radius, int level) {
    // Key and ambient shadow per level, as offset, blur, spread and opacity.
    static constexpr ShadowLayer kKey[] = {{1, 2, 0, 0.30}, {1, 2, 0, 0.30}, {1, 3, 0, 0.30}};
    static constexpr ShadowLayer kAmbient[] = {{1, 3, 1, 0.15}, {2, 6, 2, 0.15}, {4, 8, 3, 0.15}};
    const int index = std::clamp(level, 1, 3) - 1;
    const QColor color = Theme::instance().colors().shadow;
    for (const ShadowLayer& layer : {kAmbient[index], kKey[index]}) {
        int margin = 0;
        const QPixmap tile = shadowTile(radius, layer, color, margin);
        const int edge = margin + qCeil(radius);
        const QRect target = shape.toAlignedRect()
                                 .adjusted(-margin, -margin, margin, margin)
                                 .translated(0, qRound(layer.offsetY));
        qDrawBorderPixmap(&painter, target, QMargins(edge, edge, edge, edge), tile);
    }
}

void roundedFill(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

void roundedOutline(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                    qreal width) {
    const qreal inset = width / 2.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width));
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset,
                            radius - inset);
    painter.restore();
}

} // namespace orvanta::paint
