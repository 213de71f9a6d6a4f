#!/bin/sh
# Runs a test inside its own D-Bus session where dunst answers as the desktop's notification
# service (on the X display the test runs on). Without dunst the test is told so and skips.
if ! command -v dbus-run-session >/dev/null || ! command -v dunst >/dev/null; then
  STOWIT_NOTIFICATION_SERVICE=missing exec "$@"
fi
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config"
dbus-run-session -- sh -c '
  dunst >/dev/null 2>&1 &
  dunst_pid=$!
  STOWIT_NOTIFICATION_SERVICE=running "$@"
  status=$?
  kill "$dunst_pid" 2>/dev/null
  exit $status
' sh "$@"
