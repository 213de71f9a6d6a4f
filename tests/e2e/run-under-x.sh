#!/usr/bin/env bash
# Runs one command on a private X server (Xvfb) with a window manager (openbox), so that EWMH
# properties such as the active window exist; stops both afterwards, whatever the outcome.
# With --with-tray first, a notification area (trayer) runs too.
set -u
with_tray=""
if [ "${1:-}" = "--with-tray" ]; then
  with_tray=1
  shift
fi
runtime=$(mktemp -d /tmp/stowit-x.XXXXXX)
chmod 700 "$runtime"
cleanup() {
  [ -n "${tray_pid:-}" ] && kill "$tray_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT

exec 3>"$runtime/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
x_pid=$!
for _ in $(seq 1 100); do
  [ -s "$runtime/display" ] && break
  sleep 0.05
done
exec 3>&-
if [ ! -s "$runtime/display" ]; then
  echo "run-under-x: Xvfb did not start" >&2
  cat "$runtime/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$runtime/display")"
export XDG_RUNTIME_DIR="$runtime"
openbox >"$runtime/openbox.log" 2>&1 &
wm_pid=$!
# The window manager is ready once it has claimed the screen's EWMH check window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
if [ -n "$with_tray" ]; then
  trayer --edge top --align right --width 10 --height 24 >"$runtime/trayer.log" 2>&1 &
  tray_pid=$!
  # The tray is there once its panel window is.
  for _ in $(seq 1 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '("panel" "trayer")' && break
    sleep 0.05
  done
fi
"$@"
