/*
 * Converts lengths between twips and pixels at a logical resolution, using 96 dpi when the given
 * resolution is not above zero.
 */
#include "platform/Twips.h"

#include "platform/Numbers.h"

namespace platform {

namespace {

double validDpi(double dpi)
{
    return dpi > 0 ? dpi : DEFAULT_DPI;
}

} // namespace

double twipsPerPixel(double dpi)
{
    return TWIPS_PER_INCH / validDpi(dpi);
}

int twipsToPixels(double twips, double dpi)
{
    // For example, 22.5 twips at 96 dpi is 1.5 pixels, which rounds half to even to 2.
    return int(roundHalfEven(twips * validDpi(dpi) / TWIPS_PER_INCH));
}

int pixelsToTwips(double pixels, double dpi)
{
    return int(roundHalfEven(pixels * TWIPS_PER_INCH / validDpi(dpi)));
}

} // namespace platform
