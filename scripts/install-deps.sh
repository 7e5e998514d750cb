#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev libx11-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libzint-dev libxlsxwriter-dev libsodium-dev libzip-dev
  fonts-dejavu-core
  # thermal receipt printers: serial ports, and lp for a CUPS queue in raw mode
  qt6-serialport-dev cups-client
  python3-xlrd python3-openpyxl python3-xlwt poppler-utils
  # the label tests read the printed barcodes back
  zbar-tools
  xvfb xauth xdotool
  # scripts/fuzz.sh: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-dev
  # the shop walk test opens an exported list as a person would
  libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
