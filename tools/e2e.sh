#!/usr/bin/env bash
# Drives a built Gizmora as a new user would, under Xvfb, with xdotool keys and clicks only:
# a new widget gets a setting added with "+" and given a value, HTML code typed in a code editor
# and then changed through its find bar, two text fields added and named; it is saved through the
# save dialog and its "info.xml" compared byte for byte with tests/e2e/journey-info.xml; the About
# window is opened and closed with Ctrl+W. Then the bundle is reopened, edited once and saved in
# place with Ctrl+S, and saved again elsewhere with Ctrl+Shift+S; both files must be the expected
# one with that edit.
#
# Every step waits for what it needs to see (a window mapped, focused, retitled or gone, a menu
# shown, a row painted) and fails the run, naming the step, when it does not come in time.
#
# Usage: tools/e2e.sh path/to/Gizmora
# Screenshots of every step go to $GIZMORA_E2E_SHOTS (default: e2e-shots/ beside the binary),
# with a copy of each saved "info.xml" and of the program's output (app-1.log, app-2.log).
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
EXPECTED="$REPO/tests/e2e/journey-info.xml"

STEP="setting up"
LAST_SHOT="none"
APP_LOG=
SHOTS=
n=0

# Names the step, the last screenshot and what the program printed, then ends the run.
fail() {
    echo "e2e: FAILED in step \"$STEP\": $*" >&2
    if [ -n "$SHOTS" ] && [ -n "${DISPLAY:-}" ]; then
        n=$((n + 1))
        local name
        name=$(printf '%02d-failed.png' "$n")
        import -window root "$SHOTS/$name" 2>/dev/null && echo "e2e: the screen at the failure: $SHOTS/$name" >&2
    fi
    echo "e2e: last step screenshot: $LAST_SHOT" >&2
    if [ -n "$APP_LOG" ] && [ -s "$APP_LOG" ]; then
        echo "e2e: the program's output:" >&2
        sed 's/^/  | /' "$APP_LOG" >&2
    else
        echo "e2e: the program printed nothing" >&2
    fi
    if [ -n "${WORK:-}" ] && [ -s "$WORK/xvfb.log" ]; then
        echo "e2e: the X server's output:" >&2
        sed 's/^/  | /' "$WORK/xvfb.log" >&2
    fi
    exit 1
}
step() { STEP=$*; echo "e2e: $*"; }

[ $# -eq 1 ] || { echo "usage: $0 path/to/Gizmora" >&2; exit 2; }
BIN=$(readlink -f "$1")
[ -x "$BIN" ] || fail "no executable at $1"
[ -f "$EXPECTED" ] || fail "the expected info.xml $EXPECTED is missing"
for tool in Xvfb xdotool xprop xwininfo import; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs it)"
done

