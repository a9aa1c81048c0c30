#!/usr/bin/env bash
# Sets up, builds the optimised build and runs the project's main job.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${XUI_JOBS:-$(nproc)}

"$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXUI_TESTS=OFF -DXUI_BENCH=OFF
cmake --build "$build" -j"$jobs"

# Until the demo viewer exists: load the plug-in into the test host and show what it registered.
exec "$build/bin/zkv3d-testhost" "$build/bin/libZKV3DAppXUI.so"
