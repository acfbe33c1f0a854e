#include "ui/components/medal_painter.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace orvanta::paint {

namespace {

constexpr double kPi = std::numbers::pi;

const QColor kLightGold = QColor::fromRgb(0xFFF3CC);
const QColor kGold = QColor::fromRgb(0xE9BC4A);
const QColor kMidGold = QColor::fromRgb(0xC7922A);
const QColor kDarkGold = QColor::fromRgb(0x7E5410);
const QColor kBronze = QColor::fromRgb(0x4F3308);
const QColor kGlow = QColor::fromRgb(0xFFA928);
const QColor kNavy = QColor::fromRgb(0x121D45);
const QColor kBlue = QColor::fromRgb(0x263B85);

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

QColor alpha(const QColor& color, double opacity) {
    QColor out = color;
    out.setAlphaF(static_cast<float>(clamp01(opacity)));
    return out;
}

QColor lerp(const QColor& a, const QColor& b, double t) {
    const auto mixf = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
    return QColor::fromRgbF(mixf(a.redF(), b.redF()), mixf(a.greenF(), b.greenF()),
                            mixf(a.blueF(), b.blueF()), mixf(a.alphaF(), b.alphaF()));
}

// A blurred disc or ellipse, drawn as a radial fade reaching 2 sigma past it.
void softEllipse(QPainter& painter, const QPointF& centre, double rx, double ry, double sigma,
                 const QColor& color) {
    const double outerX = rx + 2.0 * sigma;
    const double outerY = ry + 2.0 * sigma;
    if (outerX <= 0.0 || outerY <= 0.0) {
        return;
    }
    const double core = std::max(0.0, std::min(rx, ry) - sigma) / std::min(outerX, outerY);
    painter.save();
    painter.translate(centre);
    painter.scale(outerX, outerY);
    QRadialGradient gradient(QPointF(0, 0), 1.0);
    gradient.setColorAt(0.0, color);
    gradient.setColorAt(std::clamp(core, 0.0, 0.95), color);
    gradient.setColorAt(1.0, alpha(color, 0.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    painter.restore();
}

void paintGlow(QPainter& painter, const QPointF& c, double r, double shine) {
    if (shine <= 0.0) {
        return;
    }
    QRadialGradient gradient(c, 1.9 * r);
    gradient.setColorAt(0.0, alpha(kGlow, 0.42 * shine));
    gradient.setColorAt(0.35, alpha(kGlow, 0.42 * shine));
    gradient.setColorAt(0.6, alpha(kGlow, 0.14 * shine));
    gradient.setColorAt(1.0, alpha(kGlow, 0.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(c, 1.9 * r, 1.9 * r);
}

void paintShadow(QPainter& painter, const QSizeF& canvas, double r, const MedalFrame& frame) {
    const double shrink = 1.0 - 6.0 * frame.lift;
    const QPointF centre(canvas.width() / 2.0, 0.95 * canvas.height());
    softEllipse(painter, centre, 0.85 * r * shrink, 0.11 * r * shrink, 0.12 * r,
                alpha(Qt::black, 0.35 * clamp01(frame.shine)));
}

void paintRibbon(QPainter& painter, const QPointF& c, double r, double theta) {
    const double k = 0.72 + 0.28 * std::abs(std::cos(theta));
    for (const int side : {-1, 1}) {
        const QPointF top(c.x() + side * 0.3 * r * k, c.y() + 0.35 * r);
        const QPointF bottom(c.x() + side * 0.78 * r * k, c.y() + 1.78 * r);
        const QPointF along = bottom - top;
        const double length = std::hypot(along.x(), along.y());
        const QPointF d = along / length;
        const QPointF n(-d.y(), d.x());
        const double h = 0.23 * r * k;
        QPolygonF tail;
        tail << top - n * h << top + n * h << bottom + n * h << bottom - d * (0.3 * r)
             << bottom - n * h;
        const QRectF bounds = tail.boundingRect();

        QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
        fill.setColorAt(0.0, kNavy);
        fill.setColorAt(0.45, kBlue);
        fill.setColorAt(1.0, lerp(kBlue, kNavy, 0.35));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(tail);

        // Gold stripes along both edges, ending short of the notch.
        painter.setPen(QPen(alpha(kGold, 0.9), 0.045 * r, Qt::SolidLine, Qt::FlatCap));
        for (const double offset : {-0.72 * h, 0.72 * h}) {
            const double notchDepth = 0.3 * r * (1.0 - 0.72);
            painter.drawLine(top + n * offset, bottom + n * offset - d * (notchDepth + 0.05 * r));
        }

        QLinearGradient shade(bounds.topLeft(), bounds.bottomLeft());
        shade.setColorAt(0.0, alpha(Qt::black, 0.45));
        shade.setColorAt(0.35, alpha(Qt::black, 0.0));
        shade.setColorAt(1.0, alpha(Qt::black, 0.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawPolygon(tail);
    }
}

void paintStar(QPainter& painter, double r, double l) {
    std::array<QPointF, 10> points;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0 ? 0.5 : 0.21) * r;
        const double angle = (i * 36.0 - 90.0) * kPi / 180.0;
        points[static_cast<std::size_t>(i)] =
            QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    QPolygonF star;
    for (const QPointF& p : points) {
        star << p;
    }

    // Drop shadow, softened by a wide faint edge.
    painter.save();
    painter.translate(0.03 * r, 0.05 * r);
    painter.setPen(
        QPen(alpha(kBronze, 0.25), 0.06 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(alpha(kBronze, 0.5));
    painter.drawPolygon(star);
    painter.restore();

    const double lightLength = std::hypot(l, -0.8);
    const QPointF light(l / lightLength, -0.8 / lightLength);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 10; ++i) {
        const QPointF a = points[static_cast<std::size_t>(i)];
        const QPointF b = points[static_cast<std::size_t>((i + 1) % 10)];
        const QPointF mid = (a + b) / 2.0;
        const double midLength = std::hypot(mid.x(), mid.y());
        const QPointF m = mid / midLength;
        const double facing = m.x() * light.x() + m.y() * light.y();
        const double g = clamp01(0.5 * facing + 0.5 + (i % 2 == 0 ? 0.18 : -0.18));
        painter.setBrush(lerp(kDarkGold, kLightGold, g));
        // A hair of outline closes the seams between neighbouring facets.
        painter.setPen(QPen(lerp(kDarkGold, kLightGold, g), 0.004 * r));
        painter.drawPolygon(QPolygonF({QPointF(0, 0), a, b}));
    }

    painter.setPen(QPen(alpha(kLightGold, 0.75), 0.012 * r, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 10; i += 2) {
        painter.drawLine(QPointF(0, 0), points[static_cast<std::size_t>(i)]);
    }
    painter.setPen(
        QPen(alpha(kBronze, 0.6), 0.015 * r, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(star);
}

void paintFace(QPainter& painter, double r, double l, const std::optional<double>& glint) {
    // Rim: a sweep through the golds, turned with the light.
    static const std::array<QColor, 9> kSweep{kLightGold, kGold,   kDarkGold, kMidGold,  kLightGold,
                                              kGold,      kBronze, kMidGold,  kLightGold};
    QConicalGradient rim(QPointF(0, 0), -1.4 * l * 180.0 / kPi);
    for (std::size_t i = 0; i < kSweep.size(); ++i) {
        // Qt sweeps anticlockwise; the colours run clockwise.
        rim.setColorAt(1.0 - static_cast<double>(i) / 8.0, kSweep[i]);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(rim);
    painter.drawEllipse(QPointF(0, 0), r, r);

    const double inner = 0.84 * r;
    QRadialGradient disc(QPointF(l * inner, -0.45 * inner), 1.15 * 2.0 * inner);
    disc.setColorAt(0.0, kLightGold);
    disc.setColorAt(0.35, kGold);
    disc.setColorAt(0.72, kMidGold);
    disc.setColorAt(1.0, kDarkGold);
    painter.setBrush(disc);
    painter.drawEllipse(QPointF(0, 0), inner, inner);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(alpha(kBronze, 0.55), 0.035 * r));
    painter.drawEllipse(QPointF(0, 0), 0.79 * r, 0.79 * r);
    painter.setPen(QPen(alpha(kLightGold, 0.55), 0.018 * r));
    painter.drawEllipse(QPointF(0, 0), 0.755 * r, 0.755 * r);
    painter.setPen(QPen(alpha(kBronze, 0.6), 0.02 * r));
    painter.drawEllipse(QPointF(0, 0), 0.99 * r, 0.99 * r);

    paintStar(painter, r, l);

    if (glint) {
        painter.save();
        QPainterPath face;
        face.addEllipse(QPointF(0, 0), r, r);
        painter.setClipPath(face, Qt::IntersectClip);
        painter.rotate(0.45 * 180.0 / kPi);
        const QRectF band((*glint - 0.42) * r, -1.5 * r, 0.84 * r, 3.0 * r);
        QLinearGradient light(band.topLeft(), band.topRight());
        light.setColorAt(0.0, alpha(Qt::white, 0.0));
        light.setColorAt(0.3, alpha(Qt::white, 0.18));
        light.setColorAt(0.5, alpha(Qt::white, 0.62));
        light.setColorAt(0.7, alpha(Qt::white, 0.18));
        light.setColorAt(1.0, alpha(Qt::white, 0.0));
        painter.setPen(Qt::NoPen);
        painter.fillRect(band, light);
        painter.restore();
    }
}

void paintCoin(QPainter& painter, const QPointF& c, double r, double theta,
               const std::optional<double>& glint) {
    const double thickness = 0.17 * r;
    const double offset = thickness * std::sin(theta);
    const double squeeze = std::abs(std::cos(theta));
    const QPointF back = c - QPointF(offset / 2.0, 0);
    const QPointF front = c + QPointF(offset / 2.0, 0);

    QPainterPath edge;
    edge.addEllipse(back, squeeze * r, r);
    QPainterPath between;
    between.addRect(QRectF(QPointF(std::min(back.x(), front.x()), c.y() - r),
                           QPointF(std::max(back.x(), front.x()), c.y() + r)));
    edge = edge.united(between);
    QLinearGradient fill(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    fill.setColorAt(0.0, kDarkGold);
    fill.setColorAt(0.25, kMidGold);
    fill.setColorAt(0.45, kGold);
    fill.setColorAt(0.75, kDarkGold);
    fill.setColorAt(1.0, kBronze);
    painter.fillPath(edge, fill);

    if (std::abs(offset) > 1.0) {
        // The reeded edge.
        painter.save();
        painter.setClipPath(edge, Qt::IntersectClip);
        painter.setPen(QPen(alpha(kBronze, 0.45), std::max(0.012 * r, 0.6)));
        const QRectF bounds = edge.boundingRect();
        for (double y = c.y() - r; y <= c.y() + r; y += 0.05 * r) {
            painter.drawLine(QPointF(bounds.left(), y), QPointF(bounds.right(), y));
        }
        painter.restore();
    }

    if (squeeze * r >= 0.5) {
        painter.save();
        painter.translate(front);
        painter.scale(squeeze, 1.0);
        paintFace(painter, r, -0.38 - 0.55 * std::sin(theta), glint);
        painter.restore();
    }
}

// A small deterministic generator (SplitMix64), so each seed always places
// its sparkles in the same spots on every platform.
class SparkleRandom {
public:
    explicit SparkleRandom(std::uint64_t seed)
        : _state(seed) {}

    double next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    std::uint64_t _state;
};

void paintSparkle(QPainter& painter, const QPointF& p, double s, double q) {
    softEllipse(painter, p, 0.9 * s, 0.9 * s, 0.6 * s, alpha(kGold, 0.35 * q));
    QPainterPath star;
    star.moveTo(p.x(), p.y() - s);
    star.quadTo(p, QPointF(p.x() + s, p.y()));
    star.quadTo(p, QPointF(p.x(), p.y() + s));
    star.quadTo(p, QPointF(p.x() - s, p.y()));
    star.quadTo(p, QPointF(p.x(), p.y() - s));
    painter.fillPath(star, alpha(lerp(kGold, Qt::white, 0.6), q));
}

void paintSparkles(QPainter& painter, const QPointF& c, double r, const MedalFrame& frame) {
    if (frame.sparkle <= 0.0 || frame.sparkle >= 1.0) {
        return;
    }
    SparkleRandom random(static_cast<std::uint64_t>(std::lround(frame.idle * 13.0 + 7.0)));
    const int count = frame.idle >= 0.5 ? 4 : 9;
    for (int i = 0; i < count; ++i) {
        const double a = random.next();
        const double rr = random.next();
        const double t = random.next();
        const double z = random.next();
        const double own = clamp01((frame.sparkle - 0.55 * t) / 0.45);
        if (own <= 0.0 || own >= 1.0) {
            continue;
        }
        const double q = std::sin(kPi * own);
        const double distance = (1.12 + 0.55 * rr) * r;
        const QPointF at =
            c + QPointF(std::cos(2 * kPi * a) * distance, 0.9 * std::sin(2 * kPi * a) * distance);
        paintSparkle(painter, at, (0.07 + 0.08 * z) * r * (0.6 + 0.4 * q), q);
    }
}

} // namespace

void medal(QPainter& painter, const QSizeF& canvas, const MedalFrame& frame) {
    const double w = canvas.width();
    const double r = 0.3 * w;
    const QPointF c(w / 2.0, 0.42 * w);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlow(painter, c, r, frame.shine);
    paintShadow(painter, canvas, r, frame);
    paintRibbon(painter, c, r, frame.angle);
    paintCoin(painter, c, r, frame.angle, frame.glint);
    paintSparkles(painter, c, r, frame);
    painter.restore();
}

} // namespace orvanta::paint
