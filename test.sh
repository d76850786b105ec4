#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors under AddressSanitizer and UBSan, runs every test.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DGIZMORA_SANITIZE=ON -DGIZMORA_WERROR=ON -DGIZMORA_BENCH=ON >/dev/null
cmake --build build-test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
# Drives the built program as a user would, under Xvfb; screenshots stay in build-test/e2e-shots.
tools/e2e.sh build-test/Gizmora
