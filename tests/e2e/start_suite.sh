#!/usr/bin/env bash
# The suite as a new user meets it, in a real terminal under tmux: tools/start.sh on a fresh
# copy of the repository (with the programs of the test build) builds the classic database and
# two example systems, opens the start-up picture and then the main menu on the quick tour; EXIT
# gives the shell its screen back; a second start opens on Create, which starts the builder.
# A terminal smaller than 80 x 25 gets the message asking for a larger one until it is resized.
#   start_suite.sh BUILD_DIR SOURCE_DIR TMUX_HARNESS
set -euo pipefail
build="$(cd "$1" && pwd)" source_dir="$(cd "$2" && pwd)"
source "$3"
th_require_tmux || exit 77

clone="$(mktemp -d)"
trap 'th_cleanup; rm -rf "$clone"' EXIT
mkdir -p "$clone/tools" "$clone/sample"
cp "$source_dir/tools/start.sh" "$source_dir/tools/setup.sh" "$clone/tools/"
ln -s "$source_dir/sample/classic" "$clone/sample/classic"
run="$clone/run/classic"
fail() { echo "start_suite: $*" >&2; th_capture vt >&2 || true; exit 1; }
start="VANTREL_BUILD_DIR='$build' bash '$clone/tools/start.sh'"

th_start vt 80 25
th_wait_for vt '$' 10
th_type vt "clear; echo SHELL-BEFORE-VANTREL"
th_send vt Enter
th_wait_for vt SHELL-BEFORE-VANTREL 10

# First start: the picture, then the main menu on SYSTEM / Demo (Quick Tour).
th_type vt "$start"
th_send vt Enter
th_wait_for vt "Press any key to begin" 60 || fail "no start-up picture"
[ "$(th_alternate_screen vt)" = 1 ] || fail "the suite does not use the alternate screen"
th_capture vt | grep -q "Trading systems, built and tested week by week" || fail "picture text"
th_send vt Space
th_wait_for vt "M a i n   M e n u" 10 || fail "no main menu after the picture"
for f in sys1db.vtd sys2db.vtd vtcnfg.ini; do [ -s "$run/$f" ] || fail "$f was not made"; done
# The colour set-up start.sh prepared: text colour 14 (offset 24), and the quick tour offered.
[ "$(od -An -tu2 -j24 -N2 "$run/vtcnfg.ini" | tr -d ' ')" = 14 ] || fail "not the colour set-up"
[ "$(od -An -tu2 -j71 -N2 "$run/vtcnfg.ini" | tr -d ' ')" = 1 ] || fail "tourOffered not set"
# Enter on the highlighted entry opens the quick tour's introduction; Esc ends the tour.
th_send vt Enter
th_wait_for vt "any other key to begin your tour." 10 || fail "the bar did not open on the tour"
th_send vt Escape
th_wait_for vt "END OF QUICK TOUR" 10 || fail "no end of the tour"
th_send vt Space
th_wait_gone vt "END OF QUICK TOUR" 10
# EXIT (one menu to the right of SYSTEM) gives the shell its screen back.
th_send vt Right
th_wait_for vt "Exit to Dos" 10
th_send vt Enter
th_wait_gone vt "M a i n   M e n u" 10 || fail "EXIT did not end the main menu"
th_wait_for vt SHELL-BEFORE-VANTREL 10 || fail "the shell's screen was not given back"
[ "$(th_alternate_screen vt)" = 0 ] || fail "the alternate screen is still on"

# Second start: the main menu opens on Create, which starts the builder; Esc backs out of it
# and the main menu is drawn again with Test highlighted (Enter there starts the back-tester).
th_type vt "clear; $start"
th_send vt Enter
th_wait_for vt "Press any key to begin" 30 || fail "no start-up picture on the second start"
th_send vt Space
th_wait_for vt "M a i n   M e n u" 10
th_send vt Enter
th_wait_for vt "Choose Method of Creating System" 10 || fail "Create did not start rulebild"
th_send vt Escape
th_wait_for vt "M a i n   M e n u" 10 || fail "no main menu after rulebild"
th_send vt Right
th_wait_for vt "Exit to Dos" 10
th_send vt Enter
th_wait_gone vt "M a i n   M e n u" 10 || fail "EXIT did not end the main menu"
th_kill vt

# Too small a terminal: the message until it is enlarged, then the main menu.
th_start small 70 20 bash -c "cd '$run' && PATH='$(dirname "$(find "$build" -type f -name vtmenu -perm -u+x | head -n 1)")':\$PATH vtmenu; sleep 30"
th_wait_for small "needs a terminal of at least 80" 10 || fail "no message for a small terminal"
"${TH_TMUX[@]}" resize-window -t small -x 80 -y 25
th_wait_for small "M a i n   M e n u" 10 || fail "no main menu after the terminal was enlarged"
echo "start_suite: 1 passed, 0 failed"
