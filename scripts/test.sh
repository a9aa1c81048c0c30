#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test, builds
# the Debian package and tries it unpacked, then builds the fuzz targets with clang and gives each
# a short run. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${XUI_JOBS:-$(nproc)}

"$root/scripts/setup.sh"
# Every source is formatted as .clang-format says (a difference fails before anything builds).
"$root/scripts/format-check.sh"

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
  -DXUI_SANITIZE=ON -DXUI_TESTS=ON
cmake --build "$build" -j"$jobs"
# A build folder configured earlier may hold no tests at all: that is a failure, not a pass.
(cd "$build" && ctest --output-on-failure --no-tests=error -j"$jobs")

# The Debian package, where dpkg-deb is (XUI_SKIP_PACKAGE=1 skips it): built from build/release,
# unpacked and run as a user runs it.
if [ "${XUI_SKIP_PACKAGE:-0}" != "1" ] && command -v dpkg-deb >/dev/null 2>&1; then
  deb=$("$root/scripts/package.sh" | tail -n 1)
  "$root/scripts/check-package.sh" "$deb"
fi

if [ "${XUI_SKIP_FUZZ:-0}" != "1" ]; then
  "$root/scripts/fuzz.sh" "${XUI_FUZZ_SECONDS:-10}"
fi
echo "test.sh: all tests passed"
