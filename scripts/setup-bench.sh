#!/usr/bin/env bash
# Installs what is missing for the benchmarks in bench/: what the tests need, and the
# browsers B is compared with. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test

packages=(
  # the browsers compared: WebKit's MiniBrowser comes with the engine's library
  libwebkit2gtk-4.1-0 surf
  # title_watch, and what the scripts run
  libx11-dev findutils procps python3
)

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
