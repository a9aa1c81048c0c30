#!/usr/bin/env bash
# Builds the optimised build (build/release, the tree scripts/run.sh uses) and makes the Debian
# package zkv3dappxui_VERSION_amd64.deb from it with CPack. Its standard output is the package's
# path alone, as the last line; everything else goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${XUI_JOBS:-$(nproc)}

"$root/scripts/setup.sh" >&2

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXUI_TESTS=OFF -DXUI_BENCH=OFF >&2
cmake --build "$build" -j"$jobs" >&2

out="$root/build/package"
mkdir -p "$out"
# No staging or package of an earlier run leaks into this one.
rm -rf "$out/_CPack_Packages" "$out"/zkv3dappxui_*.deb
(cd "$build" && cpack -G DEB -B "$out" >&2)
debs=("$out"/zkv3dappxui_*_amd64.deb)
deb=${debs[0]}
if [ ${#debs[@]} -ne 1 ] || [ ! -f "$deb" ]; then
  echo "package.sh: cpack made no package in $out" >&2
  exit 1
fi
echo "$deb"
