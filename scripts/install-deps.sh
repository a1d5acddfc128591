#!/usr/bin/env bash
# Installs every Debian package Kestova needs to build, run and test.
# The show's music plays through Qt Multimedia's FFmpeg backend: its plugin
# comes with libqt6multimedia6, its decoders with the FFmpeg libraries, and
# the sound goes out through PulseAudio (or PipeWire's PulseAudio server).
# libheif reads HEIC welcome slides and room photos; xcb grabs Escape on X11
# during a show (xcb-xtest only for its test, which types the key).
# The ffmpeg command line is only for the video export benchmark's comparison.
# PostgreSQL 15 (server, client and libpq) runs the backend migrations' test on
# a throwaway server of its own; the test never touches a system cluster.
# clang-format keeps the sources in the one format .ci/run checks.
# Idempotent: runs apt-get only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-multimedia-dev qt6-svg-dev
  libqt6multimedia6 libavformat59 libavcodec59 libswresample4 libswscale6 libpulse0
  libqt6svg6 libqt6opengl6-dev libgl-dev
  qt6-qpa-plugins qt6-image-formats-plugins
  nlohmann-json3-dev libzip-dev zip unzip
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libicu-dev libgtest-dev libgmock-dev googletest
  libsqlite3-dev libsodium-dev libcpp-httplib-dev libssl-dev
  libjpeg-dev libexif-dev libheif-dev
  libxcb1-dev libxcb-xtest0-dev
  qtkeychain-qt6-dev
  clang-format
  xvfb xauth fonts-dejavu-core fonts-comfortaa fonts-dancingscript locales
  poppler-utils libpoppler-qt6-dev libxml2-utils
  ffmpeg
  postgresql-15 postgresql-client-15 libpq-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A German locale for the tests that prove number text ignores the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null 2>&1 || true
  fi
fi
