#!/usr/bin/env bash
# Installs the Debian packages the project builds against, when any is missing.
# Safe to run again: it does nothing once everything is present.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config python3
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libjpeg62-turbo-dev libglm-dev
  libsdl2-dev libsdl2-mixer-dev libimgui-dev libbullet-dev
  librecast-dev
  libtinygltf-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libvorbis-dev
  libfreetype-dev fonts-dejavu-core
  time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
