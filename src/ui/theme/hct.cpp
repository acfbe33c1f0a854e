#include "ui/theme/hct.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvanta::hct {

namespace {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

constexpr Mat3 kSrgbToXyz{{{0.41233895, 0.35762064, 0.18051042},
                           {0.2126, 0.7152, 0.0722},
                           {0.01932141, 0.11916382, 0.95034478}}};
constexpr Mat3 kXyzToSrgb{{{3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
                           {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
                           {0.05562093689691305, -0.20395524564742123, 1.0571799111220335}}};
constexpr Mat3 kCat16{{{0.401288, 0.650173, -0.051461},
                       {-0.250268, 1.204414, 0.045854},
                       {-0.002079, 0.048952, 0.953127}}};
constexpr Mat3 kCat16Inverse{{{1.8620678, -1.0112547, 0.14918678},
                              {0.38752654, 0.62144744, -0.00897398},
                              {-0.01584150, -0.03412294, 1.0499644}}};
constexpr Vec3 kWhite{95.047, 100.0, 108.883}; // D65 with Y = 100

Vec3 multiply(const Mat3& m, const Vec3& v) {
    Vec3 out{};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    }
    return out;
}

double linearized(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double delinearized(double c) {
    c = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return c * 255.0;
}

double yFromLstar(double lstar) {
    return 100.0 *
           (lstar > 8.0 ? std::pow((lstar + 16.0) / 116.0, 3.0) : lstar / 903.2962962962963);
}

double lstarFromY(double y) {
    y /= 100.0;
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : 903.2962962962963 * y;
}

Vec3 xyzFromRgb(std::uint32_t rgb) {
    const Vec3 linear{linearized(static_cast<int>((rgb >> 16) & 0xFF)),
                      linearized(static_cast<int>((rgb >> 8) & 0xFF)),
                      linearized(static_cast<int>(rgb & 0xFF))};
    Vec3 xyz = multiply(kSrgbToXyz, linear);
    for (double& v : xyz) {
        v *= 100.0;
    }
    return xyz;
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}
double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The CAM16 viewing conditions: average surround, a mid-grey (L* 50)
// background and an adapting luminance of 200/pi times that grey's Y.
struct Viewing {
    Vec3 dRgb{};
    double fl = 0.0;
    double n = 0.0;
    double z = 0.0;
    double nbb = 0.0;
    double ncb = 0.0;
    double c = 0.69;
    double nc = 1.0;
    double aw = 0.0;
    double tScale = 0.0;

    Viewing() {
        const double la = (200.0 / std::numbers::pi) * yFromLstar(50.0) / 100.0;
        const double yb = yFromLstar(50.0);
        const double f = 1.0;
        const Vec3 rgbW = multiply(kCat16, kWhite);
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-la - 42.0) / 92.0));
        d = std::clamp(d, 0.0, 1.0);
        for (std::size_t i = 0; i < 3; ++i) {
            dRgb[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
        }
        const double k = 1.0 / (5.0 * la + 1.0);
        const double k4 = k * k * k * k;
        fl = k4 * la + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * la);
        n = yb / kWhite[1];
        z = 1.48 + std::sqrt(n);
        nbb = ncb = 0.725 / std::pow(n, 0.2);
        Vec3 adaptedWhite{};
        for (std::size_t i = 0; i < 3; ++i) {
            adaptedWhite[i] = adapt(dRgb[i] * rgbW[i]);
        }
        aw = (2.0 * adaptedWhite[0] + adaptedWhite[1] + 0.05 * adaptedWhite[2]) * nbb;
        tScale = std::pow(1.64 - std::pow(0.29, n), 0.73);
    }

    double adapt(double x) const {
        const double p = std::pow(fl * std::abs(x) / 100.0, 0.42);
        return std::copysign(400.0 * p / (p + 27.13), x);
    }

    double unadapt(double a) const {
        const double aAbs = std::min(std::abs(a), 399.999);
        const double base = 27.13 * aAbs / (400.0 - aAbs);
        return std::copysign(100.0 / fl * std::pow(base, 1.0 / 0.42), a);
    }
};

const Viewing& viewing() {
    static const Viewing conditions;
    return conditions;
}

struct Cam16 {
    double j = 0.0;
    double chroma = 0.0;
    double hue = 0.0;
};

