#!/usr/bin/env bash
# Keys typed under IBus into the one-line field holding a long value, beside the same keys into one
# of 1 KB: a private Xvfb and D-Bus session, ibus-daemon, QT_IM_MODULE=ibus, with the plain US
# engine and with an m17n engine (Vietnamese Telex, which reads the text around the caret).
# xdotool types a burst of digits; the probe times them from the first key's arrival to the last
# character's insertion. Runs alternate between the sizes; medians and their ratio (aim <= 1.5).
# Installs IBus and its m17n engines when missing (Debian). Release build in build-rel.
# Usage: tools/ibus-key-bench.sh [runs] [keys] [long value's characters]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
keys=${2:-20}
long=${3:-2097152}
short=1024

if ! command -v ibus-daemon >/dev/null || [[ ! -x /usr/lib/ibus/ibus-engine-m17n ]]; then
    sudo=""; [[ $(id -u) -eq 0 ]] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends ibus ibus-m17n >/dev/null
fi
for tool in Xvfb xdotool dbus-run-session ibus-daemon; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DGIZMORA_BENCH=ON >/dev/null
cmake --build build-rel --target ibus_key_probe >/dev/null
probe=$PWD/build-rel/bench/ibuskey/ibus_key_probe

# Inside its own D-Bus session, so that the daemon and everything it starts end with it.
if [[ -z "${IBUS_KEY_BENCH_INNER:-}" ]]; then
    exec env IBUS_KEY_BENCH_INNER=1 dbus-run-session -- "$0" "$runs" "$keys" "$long"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/gizmora-ibus.XXXXXX")
xvfb_pid="" ibus_pid=""
cleanup() {
    [[ -n "$ibus_pid" ]] && { kill "$ibus_pid" 2>/dev/null || true; }
    [[ -n "$xvfb_pid" ]] && { kill "$xvfb_pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 600); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME XMODIFIERS
export QT_QPA_PLATFORM=xcb QT_IM_MODULE=ibus GTK_IM_MODULE=ibus

ibus-daemon --panel=disable --emoji-extension=disable --config=disable --single --replace >"$work/ibus.log" 2>&1 &
ibus_pid=$!
for _ in $(seq 200); do ibus address >/dev/null 2>&1 && [[ $(ibus address) != "(null)" ]] && break; sleep 0.05; done
IBUS_ADDRESS=$(ibus address)
export IBUS_ADDRESS
echo "ibus $(ibus version | awk '{print $NF}'), display $DISPLAY"

text=$(printf '1%.0s' $(seq "$keys"))
# One run: prints the probe's figures.
measure() {
    local size=$1 out="$work/out.$1" waited=0
    : >"$out"
    "$probe" "$size" "$keys" >"$out" 2>"$work/probe.err" &
    local pid=$!
    until grep -q '^ready' "$out"; do
        kill -0 "$pid" 2>/dev/null || { echo "the probe ended before it had the keyboard:" >&2; cat "$work/probe.err" >&2; exit 1; }
        sleep 0.05
        waited=$((waited + 1))
        [[ $waited -lt 1200 ]] || { echo "the probe had no keyboard in 60 s" >&2; kill "$pid"; exit 1; }
    done
    sleep 0.3 # the surrounding text of the focus change told and taken
    xdotool type --delay 1 "$text"
    wait "$pid" || { echo "the probe failed:" >&2; cat "$work/probe.err" >&2; exit 1; }
    cat "$out"
}

median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

for engine in xkb:us::eng m17n:vi:telex; do
    for _ in $(seq 200); do ibus engine "$engine" >/dev/null 2>&1 && break; sleep 0.05; done
    [[ $(ibus engine) == "$engine" ]] || { echo "engine $engine could not be set" >&2; exit 1; }
    short_ms=() long_ms=() long_told=0 short_told=0
    measure "$short" >/dev/null # warm-up
    for _ in $(seq "$runs"); do
        out=$(measure "$short"); short_ms+=("$(awk '/^ms_per_key/ {print $2}' <<<"$out")")
        short_told=$(awk '/^surrounding_chars_per_query/ {print $2}' <<<"$out")
        out=$(measure "$long"); long_ms+=("$(awk '/^ms_per_key/ {print $2}' <<<"$out")")
        long_told=$(awk '/^surrounding_chars_per_query/ {print $2}' <<<"$out")
    done
    s=$(printf '%s\n' "${short_ms[@]}" | median)
    l=$(printf '%s\n' "${long_ms[@]}" | median)
    awk -v engine="$engine" -v s="$s" -v l="$l" -v runs="$runs" -v keys="$keys" -v long="$long" -v short="$short" \
        -v lt="$long_told" -v st="$short_told" -v sa="${short_ms[*]}" -v la="${long_ms[*]}" 'BEGIN {
        printf "engine %s: runs each %d, %d keys a run (medians of ms per key)\n", engine, runs, keys
        printf "%9d characters: %8.2f ms per key (runs: %s), told %d characters a query\n", short, s, sa, st
        printf "%9d characters: %8.2f ms per key (runs: %s), told %d characters a query\n", long, l, la, lt
        printf "ratio %.2f (aim <= 1.5)\n", l / s
    }'
done
