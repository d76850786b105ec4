#!/usr/bin/env bash
# Drives a built Gizmora as a new user would, under Xvfb, with xdotool keys and clicks only:
# new widget, a setting added with "+", a control added and named, a value typed into a value
# editor, saved through the save dialog, quit; then reopened from its bundle and saved again into
# another folder, which must give a byte-identical "info.xml".
#
# Usage: tools/e2e.sh path/to/Gizmora
# Screenshots of every step go to $GIZMORA_E2E_SHOTS (default: e2e-shots/ beside the binary).
set -euo pipefail

fail() { echo "e2e: FAILED: $*" >&2; exit 1; }
step() { echo "e2e: $*"; }

[ $# -eq 1 ] || { echo "usage: $0 path/to/Gizmora" >&2; exit 2; }
BIN=$(readlink -f "$1")
[ -x "$BIN" ] || fail "no executable at $1"
for tool in Xvfb xdotool xprop import; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs it)"
done

SHOTS=${GIZMORA_E2E_SHOTS:-$(dirname "$BIN")/e2e-shots}
mkdir -p "$SHOTS"
rm -f "$SHOTS"/*.png
SHOTS=$(readlink -f "$SHOTS")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/gizmora-e2e.XXXXXX")
XVFB_PID=
APP_PID=
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# A fresh user: nothing of the real home, settings or caches is seen.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
export QT_QPA_PLATFORM=xcb
# A sanitizer build reports its own faults, not those of the system libraries, as the tests do.
REPO=$(cd "$(dirname "$0")/.." && pwd)
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$REPO/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Xvfb picks a free display itself and reports its number.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
timeout 20 bash -c "until [ -s '$WORK/display' ]; do sleep 0.05; done" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")"
step "Xvfb on $DISPLAY, shots in $SHOTS"

WAIT=${GIZMORA_E2E_WAIT:-60}   # seconds for any one window (a sanitizer build starts slowly)
n=0
shot() { n=$((n + 1)); import -window root "$SHOTS/$(printf '%02d' "$n")-$1.png" || fail "screenshot $1"; }

# Waits for a visible window whose title matches the pattern; prints its id.
window() {
    local id
    id=$(timeout "$WAIT" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
    if [ -z "$id" ]; then
        import -window root "$SHOTS/failed.png" || true
        echo "e2e: visible windows:" >&2
        for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            echo "  $id '$(xdotool getwindowname "$id")'" >&2
        done
        fail "no window titled like '$1' within ${WAIT}s"
    fi
    echo "$id"
}
# Waits for the About window, whose title is empty: a visible window of the program without one.
untitled_window() {
    local id
    id=$(timeout "$WAIT" bash -c 'while :; do
            for w in $(xdotool search --onlyvisible --classname "^Gizmora$" 2>/dev/null); do
                [ "$(xprop -id "$w" WM_NAME 2>/dev/null)" = "WM_NAME(STRING) = " ] && { echo "$w"; exit 0; }
            done
            sleep 0.05
        done') || true
    [ -n "$id" ] || fail "no untitled window (About) within ${WAIT}s"
    echo "$id"
}
# Waits until no visible window's title matches the pattern.
gone() {
    timeout "$WAIT" bash -c "while xdotool search --onlyvisible --name '$1' >/dev/null 2>&1; do sleep 0.05; done" \
        || fail "window '$1' did not close"
}
# Gives a window the keyboard and waits until it has it.
focus() { timeout "$WAIT" xdotool windowfocus --sync "$1" || fail "could not focus window $1"; }
# Clicks at a point of the window's content area (below its menu bar).
click() { xdotool mousemove --window "$1" "$2" $(($3 + MENU_H)) click 1; }
# Lets a popup that just opened (menu, combo list, cell editor) take the keyboard.
settle() { sleep 0.4; }

start_app() {
    (cd "$WORK" && exec "$BIN" "$@" >>"$WORK/app.log" 2>&1) &
    APP_PID=$!
}
quit_app() {
    focus "$1"
    xdotool key ctrl+q
    timeout "$WAIT" bash -c "while kill -0 $APP_PID 2>/dev/null; do sleep 0.05; done" || fail "Gizmora did not quit on Ctrl+Q"
    local rc=0
    wait "$APP_PID" || rc=$?
    APP_PID=
    [ "$rc" -eq 0 ] || { cat "$WORK/app.log" >&2; fail "Gizmora exited with status $rc"; }
}

# Content-area places of the main window at its design size of 812 x 854.
HELP_X=96
TAB_MAIN_X=72; TAB_SETTINGS_X=185; TAB_CONTROLS_X=282; TAB_Y=50
PLUS_X=742; PLUS_Y=700
EDIT_X=732; FIRST_ROW_Y=164; ROW_H=24
CHOOSER_X=175; CHOOSER_Y=699
ADD_CONTROL_X=386; ADD_CONTROL_Y=700

# ---- First run: a new widget, edited and saved --------------------------------------------------
step "starting $BIN"
start_app
W=$(window '^Editor')
read -r WIDTH HEIGHT < <(xdotool getwindowgeometry --shell "$W" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
MENU_H=$((HEIGHT - 854))
[ "$WIDTH" -eq 812 ] && [ "$MENU_H" -gt 0 ] && [ "$MENU_H" -lt 60 ] \
    || fail "main window is ${WIDTH}x${HEIGHT}, expected 812 wide with a menu bar above 854"
focus "$W"
shot main-settings

step "Widget Settings tab: + adds a setting"
click "$W" $TAB_SETTINGS_X $TAB_Y
shot widget-settings
click "$W" $PLUS_X $PLUS_Y
settle
shot plus-menu
xdotool key Down Return   # the first setting the widget does not have yet: "Minumum Width"
settle
W=$(window '^Editor\*')   # the window now shows a changed document
shot setting-added

step "Edit... opens the value editor; a value is typed and OK pressed"
click "$W" $EDIT_X $((FIRST_ROW_Y + 4 * ROW_H))   # the fifth row, the new setting
V=$(window '^Edit Value$')
focus "$V"
settle
read -r VW VH < <(xdotool getwindowgeometry --shell "$V" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
xdotool key ctrl+a
xdotool type --delay 30 '120'
shot value-editor
xdotool mousemove --window "$V" $((VW - 61)) $((VH - 31)) click 1   # OK, in the bottom right corner
gone '^Edit Value$'
shot value-set

step "Controls tab: Add Control adds a text field, which is named"
focus "$W"
click "$W" $TAB_CONTROLS_X $TAB_Y
shot controls
click "$W" $CHOOSER_X $CHOOSER_Y
settle
shot chooser
xdotool key Down Return   # "Text Field"
settle
click "$W" $ADD_CONTROL_X $ADD_CONTROL_Y
settle                    # the new row's name opens for editing
xdotool type --delay 30 'emailField'
xdotool key Return
shot control-named

step "Ctrl+S asks where to save"
focus "$W"
xdotool key ctrl+s
D=$(window '^Save As$')
focus "$D"
settle
shot save-dialog
FIRST="$WORK/First.qvwdgt"
xdotool key ctrl+a
xdotool type --delay 20 "$FIRST"
xdotool key Return
gone '^Save As$'
W=$(window '^First\.qvwdgt$')
shot saved
[ -f "$FIRST/info.xml" ] || fail "saving wrote no $FIRST/info.xml"
cp "$FIRST/info.xml" "$WORK/first-info.xml"

step "Help > About..."
focus "$W"
xdotool mousemove --window "$W" $HELP_X $((MENU_H / 2)) click 1
settle
shot help-menu
xdotool mousemove --window "$W" $((HELP_X + 30)) $((MENU_H + 10)) click 1   # "About...", the menu's one item
A=$(untitled_window)
settle
shot about
focus "$A"
xdotool key ctrl+w
W=$(window '^First\.qvwdgt$')

step "Ctrl+Q quits"
quit_app "$W"

# What the first save must hold: the added setting with its typed value and the named control.
grep -q '<key>MinWidth</key><integer>120</integer>' "$WORK/first-info.xml" \
    || fail "the saved widget lacks the added setting with the typed value 120"
grep -q '<displayName>emailField</displayName>' "$WORK/first-info.xml" \
    || fail "the saved widget lacks the control named emailField"

# ---- Second run: the bundle reopened and saved into another folder ------------------------------
step "reopening $FIRST"
start_app "$FIRST"
W=$(window '^First\.qvwdgt$')
focus "$W"
click "$W" $TAB_MAIN_X $TAB_Y
shot reopened-main-settings
click "$W" $TAB_SETTINGS_X $TAB_Y
shot reopened-widget-settings
click "$W" $TAB_CONTROLS_X $TAB_Y
shot reopened-controls

step "Ctrl+Shift+S saves it into another folder"
focus "$W"
xdotool key ctrl+shift+s
D=$(window '^Save As$')
focus "$D"
settle
SECOND="$WORK/again/Second.qvwdgt"
mkdir -p "$WORK/again"
xdotool key ctrl+a
xdotool type --delay 20 "$SECOND"
xdotool key Return
gone '^Save As$'
W=$(window '^Second\.qvwdgt$')
shot saved-again
quit_app "$W"

[ -f "$SECOND/info.xml" ] || fail "saving again wrote no $SECOND/info.xml"
if ! cmp -s "$WORK/first-info.xml" "$SECOND/info.xml"; then
    diff "$WORK/first-info.xml" "$SECOND/info.xml" >&2 || true
    fail "the reopened widget saved a different info.xml"
fi
# The first bundle itself is untouched by reopening and saving elsewhere.
cmp -s "$WORK/first-info.xml" "$FIRST/info.xml" || fail "reopening changed $FIRST/info.xml"

step "passed ($n screenshots in $SHOTS)"
