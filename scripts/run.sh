#!/usr/bin/env bash
# Sets up what is missing, builds B and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
exec build/b
