/*
 * Converts lengths between Units and pixels; the resolution is an argument, so only
 * screenDotsPerInch has to ask GDK.
 */
#include "platform/gtk/units.h"

#include <gdkmm/screen.h>

#include <algorithm>
#include <cmath>

namespace platform::gtk {

namespace {

constexpr double defaultDotsPerInch = 96.0;
// Far beyond any screen, yet safe to round into an int.
constexpr double pixelLimit = 1e9;

}  // namespace

int unitsToPixels(Units units, double dotsPerInch) {
    const double pixels = static_cast<double>(units) * dotsPerInch / unitsPerInch;
    // clamp would let NaN through, and lround has no defined result for it.
    if (std::isnan(pixels)) return 0;
    return static_cast<int>(std::lround(std::clamp(pixels, -pixelLimit, pixelLimit)));
}

// Converting there and back can change a length: at 96 dpi, 100 units round to 7 pixels, which
// give 105 units.
Units pixelsToUnits(int pixels, double dotsPerInch) {
    return static_cast<Units>(pixels * unitsPerInch / dotsPerInch);
}

double screenDotsPerInch() {
    const auto screen = Gdk::Screen::get_default();
    if (!screen) return defaultDotsPerInch;
    const double resolution = screen->get_resolution();
    // GDK reports -1 while no resolution is set.
    return resolution > 0 ? resolution : defaultDotsPerInch;
}

}  // namespace platform::gtk
