#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the C++ and Java tests
# of the normal build, then all of them again under ASan and UBSan (the Java
# suites with the sanitizer runtime preloaded into their JVMs).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
SANITIZE=1 scripts/build.sh
jobs=$(nproc)
status=0
(cd build && ctest --output-on-failure -j "$jobs") || status=1
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs") || status=1
exit $status
