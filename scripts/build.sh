#!/usr/bin/env bash
# Configures and builds one tree: build/ (default) or build-sanitize/ (SANITIZE=1).
set -euo pipefail
cd "$(dirname "$0")/.."
java_home=/usr/lib/jvm/java-17-openjdk-amd64
[ -d "$java_home" ] && export JAVA_HOME="$java_home"
if [ "${SANITIZE:-0}" = 1 ]; then dir=build-sanitize; flags=(-DSANITIZE=ON); else dir=build; flags=(); fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
