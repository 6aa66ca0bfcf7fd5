#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and running B, and with
# "--test" those for its tests too. Safe to run again.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtkmm-3.0-dev libwebkit2gtk-4.1-dev libmount-dev libglib2.0-dev-bin
  # the engine's web-process sandbox
  bubblewrap xdg-dbus-proxy
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(
    googletest libgtest-dev
    xvfb xauth xdotool x11-utils dbus dbus-x11 at-spi2-core python3 python3-pyatspi
  )
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
