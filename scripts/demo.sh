#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo: a scene drawn through
# the renderer's natives from Java, on a window when a display exists; the
# last frame goes to build/demo-frame.png. Arguments go to the demo
# (--frames N, --out file.png, --no-window).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
PROJECT_BUILD_DIR="$PWD/build" HEADLESS=${HEADLESS:-false} cmake/run_java.sh Demo "$@"
# The README shows the default run's last frame: keep docs/ in step with the scene.
if [ $# -eq 0 ] && ! cmp -s build/demo-frame.png docs/demo-frame.png; then
  mkdir -p docs
  cp build/demo-frame.png docs/demo-frame.png
  echo "docs/demo-frame.png updated"
fi
