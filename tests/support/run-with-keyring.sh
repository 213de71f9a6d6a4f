#!/bin/sh
# Runs a test inside its own D-Bus session with a GNOME keyring unlocked by a test password, so
# that the real secret service answers. Without gnome-keyring the test is told so and skips.
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  STOWIT_SECRET_SERVICE=missing exec "$@"
fi
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_DATA_HOME="$runtime/data"
dbus-run-session -- sh -c '
  printf stowit-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
  STOWIT_SECRET_SERVICE=running "$@"
' sh "$@"
