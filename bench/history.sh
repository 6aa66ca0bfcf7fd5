#!/usr/bin/env bash
# Enter in the address box with 10 000 entries: the GTK combo box against a plain list.
set -euo pipefail
cd "$(dirname "$0")/.."
bench/build.sh history_bench
exec tests/support/with_display.sh "${BUILD_DIR:-build}/bench/history_bench"
