#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program, the desktop entry that makes it the
# irc:// and ircs:// handler, and the icon land where desktops look for them.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/norvu-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/norvuirc" ] || fail "bin/norvuirc missing or not executable"
entry=$prefix/share/applications/norvuirc.desktop
[ -f "$entry" ] || fail "share/applications/norvuirc.desktop missing"
icon=$prefix/share/icons/hicolor/scalable/apps/norvuirc.svg
[ -f "$icon" ] || fail "the scalable icon is missing"
grep -q '<svg' "$icon" || fail "the icon is no SVG"

for line in 'Exec=norvuirc %u' 'Icon=norvuirc' 'Terminal=false' \
  'Categories=Network;IRCClient;Chat;' 'MimeType=x-scheme-handler/irc;x-scheme-handler/ircs;'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks: $line"
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
else
  echo "desktop-file-validate is not installed: the entry's form is not checked"
fi

# The handler registered for a user whose settings live in the scratch folder.
config=$prefix/config
mkdir -p "$config"
XDG_CONFIG_HOME=$config XDG_DATA_HOME=$prefix/share XDG_DATA_DIRS=$prefix/share \
  "$(dirname "$0")/../../scripts/register-handler" "$prefix" >/dev/null ||
  fail "scripts/register-handler failed"
for scheme in irc ircs; do
  grep -q "^x-scheme-handler/$scheme=norvuirc.desktop" "$config/mimeapps.list" ||
    fail "$scheme:// is not handed to norvuirc.desktop in mimeapps.list"
done

# The installed program runs from its new place.
QT_QPA_PLATFORM=offscreen "$prefix/bin/norvuirc" --help | grep -q '^usage: norvuirc' ||
  fail "the installed program does not print its usage"
echo "installed and checked under $prefix"
