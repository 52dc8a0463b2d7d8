#include "platform/Twips.h"

#include <gtest/gtest.h>

namespace {

// Twips become pixels at 15 a pixel (96 dpi) or the given resolution, halves to the even pixel.
TEST(Twips, ConvertsAndRoundsHalfToEven)
{
    EXPECT_EQ(platform::twipsToPixels(1440), 96);
    EXPECT_EQ(platform::twipsToPixels(9600), 640);
    EXPECT_EQ(platform::twipsToPixels(7.5), 0);
    EXPECT_EQ(platform::twipsToPixels(22.5), 2);
    EXPECT_EQ(platform::twipsToPixels(1440, 120), 120);
    EXPECT_EQ(platform::pixelsToTwips(1), 15);
    EXPECT_EQ(platform::pixelsToTwips(1, 120), 12);
    EXPECT_DOUBLE_EQ(platform::twipsPerPixel(), 15.0);
    EXPECT_DOUBLE_EQ(platform::twipsPerPixel(0), 15.0); // no resolution known: the usual one
}

// Whole pixels survive the trip through twips at the usual and a scaled resolution.
TEST(Twips, PixelsRoundTrip)
{
    for (const double dpi : {96.0, 120.0, 144.0}) {
        for (int px = 0; px <= 2000; ++px) {
            ASSERT_EQ(platform::twipsToPixels(platform::pixelsToTwips(px, dpi), dpi), px) << px << " px at " << dpi;
        }
    }
}

// Colours keep the old layout: red in the low byte, blue in the third.
TEST(OleColor, ComponentsRoundTrip)
{
    EXPECT_EQ(platform::oleRgb(0, 192, 0), 0x00C000);
    EXPECT_EQ(platform::oleRgb(255, 128, 0), 0x0080FF);
    EXPECT_EQ(platform::oleRgb(192, 192, 192), 0xC0C0C0);
    const qint32 ole = platform::oleRgb(12, 34, 56);
    EXPECT_EQ(platform::oleRed(ole), 12);
    EXPECT_EQ(platform::oleGreen(ole), 34);
    EXPECT_EQ(platform::oleBlue(ole), 56);
}

} // namespace
