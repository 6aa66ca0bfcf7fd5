#pragma once

#include <string>

namespace platform::gtk {

// The address the engine is given for text the user typed: an absolute local path
// becomes a file:// address, text with a scheme goes as it is, other text is taken as
// a host (and port) and gets "http://", the empty text is a blank page.
std::string addressToUri(const std::string& address);

}  // namespace platform::gtk
