#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building, testing and the demo.
set -euo pipefail
packages=(g++ cmake make openjdk-17-jdk junit5 libgtest-dev libgmock-dev libbenchmark-dev
          libx11-dev libxcb1-dev libxext-dev xvfb xauth libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
          libpixman-1-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm fetches Breakpad. A Node.js from elsewhere brings its own npm, which
# Debian's npm package would conflict with.
command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Breakpad, fetched with npm into the build tree (never into the repository).
"$(dirname "$0")/../cmake/breakpad_fetch.sh" "$(dirname "$0")/../build/_deps"
