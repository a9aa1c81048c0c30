#!/usr/bin/env bash
# Sets up, builds the optimised build and runs the project's main job.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${XUI_JOBS:-$(nproc)}

"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXUI_TESTS=OFF -DXUI_BENCH=OFF
cmake --build "$build" -j"$jobs"

# With a display: the viewer opens the demo project. Without one: the demo script runs
# offscreen, clicks through the start-up menu and writes screenshots (it prints where).
# Through the build tree's launcher, so `scripts/run.sh --reset-demo` puts the demo back.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/zkv3d-viewer" "$build/Data/Examples/district/district.zkproj" "$@"
else
  exec "$build/zkv3d-viewer" --demo --offscreen --output "$root/build/screenshots" "$@"
fi
