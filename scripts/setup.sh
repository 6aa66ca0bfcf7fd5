#!/usr/bin/env bash
# Installs the Debian packages that are missing for building and running B; with
# "--test" also those for its tests, with "--bench" also those for the benchmarks.
# Safe to run again.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtkmm-3.0-dev libwebkit2gtk-4.1-dev libmount-dev libglib2.0-dev-bin
  # the engine's web-process sandbox
  bubblewrap xdg-dbus-proxy
)
test_packages=(
  googletest libgtest-dev
  xvfb xauth xdotool x11-utils dbus dbus-x11 at-spi2-core python3 python3-pyatspi
  desktop-file-utils
  # the fuzz targets
  clang libclang-rt-14-dev llvm-14
)
bench_packages=(
  # the browsers compared: WebKit's MiniBrowser comes with the engine's library
  libwebkit2gtk-4.1-0 surf
  libx11-dev findutils procps
)
case "${1:-}" in
  --test) packages+=("${test_packages[@]}") ;;
  --bench) packages+=("${test_packages[@]}" "${bench_packages[@]}") ;;
  "") ;;
  *) echo "usage: $0 [--test|--bench]" >&2; exit 2 ;;
esac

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
