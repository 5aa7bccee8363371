#include "PressedFace.h"

#include <algorithm>
#include <cmath>

namespace {

// The style shades a face and darkens it when pressed; aiming above the minimum leaves room
// for that.
constexpr double TargetFaceContrast = MinimumFaceContrast + 1.0;
constexpr int MixSteps = 20;

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor& from, const QColor& to, double weight) {
    const auto channel = [weight](int a, int b) {
        return int(std::lround(a + (b - a) * weight));
    };
    return {channel(from.red(), to.red()), channel(from.green(), to.green()),
            channel(from.blue(), to.blue())};
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor PressedFaceColour(const QPalette& palette) {
    const QColor released = palette.color(QPalette::Button);
    const QColor highlight = palette.color(QPalette::Highlight);
    // On a light face go darker, on a dark face lighter, in small steps so the hue stays.
    const QColor away = RelativeLuminance(released) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    for (int step = 0; step <= MixSteps; ++step) {
        const QColor face = Mix(highlight, away, double(step) / MixSteps);
        if (ContrastRatio(face, released) >= TargetFaceContrast) {
            return face;
        }
    }
    return away;
}

QColor PressedTextColour(const QColor& face) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(face, black) >= ContrastRatio(face, white) ? black : white;
}
