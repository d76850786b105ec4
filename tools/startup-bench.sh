#!/usr/bin/env bash
# Start-up as the user feels it: from process start to the first main window shown and painted
# (catalogues loaded), and the peak resident memory (VmHWM) then; beside a bare Qt window of the same
# size with three tabs and a tree. Both quit once their first window has been exposed and painted.
# 10 runs each, interleaved; medians and ratios. Release build in build-rel.
# Usage: tools/startup-bench.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}

cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DGIZMORA_BENCH=ON >/dev/null
cmake --build build-rel --target startup_gizmora startup_bare >/dev/null

xvfb_pid=""
if [[ -z "${DISPLAY:-}" ]]; then
    display=":${STARTUP_BENCH_DISPLAY:-28}"
    Xvfb "$display" -screen 0 1600x1200x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
home=$(mktemp -d)
mkdir -m 700 "$home/run"
cleanup() {
    rm -rf "$home"
    if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# One run: prints "milliseconds kilobytes".
measure() {
    local program=$1 start out painted hwm
    start=$(date +%s%N)
    out=$(HOME="$home" XDG_RUNTIME_DIR="$home/run" "$program")
    painted=$(awk '/^painted_ns/ {print $2}' <<<"$out")
    hwm=$(awk '/^vmhwm_kb/ {print $2}' <<<"$out")
    echo "$(( (painted - start) / 1000 ))" "$hwm" # microseconds, kB
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

gizmora_t=() gizmora_m=() bare_t=() bare_m=()
# One warm-up run of each, so the first timed run does not pay for the disk cache alone.
measure build-rel/bench/startup/startup_gizmora >/dev/null
measure build-rel/bench/startup/startup_bare >/dev/null
for _ in $(seq "$runs"); do
    read -r t m < <(measure build-rel/bench/startup/startup_gizmora); gizmora_t+=("$t"); gizmora_m+=("$m")
    read -r t m < <(measure build-rel/bench/startup/startup_bare); bare_t+=("$t"); bare_m+=("$m")
done

gt=$(printf '%s\n' "${gizmora_t[@]}" | median); gm=$(printf '%s\n' "${gizmora_m[@]}" | median)
bt=$(printf '%s\n' "${bare_t[@]}" | median); bm=$(printf '%s\n' "${bare_m[@]}" | median)
awk -v gt="$gt" -v gm="$gm" -v bt="$bt" -v bm="$bm" -v runs="$runs" 'BEGIN {
    printf "runs each: %d (medians)\n", runs
    printf "%-28s %10s %12s\n", "", "to painted", "peak RSS"
    printf "%-28s %8.1f ms %9.1f MB\n", "Gizmora (first main window)", gt/1000, gm/1024
    printf "%-28s %8.1f ms %9.1f MB\n", "bare Qt window (floor)", bt/1000, bm/1024
    printf "time ratio %.2f (aim <= 1.30), memory over the floor %.1f MB (aim <= 30)\n", gt/bt, (gm-bm)/1024
}'
