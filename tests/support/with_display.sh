#!/usr/bin/env bash
# Runs a command on a virtual display of its own, inside a D-Bus session of its own, so
# that tests with real keyboard and pointer input can run side by side.
set -uo pipefail

scratch=$(mktemp -d)
xvfb=
trap '[[ -n "$xvfb" ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }; rm -rf "$scratch"' EXIT

# A display number drawn at random, not the lowest free one: an X server that is just
# going away may still remove the socket of the number it had, after a new server took it.
for _ in $(seq 20); do
  display=$((RANDOM % 30000 + 100))
  [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp 2>"$scratch/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do
    [[ -S /tmp/.X11-unix/X$display ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  [[ -S /tmp/.X11-unix/X$display ]] && kill -0 "$xvfb" 2>/dev/null && break
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  xvfb=
done
[[ -n "$xvfb" ]] || { cat "$scratch/xvfb.log" >&2; echo "with_display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

dbus-run-session -- "$@"
