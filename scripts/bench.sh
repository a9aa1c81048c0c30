#!/usr/bin/env bash
# Builds the optimised benchmark tree (build/bench, Release) and runs every benchmark program on
# the offscreen platform, one after the other; each prints its figures at its end, beside their
# goals with "ok" or "over". Not part of CI: figures on a shared machine are for people to read.
# Arguments are passed to every program (for example --benchmark_min_time=0.5).
# Exits non-zero when a program fails or misses a figure (not when a figure is over its goal).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${XUI_JOBS:-8}
build="$root/build/bench"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" || exit 1
cmake --build "$build" -j"$jobs" || exit 1

status=0
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name=$(basename "$program")
  echo "=== $name"
  if ! QT_QPA_PLATFORM=offscreen "$program" "$@"; then
    echo "bench.sh: $name failed or missed a figure"
    status=1
  fi
done
exit $status
