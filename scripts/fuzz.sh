#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds
# (default 10) on a copy of its seed corpus in fuzz/corpus/<target>/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-10}
jobs=${XUI_JOBS:-$(nproc)}
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXUI_FUZZ=ON -DXUI_TESTS=OFF -DXUI_BENCH=OFF -DXUI_VIEWER=OFF
cmake --build "$build" -j"$jobs" --target fuzz_all

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
shopt -s nullglob
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$work/"; fi
  echo "fuzz.sh: $name for ${seconds}s"
  # A crashing input is kept in the build folder (not the caller's working folder) to replay.
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=0 \
    -artifact_prefix="$build/$name-" "$work" 2>"$build/$name.log" || {
    tail -50 "$build/$name.log"
    rm -rf "$work"
    exit 1
  }
  rm -rf "$work"
done
