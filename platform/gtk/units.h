#pragma once

#include "platform/geometry.h"

namespace platform::gtk {

// Inner units are 1/1440 inch; at 96 dpi a pixel is 15 units.
constexpr double unitsPerInch = 1440.0;

int unitsToPixels(Units units, double dotsPerInch);
Units pixelsToUnits(int pixels, double dotsPerInch);

// The resolution of the default screen, 96 when the screen does not say.
double screenDotsPerInch();

}  // namespace platform::gtk
