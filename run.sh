#!/usr/bin/env bash
# Installs what is missing, builds Gizmora in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target Gizmora
exec build-release/Gizmora "$@"
