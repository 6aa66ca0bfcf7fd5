#!/usr/bin/env bash
# Builds B if needed, starts it on a private virtual display, opens the folder tree
# (Alt+E), clicks the drive node and saves the window as docs/screenshot.png.
# B_BUILD_DIR names the build folder (build/ unless told).
set -euo pipefail
cd "$(dirname "$0")/.."
export B_BUILD_DIR=${B_BUILD_DIR:-build}

if [[ "${1:-}" != "--on-display" ]]; then
  scripts/setup.sh --test
  if ! command -v import >/dev/null; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends imagemagick
  fi
  scripts/build.sh "$B_BUILD_DIR"
  exec tests/support/with_display.sh "$0" --on-display
fi

# On the display: an empty home of its own, so that the run leaves nothing behind.
home=$(mktemp -d)
HOME=$home WEBKIT_DISABLE_DMABUF_RENDERER=1 "$B_BUILD_DIR/b" 2>/dev/null &
browser=$!
trap 'kill "$browser" 2>/dev/null; wait "$browser" 2>/dev/null; rm -rf "$home"' EXIT

window=$(xdotool search --sync --onlyvisible --pid "$browser" | tail -n 1)
xdotool windowfocus --sync "$window"
# Let the first page (the program's folder) appear before the tree is shown.
sleep 2
xdotool key alt+e
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# The drive node is the tree's first row, below the menu bar and the address box: a
# click on it adds its folders, one on its expander shows them.
xdotool mousemove $((X + 40)) $((Y + 70)) click 1
sleep 1
xdotool mousemove $((X + 10)) $((Y + 70)) click 1
sleep 1
xdotool mousemove $((X + WIDTH + 50)) $((Y + HEIGHT + 50))
sleep 1
mkdir -p docs
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/screenshot.png
echo "saved docs/screenshot.png (${WIDTH}x${HEIGHT})"
