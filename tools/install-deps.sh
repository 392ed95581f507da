#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine.
set -euo pipefail

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends \
  build-essential cmake pkg-config \
  juce-modules-source \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libpng-dev \
  fonts-league-spartan fonts-inconsolata \
  libxtst-dev libgl1-mesa-dri \
  xvfb xauth
