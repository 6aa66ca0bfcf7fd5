/*
 * Checks the conversion between units and pixels in both directions, where pixels are units * dpi
 * / 1440. Fixed pairs pin the scale and the rounding, a sweep over whole pixels pins that one
 * function undoes the other, and extreme floats pin what happens outside the range of int.
 */
#include "platform/gtk/units.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::gtk::pixelsToUnits;
using platform::gtk::unitsToPixels;

struct Conversion {
    platform::Units units;
    double dotsPerInch;
    int pixels;
};

// 1440 units give as many pixels as the dpi value. 1571.25 units at 96 dpi are 104.75 pixels and
// round to 105, while 7 units are 0.47 and round to 0.
TEST(Units, ConvertToPixelsAtTheScreensResolution) {
    const Conversion cases[] = {
        {0, 96, 0},
        {15, 96, 1},
        {6285, 96, 419},  // the first inner width
        {6000, 96, 400},  // the first inner height
        {5655, 96, 377},
        {1440, 96, 96},
        {1440, 120, 120},
        {1440, 144, 144},
        {6285, 192, 838},
        {7, 96, 0},    // below half a pixel
        {8, 96, 1},    // above half a pixel
        {7.5f, 96, 1},  // half a pixel rounds away from zero
        {-15, 96, -1},
        {1571.25f, 96, 105},  // a quarter of the first inner width
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(unitsToPixels(c.units, c.dotsPerInch), c.pixels)
            << c.units << " units at " << c.dotsPerInch << " dpi";
}

TEST(Units, ConvertPixelsBackToUnits) {
    const Conversion cases[] = {
        {0, 96, 0}, {15, 96, 1}, {6285, 96, 419}, {6000, 96, 400},
        {1440, 120, 120}, {720, 192, 96}, {-15, 96, -1},
    };
    for (const Conversion& c : cases)
        EXPECT_FLOAT_EQ(pixelsToUnits(c.pixels, c.dotsPerInch), c.units)
            << c.pixels << " pixels at " << c.dotsPerInch << " dpi";
}

TEST(Units, WholePixelsSurviveTheRoundTrip) {
    // ASSERT ends the test at the first mismatch, so a wrong scale does not print thousands of
    // failures.
    for (double dpi : {72.0, 96.0, 120.0, 144.0, 192.0})
        for (int pixels = -50; pixels <= 5000; ++pixels)
            ASSERT_EQ(unitsToPixels(pixelsToUnits(pixels, dpi), dpi), pixels) << dpi << " dpi";
}

TEST(Units, OutOfRangeValuesGiveABoundedPixelCount) {
    const float huge = std::numeric_limits<float>::max();
    // Only the sign is pinned, not the bound itself. A plain cast of such a value, or of NaN, to
    // int would be undefined behaviour.
    EXPECT_GT(unitsToPixels(huge, 96), 0);
    EXPECT_LT(unitsToPixels(-huge, 96), 0);
    EXPECT_EQ(unitsToPixels(std::numeric_limits<float>::quiet_NaN(), 96), 0);
}

}  // namespace
