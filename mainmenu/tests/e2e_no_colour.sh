#!/usr/bin/env bash
# In a real terminal under tmux: on a terminal without colours (TERM=vt100, or NO_COLOR set) the
# main menu and a selection list send no colour codes, and their highlight is reverse video.
#   e2e_no_colour.sh BUILD_DIR TMUX_HARNESS SAMPLE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source "$2"
sample="$3"
th_require_tmux || exit 77

dir="$(mktemp -d)"
trap 'th_cleanup; rm -rf "$dir"' EXIT
fail() { echo "e2e_no_colour: $*" >&2; th_capture_colours vt | cat -v >&2 || true; exit 1; }
program() { find "$build" -type f -name "$1" -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1; }
vtmenu="$(program vtmenu)"
dataload="$(program dataload)"
[ -n "$vtmenu" ] && [ -n "$dataload" ] || fail "vtmenu or dataload was not built in $build"
"$dataload" import "$sample" --into "$dir" >/dev/null 2>&1 || fail "the sample did not import"
# The colour set-up (SET UP / Change Display / 1) Color), whose screens are all colours: the
# monochrome set-up is sent as attributes to every terminal.
(cd "$dir" && VANTREL_KEYS='{Left}{Left}{Down}{Down}{Down}{Enter}1{Idle}{Esc}{Esc}' \
  "$vtmenu" >/dev/null 2>&1) || true

# The colour codes tmux writes for a pane's cells (foreground, background, 256 and RGB forms;
# 39 and 49, the terminal's own colours, are none).
colour_codes() { th_capture_colours vt | grep -oE $'\e\\[[0-9;]*m' | grep -E '\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])(;|m)' || true; }
# Whether a row of the screen carries reverse video on the text given.
reversed() { th_capture_colours vt | sed -n "${1}p" | grep -qE $'\e\\[([0-9;]*;)?7(;[0-9;]*)?m'"$2"; }

# Whether an entry of a list (a ticker) is in reverse video.
reversed_entry() { th_capture_colours vt | grep -qE $'\e\\[([0-9;]*;)?7(;[0-9;]*)?m[A-Z]{1,5} '; }

for environment in "TERM=vt100" "TERM=xterm-256color NO_COLOR=1"; do
  th_start vt 80 25 env $environment bash -c "cd '$dir' && '$vtmenu'; sleep 60"
  th_wait_for vt "M a i n   M e n u" 20 || fail "$environment: no main menu"
  # A new user's bar opens on the tour's item; the highlight of the bar is on SYSTEM.
  th_wait_until 5 reversed 2 "SYSTEM" || fail "$environment: the highlighted menu is not in reverse video"
  [ -z "$(colour_codes)" ] || fail "$environment: colour codes were sent: $(colour_codes | head -3 | cat -v)"
  # DATABASE / View Individual Stock Data opens the stock selection list.
  th_send vt Left Down Enter
  th_wait_for vt "Stock Selection Menu" 10 || fail "$environment: no stock selection list"
  th_wait_until 5 reversed_entry ||
    fail "$environment: no entry of the list is in reverse video"
  [ -z "$(colour_codes)" ] || fail "$environment: colour codes were sent in the list: $(colour_codes | head -3 | cat -v)"
  th_kill vt
done
# The same set-up on a terminal with colours gets them.
th_start vt 80 25 env TERM=xterm-256color bash -c "cd '$dir' && '$vtmenu'; sleep 60"
th_wait_for vt "M a i n   M e n u" 20 || fail "no main menu"
has_colours() { [ -n "$(colour_codes)" ]; }
th_wait_until 5 has_colours || fail "the colour set-up sent no colours"
th_kill vt
echo "e2e_no_colour: main menu and stock list without colour codes, highlights in reverse video"
