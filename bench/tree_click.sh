#!/usr/bin/env bash
# One click on a folder node of 1 000, 10 000 and 50 000 subfolders against `find`.
set -euo pipefail
cd "$(dirname "$0")/.."
bench/build.sh tree_click_bench
exec tests/support/with_display.sh "${BUILD_DIR:-build}/bench/tree_click_bench"
