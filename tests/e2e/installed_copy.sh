#!/usr/bin/env bash
# An installed copy (cmake --install) starts in colour as the README says: vtcolour is installed
# beside vtstart, and in a new run folder it writes the colour set-up that vtstart keeps.
#   installed_copy.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_copy: $*" >&2; exit 1; }

# Under DESTDIR: every path the install rules name (an absolute one too) lands in the folder.
DESTDIR="$work/staged" cmake --install "$build" --prefix "/opt/vantrel with blank" >/dev/null
bin="$work/staged/opt/vantrel with blank/bin"
for p in vtstart vtmenu rulebild simrun reportgn dataload vtcolour; do
  [ -x "$bin/$p" ] || fail "$p is not installed"
done
mkdir "$work/run"
cd "$work/run"
"$bin/vtcolour" .
[ "$(stat -c %s vtcnfg.ini)" = 73 ] || fail "vtcnfg.ini holds $(stat -c %s vtcnfg.ini) bytes"
# textFg (bytes 24..25): 14 in the colour table, 7 in the monochrome one.
text_fg="$(od -A n -t d2 -j 24 -N 2 vtcnfg.ini | tr -d ' ')"
[ "$text_fg" = 14 ] || fail "vtcolour wrote textFg $text_fg, not the colour table's 14"
echo "installed_copy: 1 passed, 0 failed"
