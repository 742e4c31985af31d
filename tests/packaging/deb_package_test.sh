#!/usr/bin/env bash
# The Debian package cpack makes from the build as it is (nothing is rebuilt): its
# dependencies are what scripts/install-deps puts on the machine, without the demo's
# server, and the unpacked program starts.
#   deb_package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/norvu-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >cpack.log 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(find "$scratch/out" -maxdepth 1 -name 'norvuirc_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no norvuirc_*.deb was made"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
[ -n "$depends" ] || fail "the package names no dependencies"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6 libqt6multimedia6; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done
grep -q ngircd <<<"$depends" && fail "Depends names ngircd, which only the demo and tests use"
grep -q xdg-utils <<<"$recommends" || fail "Recommends lacks xdg-utils"

# Every dependency is on this machine in a version that satisfies it, and install-deps is
# what put it there: it is one of the script's packages or one of theirs.
wanted=$(sed -n '/^packages=(/,/^)/p' "$source/scripts/install-deps" | tr -d '()"' |
  sed 's/packages=//; s/\$@//' | tr -s ' \n' ' ')
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances $wanted 2>/dev/null | grep -v '^ ' | sort -u)
IFS=',' read -ra items <<<"$depends"
for item in "${items[@]}"; do
  item=$(sed 's/^ *//; s/ *$//' <<<"$item")
  satisfied=0
  IFS='|' read -ra choices <<<"$item"
  for choice in "${choices[@]}"; do
    name=$(awk '{print $1}' <<<"$choice")
    relation=$(sed -n 's/.*(\(.*\)).*/\1/p' <<<"$choice")
    installed=$(dpkg-query -W -f='${Status} ${Version}' "$name" 2>/dev/null |
      sed -n 's/^install ok installed //p')
    [ -n "$installed" ] || continue
    if [ -n "$relation" ]; then
      read -r op version <<<"$relation"
      dpkg --compare-versions "$installed" "$op" "$version" || continue
    fi
    grep -qxF "$name" <<<"$closure" || fail "$name is installed, but not by scripts/install-deps"
    satisfied=1
    break
  done
  [ "$satisfied" -eq 1 ] || fail "dependency not satisfied here: $item"
done

dpkg-deb -x "$deb" "$scratch/root"
program=$scratch/root/usr/bin/norvuirc
[ -x "$program" ] || fail "usr/bin/norvuirc missing from the package"
[ -f "$scratch/root/usr/share/applications/norvuirc.desktop" ] || fail "the desktop entry is missing"
[ -f "$scratch/root/usr/share/icons/hicolor/scalable/apps/norvuirc.svg" ] || fail "the icon is missing"
QT_QPA_PLATFORM=offscreen "$program" --help >"$scratch/help.txt" || fail "the unpacked program failed --help"
grep -q '^usage: norvuirc' "$scratch/help.txt" || fail "the unpacked program printed no usage"
# Its Qt libraries load: the instance check starts Qt's core and ends with 1 (nothing runs).
set +e
QT_QPA_PLATFORM=offscreen "$program" --home "$scratch/home" --running
status=$?
set -e
[ "$status" -eq 1 ] || fail "the unpacked program's --running ended with $status"
echo "package $(basename "$deb") checked"
