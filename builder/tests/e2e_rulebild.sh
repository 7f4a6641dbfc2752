#!/usr/bin/env bash
# End to end in a real terminal: rulebild under tmux builds a two-rule system from scratch
# with keystrokes (a Buy crossover of the S&P 500 39-week average, a Sell time limit of 12
# weeks), saves it as "E2E system", and the system files are checked field by field.
#   e2e_rulebild.sh RULEBILD_BINARY TMUX_HARNESS
set -euo pipefail
binary="$1"
source "$2"
th_require_tmux || exit 77

work="$(mktemp -d)"
trap 'th_cleanup; rm -rf "$work"' EXIT
cd "$work"

th_start rb 80 25 bash -c "cd '$work' && '$binary'; echo RULEBILD-ENDED \$?; sleep 60"
step() {  # wait for a text, then type keys
  th_wait_for rb "$1" 10
  shift
  for k in "$@"; do
    case "$k" in
      Enter) th_send rb Enter ;;
      *) th_type rb "$k" ;;
    esac
    sleep 0.05
  done
}

step "Choose Method of Creating System" 1
# Buy rule: Price, Stock vs. Broad Market, S&P 500, Trend, Moving Average, Crossover.
step "Choose Type of Rule To Add" 1
step "SELECT DATA ITEM TO USE AS BASIS FOR RULE" 1
step "SELECT GROUP OF STOCKS" 2
step "BROAD MARKET INDICATOR SELECTION" 2
step "Select general type of pattern" 1
step "Select trend detection method" 3
step "Select type of Moving Average" 2
step "thru its moving average?" D
step "Enter Length of Moving Avg in weeks" 39 Enter
step "LAGGING OF RULE" 1
step "SUPER/NORMAL STATUS" 1
step "Hit Enter to Accept or F10 to redo" Enter
# Sell rule: Exit Rule..., Time Limit, 12 weeks.
step "Choose Type of Rule To Add" 2
step "SELECT DATA ITEM TO USE AS BASIS FOR RULE" 6
step "BASE EXIT RULE ON" 4
step "Enter maximum number of weeks to hold position" 12 Enter
step "LAGGING OF RULE" 1
step "SUPER/NORMAL STATUS" 1
step "Hit Enter to Accept or F10 to redo" Enter
step "Choose Type of Rule To Add" 5
step "Enter New Title for System (40 Char. Max)" "E2E system" Enter
th_wait_for rb "RULEBILD-ENDED 0" 10

fail() { echo "e2e_rulebild: $*" >&2; exit 1; }
[ "$(stat -c %s sys1db.vtd)" = 68 ] || fail "sys1db.vtd is $(stat -c %s sys1db.vtd) bytes"
[ "$(stat -c %s sys2db.vtd)" = 392 ] || fail "sys2db.vtd is $(stat -c %s sys2db.vtd) bytes"
[ ! -e sys2db.tmp ] || fail "sys2db.tmp left behind"
title="$(head -c 40 sys1db.vtd)"
[ "$title" = "E2E system                              " ] || fail "title \"$title\""
# Rule counts (Buy 1, Sell 1, Sell Short 0, Cover Short 0) and averageCount 1.
counts="$(od -An -t d2 -j 40 -N 8 sys1db.vtd | tr -s ' ')"
[ "$counts" = " 1 1 0 0" ] || fail "rule counts$counts"
[ "$(od -An -t d2 -j 64 -N 2 sys1db.vtd | tr -d ' ')" = 1 ] || fail "averageCount"
text1="$(head -c 160 sys2db.vtd | sed 's/ *$//')"
[ "$text1" = "Current PRICE of STOCK/SP500 crosses DOWN thru its 39 week moving avg" ] ||
  fail "rule 1 text \"$text1\""
# kind, isSuper, length of rule 1; sense, object, variable; averageSlot.
[ "$(od -An -t d2 -j 160 -N 6 sys2db.vtd | tr -s ' ')" = " 72 0 39" ] || fail "rule 1 kind"
[ "$(od -An -t d2 -j 172 -N 8 sys2db.vtd | tr -s ' ')" = " 2 10 4 1" ] || fail "rule 1 fields"
text2="$(tail -c 196 sys2db.vtd | head -c 160 | sed 's/ *$//')"
[ "$text2" = "SELL if position remains open for 12 weeks." ] || fail "rule 2 text \"$text2\""
[ "$(od -An -t d2 -j $((196 + 160)) -N 2 sys2db.vtd | tr -d ' ')" = 44 ] || fail "rule 2 kind"
[ "$(od -An -t f4 -j $((196 + 168)) -N 4 sys2db.vtd | tr -d ' ')" = 12 ] || fail "rule 2 value"
echo "e2e_rulebild: 1 passed, 0 failed"
