#pragma once

namespace platform {

// Positions and sizes in the window's inner units (1/1440 inch), origin at the top left
// of the area below the menu bar.
using Units = float;

}  // namespace platform
