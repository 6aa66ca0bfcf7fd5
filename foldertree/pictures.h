#pragma once

#include "platform/tree.h"

// Picture numbers of ImageList1.
namespace pictures {
constexpr platform::Picture drive = 1;
constexpr platform::Picture closedFolder = 2;
constexpr platform::Picture openFolder = 3;
}  // namespace pictures
