#!/usr/bin/env bash
# Runs a command on a virtual display of its own, inside a D-Bus session of its own, so
# that tests with real keyboard and pointer input can run side by side.
set -uo pipefail

scratch=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT

for _ in $(seq 200); do
  [[ -s "$scratch/display" ]] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[[ -s "$scratch/display" ]] || { echo "with_display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"

dbus-run-session -- "$@"
