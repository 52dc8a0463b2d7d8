#pragma once

#include <QtGlobal>

// Lengths in twips (1440 to the inch) and colours as the old 0x00BBGGRR longs. Stored sizes,
// grid widths and window sizes keep their twips; they become pixels only where they are drawn.
namespace platform {

inline constexpr int TWIPS_PER_INCH = 1440;
inline constexpr int DEFAULT_DPI = 96; // 15 twips a pixel

// Twips per pixel at a logical resolution (dots per inch): 15 at 96 dpi.
double twipsPerPixel(double dpi = DEFAULT_DPI);

// Conversions, rounded to the nearest whole number, a half to the even neighbour.
int twipsToPixels(double twips, double dpi = DEFAULT_DPI);
int pixelsToTwips(double pixels, double dpi = DEFAULT_DPI);

// A colour value as the old platform stored it: red in the low byte, then green, then blue.
constexpr qint32 oleRgb(int red, int green, int blue)
{
    return qint32((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr int oleRed(qint32 ole)
{
    return ole & 0xFF;
}

constexpr int oleGreen(qint32 ole)
{
    return (ole >> 8) & 0xFF;
}

constexpr int oleBlue(qint32 ole)
{
    return (ole >> 16) & 0xFF;
}

} // namespace platform
