#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Every build, test and benchmark dependency is listed here and nowhere else.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev libqt6sql6-sqlite
  zlib1g-dev libxml2-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
  wamerican wbritish libhunspell-dev hunspell-en-us
  poppler-utils unzip openssl python3 acl
  libpugixml-dev libexpat1-dev libssl-dev
  clang
  xvfb openbox icewm xdotool x11-utils
  libpng-dev libcups2-dev cups-daemon cups-client
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