Cam16 cam16FromXyz(const Vec3& xyz) {
    const Viewing& vc = viewing();
    const Vec3 rgb = multiply(kCat16, xyz);
    const double ra = vc.adapt(vc.dRgb[0] * rgb[0]);
    const double ga = vc.adapt(vc.dRgb[1] * rgb[1]);
    const double ba = vc.adapt(vc.dRgb[2] * rgb[2]);
    const double a = (11.0 * ra - 12.0 * ga + ba) / 11.0;
    const double b = (ra + ga - 2.0 * ba) / 9.0;
    const double u = (20.0 * ra + 20.0 * ga + 21.0 * ba) / 20.0;
    const double p2 = (40.0 * ra + 20.0 * ga + ba) / 20.0;
    const double hue = std::fmod(degrees(std::atan2(b, a)) + 360.0, 360.0);
    const double ac = p2 * vc.nbb;
    const double j = ac > 0.0 ? 100.0 * std::pow(ac / vc.aw, vc.c * vc.z) : 0.0;
    const double eT = 0.25 * (std::cos(radians(hue) + 2.0) + 3.8);
    const double t = 50000.0 / 13.0 * eT * vc.nc * vc.ncb * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * vc.tScale;
    return {j, alpha * std::sqrt(j / 100.0), hue};
}

Vec3 xyzFromCam16(double j, double chroma, double hue) {
    if (j <= 0.0) {
        return {0.0, 0.0, 0.0};
    }
    const Viewing& vc = viewing();
    const double alpha = chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / vc.tScale, 1.0 / 0.9);
    const double hr = radians(hue);
    const double eT = 0.25 * (std::cos(hr + 2.0) + 3.8);
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / (vc.c * vc.z));
    const double p1 = eT * 50000.0 / 13.0 * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;
    const double gamma =
        23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * std::cos(hr) + 108.0 * t * std::sin(hr));
    const double a = gamma * std::cos(hr);
    const double b = gamma * std::sin(hr);
    const double ra = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double ga = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double ba = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
    const Vec3 rgb{vc.unadapt(ra) / vc.dRgb[0], vc.unadapt(ga) / vc.dRgb[1],
                   vc.unadapt(ba) / vc.dRgb[2]};
    return multiply(kCat16Inverse, rgb);
}

// The J whose CAM16 colour (J, chroma, hue) has luminance yTarget; Y rises
// monotonically with J, so bisection finds it.
double solveJ(double hue, double chroma, double yTarget) {
    double lo = 0.0;
    double hi = 100.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2.0;
        if (xyzFromCam16(mid, chroma, hue)[1] < yTarget) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2.0;
}

Vec3 linearRgb(double hue, double chroma, double y) {
    Vec3 xyz = xyzFromCam16(solveJ(hue, chroma, y), chroma, hue);
    for (double& v : xyz) {
        v /= 100.0;
    }
    return multiply(kXyzToSrgb, xyz);
}

bool inGamut(const Vec3& linear) {
    constexpr double kEpsilon = 1e-4;
    return std::all_of(linear.begin(), linear.end(),
                       [](double v) { return v >= -kEpsilon && v <= 1.0 + kEpsilon; });
}

int channel(double linear) {
    const double value = delinearized(std::clamp(linear, 0.0, 1.0));
    return static_cast<int>(std::lround(std::clamp(value, 0.0, 255.0)));
}

} // namespace

Hct fromRgb(std::uint32_t rgb) {
    const Vec3 xyz = xyzFromRgb(rgb);
    const Cam16 cam = cam16FromXyz(xyz);
    return {cam.hue, cam.chroma, lstarFromY(xyz[1])};
}

std::uint32_t toRgb(double hue, double chroma, double tone) {
    if (tone <= 0.0001) {
        return 0x000000;
    }
    if (tone >= 99.9999) {
        return 0xFFFFFF;
    }
    const double y = yFromLstar(tone);
    Vec3 linear = linearRgb(hue, chroma, y);
    if (!inGamut(linear)) {
        double lo = 0.0;
        double hi = chroma;
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2.0;
            if (inGamut(linearRgb(hue, mid, y))) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        linear = linearRgb(hue, lo, y);
    }
    return (static_cast<std::uint32_t>(channel(linear[0])) << 16) |
           (static_cast<std::uint32_t>(channel(linear[1])) << 8) |
           static_cast<std::uint32_t>(channel(linear[2]));
}

double contrast(std::uint32_t first, std::uint32_t second) {
    double a = xyzFromRgb(first)[1] / 100.0;
    double b = xyzFromRgb(second)[1] / 100.0;
    if (a < b) {
        std::swap(a, b);
    }
    return (a + 0.05) / (b + 0.05);
}

TonalPalette::TonalPalette(double hue, double chroma)
    : _hue(std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0))
    , _chroma(chroma) {}

std::uint32_t TonalPalette::tone(int tone) const {
    const auto found = _tones.find(tone);
    if (found != _tones.end()) {
        return found->second;
    }
    const std::uint32_t rgb = toRgb(_hue, _chroma, tone);
    _tones.emplace(tone, rgb);
    return rgb;
}

} // namespace orvanta::hct
