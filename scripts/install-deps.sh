#!/usr/bin/env bash
# Installs everything the build, the tests and the program need on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  qtkeychain-qt6-dev qcoro-qt6-dev
  libssl-dev rapidjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev fonts-noto-cjk fonts-noto-cjk-extra
  xvfb xauth xdotool x11-utils x11-xkb-utils xdg-utils libglib2.0-bin desktop-file-utils dbus-daemon
  libxcb1-dev libxcb-keysyms1-dev libxcb-xtest0-dev libxcb-xkb-dev libxkbcommon-x11-dev libxkbcommon-dev
  util-linux
  gnome-keyring dbus libsecret-tools
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}"
