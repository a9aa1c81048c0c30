#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer, every
# finding fatal) and runs each for the given number of seconds (default 10) on a copy of its seed
# corpus in fuzz/corpus/<target>/, several targets at once.
#   scripts/fuzz.sh [seconds] [target ...]     (no targets: all of them)
# XUI_FUZZ_PARALLEL sets how many targets run at once (default: half the cores, at least 1).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-10}
shift || true
jobs=${XUI_JOBS:-$(nproc)}
parallel=${XUI_FUZZ_PARALLEL:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
build="$root/build/fuzz"
mkdir -p "$build"

# The viewer's core library is built for the targets of its readers; the viewer program is not.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXUI_FUZZ=ON -DXUI_TESTS=OFF -DXUI_BENCH=OFF -DXUI_VIEWER=OFF >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log"
  exit 1
}
cmake --build "$build" -j"$jobs" --target fuzz_all

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# Undefined behaviour stops the run with a stack, so it is a finding and not a line in a log.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$build/fuzz/$name"); done
else
  shopt -s nullglob
  targets=("$build"/fuzz/fuzz_*)
fi

# One target: a run on a throw-away copy of its seeds; a crashing input is kept in the build
# folder (not the caller's working folder) to replay.
run_one() {
  local target=$1 name work status=0
  name=$(basename "$target")
  work=$(mktemp -d)
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$work/"; fi
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/$name-" "$work" >"$build/$name.log" 2>&1 || status=$?
  rm -rf "$work"
  if [ $status -ne 0 ]; then
    echo "fuzz.sh: $name FAILED (exit $status); the end of $build/$name.log:"
    tail -60 "$build/$name.log"
    return 1
  fi
  echo "fuzz.sh: $name ${seconds}s: $(grep -o 'stat::number_of_executed_units: *[0-9]*' \
    "$build/$name.log" | grep -o '[0-9]*$') inputs"
}

# Each failing target leaves its name here; the run fails when any did.
failures=$(mktemp)
trap 'rm -f "$failures"' EXIT
for target in "${targets[@]}"; do
  if [ ! -x "$target" ]; then
    echo "fuzz.sh: no target $target"
    echo "$target" >>"$failures"
    continue
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 0.2; done
  { run_one "$target" || echo "$target" >>"$failures"; } &
done
wait
if [ -s "$failures" ]; then
  echo "fuzz.sh: failed: $(xargs -n1 basename <"$failures" | tr '\n' ' ')"
  exit 1
fi
