#!/usr/bin/env bash
# Builds the given targets in $BUILD_DIR (build/ unless set), quietly.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target "$@" >/dev/null
