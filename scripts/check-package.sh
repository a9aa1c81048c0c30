#!/usr/bin/env bash
# The Debian package as a user meets it: unpacked with dpkg-deb -x into a throw-away folder, its
# launcher run from there with a throw-away XDG_DATA_HOME, offscreen.
#   scripts/check-package.sh build/package/zkv3dappxui_VERSION_amd64.deb
# It checks that the first run makes the user's host root and the demo script writes its
# screenshots; that a menu the editor saved is there in the next run, also after the installed
# tree changed (a new version), while the shipped files the user left alone follow the new
# version; that --reset-demo brings the demo's menu back and keeps the old one; and that in a
# build tree the launcher runs in the tree itself.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scripts="$here/../tests/viewer/scripts"
deb=$(readlink -f -- "$1")

work=$(mktemp -d "${TMPDIR:-/tmp}/zkv3d-package-XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() {
  echo "check-package: $*" >&2
  for f in "$work"/run-*.err; do
    [ -f "$f" ] && { echo "--- $f" >&2; tail -n 20 "$f" >&2; }
  done
  exit 1
}

dpkg-deb -x "$deb" "$work/unpacked"
launcher="$work/unpacked/usr/bin/zkv3d-viewer"
tree="$work/unpacked/usr/lib/zkv3d"
[ -x "$launcher" ] || fail "the package has no launcher usr/bin/zkv3d-viewer"
case "$(readlink -f -- "$launcher")" in
"$work"/*) ;;
*) fail "the launcher's link leads out of the unpacked package: $(readlink -- "$launcher")" ;;
esac

export XDG_DATA_HOME="$work/data"
root="$XDG_DATA_HOME/zkv3d"
project="$root/Data/Examples/district/district.zkproj"
menu="Data/PublishData/UI/小区导航/小区导航.mnu"
unset DISPLAY WAYLAND_DISPLAY

# run NAME ARG...: the unpacked launcher, its output in run-NAME.out and run-NAME.err.
run() {
  local name=$1
  shift
  "$launcher" "$@" >"$work/run-$name.out" 2>"$work/run-$name.err" </dev/null ||
    fail "run $name: exit code $? ($*)"
}

# 1. The first run makes the host root from the unpacked tree; the demo script writes its pictures.
run demo --offscreen --script "$root/Data/Examples/demo.script" --output "$work/shots" "$project"
grep -q "made your host root $root" "$work/run-demo.err" || fail "the first run did not say it made $root"
for f in bin/zkv3d-viewer bin/libZKV3DAppXUI.so bin/libZK3DViewDll.so bin/Config.ini \
  "$menu" Data/PublishData/UI/空白菜单按钮-常态.png Data/Examples/demo.script; do
  [ -f "$root/$f" ] || fail "the host root lacks $f"
done
wanted=$(grep -c '^screenshot ' "$tree/Data/Examples/demo.script")
got=$(find "$work/shots" -name 'demo-*.png' -size +1k | wc -l)
[ "$wanted" -gt 0 ] && [ "$got" -eq "$wanted" ] || fail "$got of the demo's $wanted screenshots were written"

# 2. The editor saves an edited start-up menu into the user's host root.
run edit --offscreen --size 1280x800 --script "$scripts/e2e_editor_startup.script" \
  --output "$work/edit" "$project"
cmp -s "$tree/$menu" "$root/$menu" && fail "the editor's save did not reach $root/$menu"
cp "$root/$menu" "$work/saved.mnu"
cp "$root/bin/Config.ini" "$work/saved-Config.ini"

# 3. A new version: a program, the demo's settings and a new menu folder change in the installed
# tree. The menu and Config.ini the user has stay; the rest follows.
printf '\n' >>"$tree/bin/libZK3DViewDll.so"
printf '[UI]\nShowSysUI=1\n' >"$tree/bin/Config.ini"
printf '; new\n' >>"$tree/Data/Examples/Config.ini"
mkdir -p "$tree/Data/PublishData/UI/新菜单"
cp "$tree/$menu" "$tree/Data/PublishData/UI/新菜单/新菜单.mnu"
run again --offscreen --size 1280x800 --script "$scripts/e2e_editor_startup_again.script" \
  --output "$work/again" "$project"
grep -q "brought $root up to date" "$work/run-again.err" || fail "the update was not reported"
grep -qx 'dump menuTree node text 视点/南门' "$work/run-again.out" ||
  fail "the menu the first run saved is not the start-up menu of the next"
cmp -s "$work/saved.mnu" "$root/$menu" || fail "the update changed the user's menu"
cmp -s "$work/saved-Config.ini" "$root/bin/Config.ini" || fail "the update changed the user's Config.ini"
for f in bin/libZK3DViewDll.so Data/Examples/Config.ini Data/PublishData/UI/新菜单/新菜单.mnu; do
  cmp -s "$tree/$f" "$root/$f" || fail "the update did not bring $f"
done

# 4. --reset-demo, in script mode: the demo's menu and settings as shipped, the old ones kept.
run reset --reset-demo --offscreen --size 1280x800 \
  --script "$scripts/e2e_editor_startup_again.script" --output "$work/reset" "$project"
grep -q "replaced $root/Data/PublishData/UI/小区导航 " "$work/run-reset.err" ||
  fail "--reset-demo did not say it replaced the menu folder"
grep -q 'dump menuTree node text 视点/南门' "$work/run-reset.out" &&
  fail "--reset-demo left the edited menu in place"
cmp -s "$tree/Data/Examples/UI/小区导航/小区导航.mnu" "$root/$menu" || fail "--reset-demo: not the shipped menu"
# The plug-in adds its own keys to Config.ini as it runs; the line only the new demo's has is there.
grep -q '^; new' "$root/bin/Config.ini" || fail "--reset-demo: not the demo's Config.ini"
kept=$(find "$root/Backup" -path "*/$menu")
[ -n "$kept" ] && cmp -s "$work/saved.mnu" "$kept" || fail "--reset-demo did not keep the user's menu"

# 5. In a build tree the launcher runs in the tree, and --reset-demo puts the tree's demo back.
build="$work/build"
cp -R "$tree" "$build"
touch "$build/CMakeCache.txt"
printf 'edited\n' >>"$build/$menu"
XDG_DATA_HOME="$work/unused" "$build/zkv3d-viewer" --reset-demo --offscreen --version \
  >"$work/run-build.out" 2>"$work/run-build.err" </dev/null || fail "the build tree's run failed"
grep -q "replaced $build/Data/PublishData/UI/小区导航 " "$work/run-build.err" ||
  fail "--reset-demo in a build tree did not replace the tree's menu folder"
cmp -s "$build/Data/Examples/UI/小区导航/小区导航.mnu" "$build/$menu" || fail "the build tree's menu is not back"
[ ! -e "$work/unused" ] || fail "a build tree's run made a host root in XDG_DATA_HOME"

echo "check-package: the unpacked package runs the demo in its own host root ($deb)"
