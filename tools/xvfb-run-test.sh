#!/usr/bin/env bash
# Runs one test program on the xcb platform under a private Xvfb, so that it meets X11's key
# bindings and primary selection as a designer's desktop has them. Xvfb picks a free display
# itself; it is stopped when the program ends, whatever the outcome.
#
# Usage: tools/xvfb-run-test.sh path/to/test [arguments...]
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 path/to/test [arguments...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (tools/install-deps.sh installs it)" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/gizmora-xvfb.XXXXXX")
XVFB_PID=
cleanup() {
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM   # so that the clean-up runs

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 1 600); do   # up to 30 s: a loaded machine starts it slowly
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$WORK/display" ]; then
    echo "Xvfb did not report a display:" >&2
    sed 's/^/  | /' "$WORK/xvfb.log" >&2
    exit 1
fi

# The plain X11 desktop: no desktop's theme, input method or scale changes the key bindings.
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
unset QT_QPA_PLATFORMTHEME QT_IM_MODULE XMODIFIERS QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
export DISPLAY=":$(head -n1 "$WORK/display")" QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$@"
