#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test quellon-online.
# A quick no-op when everything is already present.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  qtkeychain-qt6-dev gnome-keyring libsecret-tools dbus-daemon dbus-bin
  libxml2-dev libsystemd-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev python3-requests python3-lxml
  libcpp-httplib-dev openssl
  clang libclang-rt-14-dev
  xvfb xauth openbox xdotool wmctrl imagemagick trayer xclip x11-utils
  fonts-wqy-microhei
  dpkg-dev file curl
  qt6-translations-l10n lintian desktop-file-utils appstream
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=sudo
  else
    echo "deps: not root and no sudo; run as root: apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
