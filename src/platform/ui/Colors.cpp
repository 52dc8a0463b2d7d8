/*
 * Converts between 0x00BBGGRR colour longs and QColor, and picks a text colour that stays legible
 * on one or more grounds. It does this by comparing contrast ratios of relative luminances against
 * a fixed least ratio.
 */
#include "platform/ui/Colors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Twips.h"

namespace platform {

namespace {

constexpr double LEAST_CONTRAST = 2.0;
constexpr qint32 BLACK = 0;
constexpr qint32 WHITE = 0xFFFFFF;

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double luminance(qint32 ole)
{
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        // Standard sRGB linearisation: small channel values are scaled linearly, larger ones
        // follow the 2.4 power curve.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(oleRed(ole)) + 0.7152 * linear(oleGreen(ole)) + 0.0722 * linear(oleBlue(ole));
}

double contrast(qint32 a, qint32 b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Lighter over darker, each plus 0.05, so the ratio is at least 1. Black on white gives (1 +
    // 0.05) / (0 + 0.05) = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor colorFromOle(qint32 ole)
{
    return QColor(oleRed(ole), oleGreen(ole), oleBlue(ole));
}

qint32 readableInk(qint32 ground, qint32 ink)
{
    return readableInk({ground}, ink);
}

qint32 readableInk(std::initializer_list<qint32> grounds, qint32 ink)
{
    // The worst contrast of a colour over every ground. With an empty list this stays infinity, so
    // ink is kept.
    const auto leastContrast = [grounds](qint32 colour) {
        double least = std::numeric_limits<double>::infinity();
        for (const qint32 ground : grounds) {
            least = std::min(least, contrast(ground, colour));
        }
        return least;
    };
    if (leastContrast(ink) >= LEAST_CONTRAST) {
        return ink;
    }
    // On a tie, black is chosen.
    return leastContrast(BLACK) >= leastContrast(WHITE) ? BLACK : WHITE;
}

qint32 oleFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return oleRgb(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace platform
