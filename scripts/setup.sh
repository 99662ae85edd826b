#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev bison libtinyxml2-dev
  libwxgtk3.2-dev libgtk-3-dev xvfb xauth fonts-dejavu-core xdotool xclip imagemagick openbox
  python3-pyatspi dbus-x11 at-spi2-core
  python3-openpyxl
  pandoc man-db
  clang libclang-rt-14-dev
  libcairo2-dev poppler-utils ghostscript fonts-urw-base35
  libhunspell-dev hunspell-en-us
  nettle-dev
  libcurl4-openssl-dev
  desktop-file-utils shared-mime-info libglib2.0-bin
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
