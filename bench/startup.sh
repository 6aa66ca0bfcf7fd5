#!/usr/bin/env bash
# Start-up time and memory: B against WebKit's MiniBrowser and surf, on a private
# virtual display. ROUNDS=N sets the number of rounds (7).
set -euo pipefail
cd "$(dirname "$0")/.."
bench/build.sh b title_watch
build_dir=${BUILD_DIR:-build}
# The engine's documented remedy for a blank page under Xvfb; the same for all three.
export WEBKIT_DISABLE_DMABUF_RENDERER=1
exec tests/support/with_display.sh python3 bench/startup.py --b "$build_dir/b" \
  --title-watch "$build_dir/bench/title_watch" --rounds "${ROUNDS:-7}" "$@"
