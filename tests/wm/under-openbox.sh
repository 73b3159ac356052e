#!/usr/bin/env bash
# under-openbox.sh <program> [args...]: runs a test program on a private X server
# (Xvfb) with the openbox window manager, as a user's desktop places, moves and
# focuses windows. WM_SCREEN sets the screen (default 1366x768x24); WM=icewm runs
# it under icewm instead, whose focus and placement rules differ.
set -u
screen="${WM_SCREEN:-1366x768x24}"
workdir=$(mktemp -d)
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

# -displayfd picks a free display and writes its number when the server is ready.
# Keys are pressed by a separate program: on a loaded machine its release can come
# late, and no key may repeat meanwhile.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -ardelay 30000 3>"$workdir/display" 2>"$workdir/xvfb.log" &
x_pid=$!
for _ in $(seq 100); do
  [ -s "$workdir/display" ] && break
  sleep 0.1
done
[ -s "$workdir/display" ] || { echo "Xvfb did not start:" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$workdir/display")"

wm="${WM:-openbox}"
case "$wm" in
  openbox) HOME="$workdir" openbox --sm-disable >"$workdir/wm.log" 2>&1 & ;;
  icewm) HOME="$workdir" icewm --replace >"$workdir/wm.log" 2>&1 & ;;
  *) echo "unknown window manager: $wm" >&2; exit 1 ;;
esac
wm_pid=$!
# The manager is up once it has set its check window on the root.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
  || { echo "$wm did not start:" >&2; cat "$workdir/wm.log" >&2; exit 1; }

QT_QPA_PLATFORM=xcb "$@"
