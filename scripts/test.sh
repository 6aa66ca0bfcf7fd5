#!/usr/bin/env bash
# Sets up what is missing, builds B and runs every test; the tests that need a display
# start a virtual one of their own (tests/support/with_display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test
scripts/build.sh build
(cd build && ctest --output-on-failure --timeout 300 -j "$(nproc)")

# The window's logic once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -DB_BUILD_GUI=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
(cd build-sanitize && ctest --output-on-failure --timeout 300 -j "$(nproc)")

# The fuzz targets, a short bounded run (fuzz/README.md has a longer one).
scripts/fuzz.sh 20
