#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
PROJECT_BUILD_DIR="$PWD/build" HEADLESS=${HEADLESS:-false} cmake/run_java.sh demo.Demo "$@"
