#!/usr/bin/env bash
# In a real terminal under tmux: the main menu started in a folder that cannot be written (a
# read-only mount, so that it holds for root too) starts, says that its settings cannot be
# saved there and why, and after a key shows the menu. Skipped where a private mount cannot be
# made.
#   e2e_read_only.sh BUILD_DIR TMUX_HARNESS
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$2"
th_require_tmux || exit 77
unshare -rm true 2>/dev/null || { echo "e2e_read_only: no private mounts here"; exit 77; }

dir="$(mktemp -d)"
trap 'th_cleanup; rm -rf "$dir"' EXIT
fail() { echo "e2e_read_only: $*" >&2; th_capture vt >&2 || true; exit 1; }
vtmenu="$(find "$build" -type f -name vtmenu -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1)"
[ -n "$vtmenu" ] || fail "vtmenu was not built in $build"
# A folder as a fresh copy of the suite leaves it: no settings yet, one saved system.
head -c 68 /dev/zero >"$dir/sys1db.vtd"
: >"$dir/sys2db.vtd"
listing() { (cd "$dir" && find . -printf '%p %s %m\n' | sort && find . -type f -exec md5sum {} + | sort); }
before="$(listing)"

th_start vt 80 25 unshare -rm bash -c \
  "mount --bind -o ro '$dir' '$dir' && cd '$dir' && '$vtmenu'; echo VTMENU-ENDED; sleep 60"
th_wait_for vt "Settings cannot be saved in this folder: vtacct.ini.part" 20 ||
  fail "no word that the settings cannot be saved"
th_wait_for vt "Read-only file system" 5 || fail "the reason is not said"
th_wait_for vt "Hit any key to continue" 5 || fail "no key awaited under the message"
th_send vt Space
th_wait_for vt "M a i n   M e n u" 10 || fail "no main menu after the key"
th_wait_gone vt "Settings cannot be saved" 5 || fail "the message stays over the menu"
th_capture vt | grep -qF VTMENU-ENDED && fail "vtmenu ended"
[ "$(listing)" = "$before" ] || fail "the folder changed"
echo "e2e_read_only: passed"
