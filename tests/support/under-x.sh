#!/usr/bin/env bash
# Runs a window test on a real X server of its own (a virtual one), with a small window manager
# ("twm") or none ("none"), so that activation and keyboard focus go the way a user's display takes
# them: without a window manager nobody gives a window the keyboard back when a dialog closes.
# Usage: under-x.sh twm|none PROGRAM [ARGS...]. Exits 77 (skipped) when the X server is missing.
set -u
wm="$1"
shift
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
fi
if [ "$wm" != none ] && ! command -v "$wm" >/dev/null; then
    echo "$wm is not installed: skipped"
    exit 77
fi
work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log"
    kill "$xvfb" 2>/dev/null
    rm -rf "$work"
    echo "the X server did not start"
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
manager=""
if [ "$wm" = twm ]; then
    # New windows placed where they ask to be, at once: twm would otherwise wait for a click.
    printf 'RandomPlacement\nUsePPosition "on"\nNoTitle\n' >"$work/twmrc"
    twm -f "$work/twmrc" 2>"$work/wm.log" &
    manager=$!
    sleep 0.5
fi
QT_QPA_PLATFORM=xcb "$@"
status=$?
[ -n "$manager" ] && kill "$manager" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait 2>/dev/null
rm -rf "$work"
exit "$status"
