#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing; silent when nothing is missing. (The
# last line is what the desktop game uses at run time: the browser opener and the reminder's notification.)
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
  libsqlite3-dev sqlite3 libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev
  libraqm-dev libharfbuzz-dev libfribidi-dev libfreetype-dev libunibreak-dev libfontconfig-dev
  fonts-noto-core fonts-noto-cjk
  libopenal-dev libenet-dev libpq-dev
  python3 openssl
  libmicrohttpd-dev nettle-dev libhowardhinnant-date-dev tzdata postgresql
  wrk nginx-light iproute2 xdg-utils libnotify-bin
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
echo "Installing build dependencies: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
