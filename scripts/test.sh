#!/usr/bin/env bash
# Sets up what is missing, builds B and runs every test under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test
scripts/build.sh build
cd build
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  dbus-run-session -- ctest --output-on-failure --timeout 300 -j "$(nproc)"