SHOTS=${GIZMORA_E2E_SHOTS:-$(dirname "$BIN")/e2e-shots}
mkdir -p "$SHOTS"
rm -f "$SHOTS"/*.png "$SHOTS"/*.xml "$SHOTS"/*.log
SHOTS=$(readlink -f "$SHOTS")

WORK=$(mktemp -d "${TMPDIR:-/tmp}/gizmora-e2e.XXXXXX")
XVFB_PID=
APP_PID=
# Waits for both to end, so that the next run's server cannot meet this one going down.
cleanup() {
    if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null || true; wait "$APP_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
    cp "$WORK"/app-*.log "$SHOTS" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM   # so that the clean-up runs

# A fresh user: nothing of the real home, settings or caches is seen.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The clicks below are places in the window at its design size and font.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
export QT_QPA_PLATFORM=xcb
# A sanitizer build reports its own faults, not those of the system libraries, as the tests do.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$REPO/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

WAIT=${GIZMORA_E2E_WAIT:-60}   # seconds for any one step to show its result (a sanitizer build is slow)

# Runs the test until it holds; fails the run with the description after WAIT seconds.
until_true() {
    local what=$1
    shift
    local deadline=$((SECONDS + WAIT))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$what: not within ${WAIT}s"
        sleep 0.05   # polling interval only
    done
}

# Xvfb picks a free display itself and reports its number. It stays up between the two runs of
# the program: by default it resets when its last client leaves, and a program that connects
# meanwhile finds no display.
Xvfb -displayfd 3 -noreset -screen 0 1600x1200x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
display_reported() { [ -s "$WORK/display" ]; }
until_true "Xvfb reports its display" display_reported
export DISPLAY=":$(head -n1 "$WORK/display")"
server_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
until_true "the X server on $DISPLAY answers" server_answers
step "Xvfb on $DISPLAY, shots in $SHOTS"

shot() {
    n=$((n + 1))
    LAST_SHOT="$SHOTS/$(printf '%02d' "$n")-$1.png"
    import -window root "$LAST_SHOT" || fail "could not take the screenshot $LAST_SHOT"
}

# ---- What the X server shows: each test holds or not at once; FOUND names the window found ----
FOUND=
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
gone() { ! viewable "$1"; }
# Menus and pop-up lists are override-redirect windows of their own; tooltips are left out.
is_popup() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes' \
        && ! xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP
}
popup_shown() {
    local w
    for w in $(xdotool search --onlyvisible --class '^Gizmora$' 2>/dev/null); do
        is_popup "$w" && { FOUND=$w; return 0; }
    done
    return 1
}
titled_shown() {
    local w
    for w in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
        is_popup "$w" || { FOUND=$w; return 0; }
    done
    return 1
}
# The About window has no title.
untitled_shown() {
    local w
    for w in $(xdotool search --onlyvisible --class '^Gizmora$' 2>/dev/null); do
        is_popup "$w" && continue
        [ "$(xprop -id "$w" WM_NAME 2>/dev/null)" = "WM_NAME(STRING) = " ] && { FOUND=$w; return 0; }
    done
    return 1
}
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
title_matches() { xdotool getwindowname "$1" 2>/dev/null | grep -Eq "$2"; }
# Whether the rectangle (x y width height, in the window) shows more than a plain background:
# a painted row of text has many shades of its anti-aliased letters.
painted() {
    local ox oy colours
    read -r ox oy < <(xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
    colours=$(import -window root -crop "$4x$5+$((ox + $2))+$((oy + $3))" +repage -format '%k' info: 2>/dev/null) || return 1
    [ "${colours:-0}" -gt 8 ]
}

# ---- Waiting for one of them ----
wait_titled() { until_true "a window titled like '$1' shows" titled_shown "$1"; }
wait_popup() { until_true "$1 shows" popup_shown; }
wait_gone() { until_true "$2 closes" gone "$1"; }
wait_title() { until_true "the window's title becomes '$2' (it is '$(xdotool getwindowname "$1" 2>/dev/null)')" title_matches "$1" "$2"; }
# A window that the program itself brings forward.
wait_focused() { until_true "$2 takes the keyboard" has_focus "$1"; }
# A window the script gives the keyboard to.
focus() {
    xdotool windowfocus "$1" 2>/dev/null || true
    until_true "window $1 takes the keyboard" has_focus "$1"
}

# Clicks at a point of the window's content area (below its menu bar).
click() { xdotool mousemove --window "$1" "$2" $(($3 + MENU_H)) click 1; }
# Clicks at a point measured from the window's bottom right corner.
click_from_corner() {
    local w h
    read -r w h < <(xdotool getwindowgeometry --shell "$1" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
    xdotool mousemove --window "$1" $((w - $2)) $((h - $3)) click 1
}

start_app() {
    APP_LOG="$WORK/app-$1.log"
    shift
    (cd "$WORK" && exec "$BIN" "$@" >"$APP_LOG" 2>&1) &
    APP_PID=$!
}
app_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
quit_app() {
    focus "$1"
    xdotool key ctrl+q
    until_true "Gizmora quits on Ctrl+Q" app_ended
    local rc=0
    wait "$APP_PID" || rc=$?
    APP_PID=
    [ "$rc" -eq 0 ] || fail "Gizmora exited with status $rc"
}

# Compares a saved info.xml with the expected text, byte for byte; keeps a copy beside the shots.
compare_saved() {
    local saved=$1 expected=$2 name=$3
    [ -f "$saved" ] || fail "saving wrote no $saved"
    cp "$saved" "$SHOTS/$name"
    if ! cmp -s "$expected" "$saved"; then
        echo "e2e: expected (<) and saved (>) info.xml differ:" >&2
        diff "$expected" "$saved" >&2 || true
        fail "$saved (kept as $SHOTS/$name) is not the expected info.xml"
    fi
}

# Saves through the save dialog (opened by the keys given) into the bundle folder given.
save_as() {
    local window=$1 keys=$2 folder=$3 title=$4
    focus "$window"
    xdotool key "$keys"
    wait_titled '^Save As$'
    local dialog=$FOUND
    wait_focused "$dialog" "the save dialog"
    shot save-dialog
    xdotool key ctrl+a
    xdotool type --delay 20 "$folder"
    xdotool key Return
    wait_gone "$dialog" "the save dialog"
    # The title names the bundle once the whole save is done.
    wait_titled "$title"
}

# Opens the value editor of the settings row given (1-based) with its "Edit..." button.
open_value_editor() {
    click "$W" $EDIT_X $((FIRST_ROW_Y + ($1 - 1) * ROW_H))
    wait_titled '^Edit Value$'
    V=$FOUND
    wait_focused "$V" "the value editor"
}
# OK, in the value editor's bottom right corner.
press_ok() {
    click_from_corner "$V" 61 31
    wait_gone "$V" "the value editor"
}

# Content-area places of the main window at its design size of 812 x 854.
DESIGN_W=812; DESIGN_H=854
HELP_X=96
TAB_MAIN_X=72; TAB_SETTINGS_X=185; TAB_CONTROLS_X=282; TAB_Y=50
VERSION_X=350; VERSION_Y=166
PLUS_X=742; PLUS_Y=700
EDIT_X=732; FIRST_ROW_Y=164; ROW_H=24
CHOOSER_X=175; CHOOSER_Y=699
ADD_CONTROL_X=386; ADD_CONTROL_Y=700
# The name cells of the control list's rows: left edge, first row's top, width, height.
NAME_X=30; NAME_TOP=156; NAME_W=250; NAME_H=18

# ---- First run: a new widget, edited and saved --------------------------------------------------
step "starting $BIN"
start_app 1
wait_titled '^Editor$'
W=$FOUND
read -r WIDTH HEIGHT < <(xdotool getwindowgeometry --shell "$W" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
MENU_H=$((HEIGHT - DESIGN_H))
[ "$WIDTH" -eq "$DESIGN_W" ] && [ "$MENU_H" -gt 0 ] && [ "$MENU_H" -lt 60 ] \
    || fail "main window is ${WIDTH}x${HEIGHT}, expected $DESIGN_W wide with a menu bar above $DESIGN_H"
focus "$W"
shot main-settings

step "Widget Settings tab: + adds a setting"
click "$W" $TAB_SETTINGS_X $TAB_Y
shot widget-settings
click "$W" $PLUS_X $PLUS_Y
wait_popup "the + menu"
P=$FOUND
shot plus-menu
xdotool key Down Return   # the first setting the widget does not have yet: "Minumum Width"
wait_gone "$P" "the + menu"
wait_title "$W" '^Editor\*$'   # the window now shows a changed document
shot setting-added

step "Edit... on the new setting: a value is typed and OK pressed"
open_value_editor 5
xdotool key ctrl+a
xdotool type --delay 30 '120'
wait_title "$V" '^Edit Value\*$'
shot value-editor
press_ok
shot value-set

step "Edit... on HTML Code: two lines of code are typed and OK pressed"
open_value_editor 4   # the code editor has the keyboard
xdotool type --delay 30 '<p>Hello</p>'
xdotool key Return
xdotool type --delay 30 '<p>hello again</p>'
wait_title "$V" '^Edit Value\*$'
shot code-typed
press_ok
shot code-set

step "Edit... on HTML Code again: Ctrl+F, a word, Return twice reaches its second match; Escape closes the bar"
open_value_editor 4
shot code-reopened
xdotool key ctrl+f
xdotool type --delay 30 'hello'
xdotool key Return Return
shot find-bar
# Escape gives the keys back to the code, where typing replaces the selected match: the first
# change of the reopened value shows that the editor took all of these keys and stayed open.
xdotool key Escape
xdotool type --delay 30 'Goodbye'
editor_changed() {
    viewable "$V" || fail "the value editor closed while its find bar had the keys"
    title_matches "$V" '^Edit Value\*$'
}
until_true "typing after Escape changes the code" editor_changed
shot match-replaced
press_ok
shot code-changed

step "Controls tab: Add Control adds a text field, which is named"
focus "$W"   # the names are typed into it
click "$W" $TAB_CONTROLS_X $TAB_Y
shot controls
click "$W" $CHOOSER_X $CHOOSER_Y
wait_popup "the control chooser's list"
P=$FOUND
shot chooser
xdotool key Down Return   # "Text Field"
wait_gone "$P" "the control chooser's list"
# The new row's name opens for editing within the click's own handling, before the program reads
# the next key; the wait is for the row's first painting, which a designer always sees first.
add_and_name_control() {
    local row=$1 name=$2
    click "$W" $ADD_CONTROL_X $ADD_CONTROL_Y
    until_true "row $row of the control list shows" \
        painted "$W" $NAME_X $((MENU_H + NAME_TOP + (row - 1) * ROW_H)) $NAME_W $NAME_H
    shot "control-$row-added"
    xdotool type --delay 30 "$name"
    xdotool key Return
}
add_and_name_control 1 emailField

step "Add Control again: a second text field, which is named"
add_and_name_control 2 phoneField
shot controls-named

step "Ctrl+S asks where to save"
FIRST="$WORK/First.qvwdgt"
save_as "$W" ctrl+s "$FIRST" '^First\.qvwdgt$'
W=$FOUND
shot saved
step "the saved info.xml is tests/e2e/journey-info.xml"
compare_saved "$FIRST/info.xml" "$EXPECTED" first-save.xml

step "Help > About..., closed with Ctrl+W"
xdotool mousemove --window "$W" $HELP_X $((MENU_H / 2)) click 1   # in the menu bar
wait_popup "the Help menu"
P=$FOUND
shot help-menu
xdotool mousemove --window "$P" 30 10 click 1   # "About...", the menu's one item
wait_gone "$P" "the Help menu"
until_true "the About window shows" untitled_shown
A=$FOUND
wait_focused "$A" "the About window"
shot about
xdotool key ctrl+w
wait_gone "$A" "the About window (Ctrl+W)"
shot about-closed

step "Ctrl+Q quits"
quit_app "$W"

# ---- Second run: the bundle reopened, edited once and saved in place, then elsewhere ------------
step "reopening $FIRST"
start_app 2 "$FIRST"
wait_titled '^First\.qvwdgt$'
W=$FOUND
focus "$W"
click "$W" $TAB_MAIN_X $TAB_Y
shot reopened-main-settings
click "$W" $TAB_SETTINGS_X $TAB_Y
shot reopened-widget-settings
click "$W" $TAB_CONTROLS_X $TAB_Y
shot reopened-controls

step "Version Number changed to 1.1, Ctrl+S saves in place"
# The one change that this edit must make to the first save.
EDITED="$WORK/edited-info.xml"
sed 's|^<PluginVersion>1\.0</PluginVersion>$|<PluginVersion>1.1</PluginVersion>|' "$EXPECTED" >"$EDITED"
[ "$(cmp -l "$EXPECTED" "$EDITED" | wc -l)" -eq 1 ] || fail "the edit should change one byte of $EXPECTED"
click "$W" $TAB_MAIN_X $TAB_Y
click "$W" $VERSION_X $VERSION_Y
xdotool key ctrl+a
xdotool type --delay 30 '1.1'
wait_title "$W" '^First\.qvwdgt\*$'
shot version-edited
xdotool key ctrl+s
wait_title "$W" '^First\.qvwdgt$'
shot saved-in-place
step "the info.xml saved in place is the expected one with Version Number 1.1"
compare_saved "$FIRST/info.xml" "$EDITED" saved-in-place.xml

step "Ctrl+Shift+S saves it into another folder"
SECOND="$WORK/again/Second.qvwdgt"
mkdir -p "$WORK/again"
save_as "$W" ctrl+shift+s "$SECOND" '^Second\.qvwdgt$'
W=$FOUND
shot saved-again
step "the info.xml saved elsewhere is the same, and the first bundle is left as it was"
compare_saved "$SECOND/info.xml" "$EDITED" saved-again.xml
# Saving elsewhere leaves the first bundle as it was.
cmp -s "$EDITED" "$FIRST/info.xml" || fail "saving elsewhere changed $FIRST/info.xml"

step "Ctrl+Q quits"
quit_app "$W"

step "passed ($n screenshots in $SHOTS)"
