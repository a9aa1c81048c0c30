#!/usr/bin/env bash
# Runs a command on a display of its own, as a person's desktop would show it: a new Xvfb server
# on a display number nobody uses (Xvfb picks it and writes it to -displayfd), Qt's xcb platform,
# and the server ended afterwards. Used for the script runs that need what only a real window
# system gives: a drag and drop the platform carries (Qt's offscreen platform drops nothing) and
# a cursor that moves. scripts/setup.sh installs xvfb.
set -u
if ! command -v Xvfb >/dev/null; then
  echo "OnXvfb.sh: Xvfb is not installed (scripts/setup.sh installs the package xvfb)" >&2
  exit 127
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
for _ in $(seq 200); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
number=$(head -n 1 "$dir/display")
if [ -z "$number" ]; then
  echo "OnXvfb.sh: Xvfb did not start: $(cat "$dir/log")" >&2
  kill "$server" 2>/dev/null
  exit 1
fi
env -u WAYLAND_DISPLAY DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$@"
rc=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $rc
