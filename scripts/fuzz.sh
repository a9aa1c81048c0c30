#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer, every
# finding fatal) and runs each for the given number of seconds (default 10) on a copy of its seed
# corpus in fuzz/corpus/<target>/, several targets at once.
#   scripts/fuzz.sh [seconds] [target ...]     (no targets: all of them)
#   scripts/fuzz.sh --long [target ...]        the long run (below)
# XUI_FUZZ_PARALLEL sets how many targets run at once (default: half the cores, at least 1); in
# the long run it is how many worker processes run at once.
#
# The long run gives each target its own duration and number of worker processes (libFuzzer's
# -jobs, sharing one corpus) from the table below, and stops a target as soon as its workers
# have run XUI_FUZZ_LONG_INPUTS inputs together (default 10 million); it prints, per target, the
# inputs run and the time taken, and fails a target that found something or fell short of the
# count within its duration. The durations leave room for a machine that runs a target at half
# the rate it ran here; the workers go to the targets whose inputs cost most. An input counts as
# a hang after 60 s there (10 s in the short run): on a loaded machine a worker may stand still
# for longer than 10 s.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
long=0
if [ "${1:-}" = "--long" ]; then
  long=1
  shift
  seconds=0
else
  seconds=${1:-10}
  shift || true
fi
long_inputs=${XUI_FUZZ_LONG_INPUTS:-10000000}
# target, seconds, workers
long_plan="
fuzz_command_text 3000 5
fuzz_flash_definitions 3000 6
fuzz_font_settings 3600 6
fuzz_menu_xml 2400 4
fuzz_png_picture 1200 1
fuzz_profile 2400 2
fuzz_project_file 2400 2
fuzz_scene_file 2400 2
fuzz_script_parser 2400 4
fuzz_tip_colors 900 1
"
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
elif [ $long -eq 1 ]; then
  # The longest first, so that the short ones fill the workers left over.
  while read -r name _; do targets+=("$build/fuzz/$name"); done \
    < <(awk 'NF == 3' <<<"$long_plan" | sort -k2,2nr)
else
  shopt -s nullglob
  targets=("$build"/fuzz/fuzz_*)
fi

# The long run of one target: its workers write their logs into a folder of their own
# (fuzz-<n>.log), each runs its share of the inputs, the whole within the target's duration.
run_long() {
  local target=$1 name work logs status=0 plan duration workers started elapsed total
  name=$(basename "$target")
  plan=$(awk -v n="$name" '$1 == n { print $2, $3 }' <<<"$long_plan")
  if [ -z "$plan" ]; then
    echo "fuzz.sh: $name has no line in the long run's table"
    return 1
  fi
  read -r duration workers <<<"$plan"
  work=$(mktemp -d)
  logs="$build/$name-long"
  rm -rf "$logs"
  mkdir -p "$logs"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$work/"; fi
  started=$(date +%s)
  (cd "$logs" && "$target" -jobs="$workers" -workers="$workers" \
    -runs=$(( (long_inputs + workers - 1) / workers )) -max_total_time="$duration" -timeout=60 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/$name-" "$work" \
    >"$logs/driver.log" 2>&1) || status=$?
  elapsed=$(( $(date +%s) - started ))
  rm -rf "$work"
  total=$(cat "$logs"/fuzz-*.log 2>/dev/null | grep -o 'stat::number_of_executed_units: *[0-9]*' |
    grep -o '[0-9]*$' | awk '{ s += $1 } END { print s + 0 }')
  if [ $status -ne 0 ]; then
    echo "fuzz.sh: $name FAILED (exit $status); the ends of $logs/fuzz-*.log:"
    tail -n 30 "$logs"/fuzz-*.log
    return 1
  fi
  echo "fuzz.sh: $name long run: $total inputs in ${elapsed}s ($workers workers, at most ${duration}s)"
  if [ "$total" -lt "$long_inputs" ]; then
    echo "fuzz.sh: $name ran $total inputs, fewer than $long_inputs"
    return 1
  fi
}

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
# The long run's targets that are running: their workers, by process id.
declare -A running_workers=()
workers_running() {
  local pid used=0
  for pid in "${!running_workers[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      used=$(( used + running_workers[$pid] ))
    else
      unset "running_workers[$pid]"
    fi
  done
  echo "$used"
}
for target in "${targets[@]}"; do
  if [ ! -x "$target" ]; then
    echo "fuzz.sh: no target $target"
    echo "$target" >>"$failures"
  fi
done
if [ $long -eq 1 ]; then
  # Each round starts the first waiting target whose workers fit beside those running (one
  # with more workers than the limit runs alone).
  waiting=()
  for target in "${targets[@]}"; do [ -x "$target" ] && waiting+=("$target"); done
  while [ ${#waiting[@]} -gt 0 ]; do
    used=$(workers_running)
    left=()
    started=0
    for target in "${waiting[@]}"; do
      wanted=$(awk -v n="$(basename "$target")" '$1 == n { print $3 }' <<<"$long_plan")
      wanted=${wanted:-1}
      if [ $started -eq 0 ] && { [ "$used" -eq 0 ] || [ $(( used + wanted )) -le "$parallel" ]; }; then
        { run_long "$target" || echo "$target" >>"$failures"; } &
        running_workers[$!]=$wanted
        started=1
      else
        left+=("$target")
      fi
    done
    waiting=("${left[@]}")
    [ $started -eq 1 ] || sleep 1
  done
else
  for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 0.2; done
    { run_one "$target" || echo "$target" >>"$failures"; } &
  done
fi
wait
if [ -s "$failures" ]; then
  echo "fuzz.sh: failed: $(xargs -n1 basename <"$failures" | tr '\n' ' ')"
  exit 1
fi
