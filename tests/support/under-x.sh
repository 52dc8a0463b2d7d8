#!/usr/bin/env bash
# Runs a window test on a real X server of its own (a virtual one), with a small window manager
# ("twm" or "openbox") or none ("none"), so that activation and keyboard focus go the way a user's
# display takes them: without a window manager nobody gives a window the keyboard back when a dialog
# closes.
# Usage: under-x.sh [--screen WIDTHxHEIGHT] [--titles] twm|openbox|none PROGRAM [ARGS...]
#   --screen  the X screen's size (1280x1024 when not given)
#   --titles  twm draws its title bars, as it does on a user's display (openbox always does)
# Exits 77 (skipped) when the X server or the window manager is missing.
set -u
screen=1280x1024
titles=no
while [ $# -gt 0 ]; do
    case "$1" in
    --screen)
        screen="$2"
        shift 2
        ;;
    --titles)
        titles=yes
        shift
        ;;
    *) break ;;
    esac
done
wm="$1"
shift
case "$wm" in
twm | openbox | none) ;;
*)
    echo "unknown window manager: $wm"
    exit 2
    ;;
esac
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
if [ "$wm" != none ] && ! command -v "$wm" >/dev/null; then
    echo "$wm is not installed: skipped"
    exit 77
fi
work="$(mktemp -d)"
# Ends a process: TERM, then KILL when it has not gone within five seconds.
end_process() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
# -noreset: without it the server starts over whenever its last client leaves, and a TERM that
# arrives while it does so is lost, so the server never ends. Its output goes to the log, never to
# the test runner's pipe, which a server left behind would hold open.
Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log"
    end_process "$xvfb"
    rm -rf "$work"
    echo "the X server did not start"
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
manager=""
if [ "$wm" = twm ]; then
    # New windows placed where they ask to be, at once: twm would otherwise wait for a click. Its
    # fonts are the one every X server has: its default ("variable") names a font of the 75 dpi
    # set, and without that set twm ends at once.
    printf 'RandomPlacement\nUsePPosition "on"\n' >"$work/twmrc"
    [ "$titles" = yes ] || printf 'NoTitle\n' >>"$work/twmrc"
    for font in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do
        printf '%s "fixed"\n' "$font" >>"$work/twmrc"
    done
    twm -f "$work/twmrc" 2>"$work/wm.log" &
    manager=$!
    sleep 0.5
elif [ "$wm" = openbox ]; then
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    manager=$!
    sleep 1
fi
QT_QPA_PLATFORM=xcb "$@"
status=$?
# A window manager that ended early leaves the program run without one: that run proves nothing.
if [ -n "$manager" ] && ! kill -0 "$manager" 2>/dev/null; then
    cat "$work/wm.log"
    echo "$wm ended before the program did"
    status=1
    manager=""
fi
[ -n "$manager" ] && end_process "$manager"
end_process "$xvfb"
rm -rf "$work"
exit "$status"
