#pragma once

#include "platform/toolkit.h"

// What is settled about the window and its controls before start-up.
platform::FormDesign form1Design();
