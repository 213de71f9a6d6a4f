#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Stow.it needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-multimedia-dev qt6-pdf-dev qt6-svg-dev
  libqt6opengl6-dev libgl-dev
  libzip-dev zlib1g-dev libxlsxwriter-dev libcurl4-openssl-dev
  libxtst-dev libxres-dev libx11-xcb-dev libxcb1-dev libxcb-xfixes0-dev libxfixes-dev
  qtkeychain-qt6-dev libsecret-1-0 xdg-user-dirs
)
test_packages=(
  xvfb xauth openbox trayer xclip xsel xdotool x11-utils x11-xserver-utils
  gstreamer1.0-plugins-good pulseaudio
  gnome-keyring dbus-daemon dbus-x11 dunst
  python3-openpyxl python3-xlrd
)

missing=()
for p in "${build_packages[@]}" ${WITH_TESTS:+"${test_packages[@]}"}; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
