#!/usr/bin/env bash
# End to end in a real terminal: after a batch test of three stocks of the classic sample,
# reportgn under tmux runs its quick tour (once to the end, once ended by F10 at the first
# pause), then a normal run goes through every menu item and prints one page with F4.
#   e2e_reportgn.sh DATALOAD RULEBILD SIMRUN REPORTGN SAMPLE_DIR TMUX_HARNESS
set -euo pipefail
dataload="$1" rulebild="$2" simrun="$3" reportgn="$4" sample="$5"
source "$6"
th_require_tmux || exit 77

work="$(mktemp -d)"
trap 'th_cleanup; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "e2e_reportgn: $*" >&2; exit 1; }

"$dataload" import "$sample" --into . >/dev/null
# Buy when the price crosses up through its 10-week average, sell when it crosses down.
keys='1''111132U10{Enter}11{Enter}''211132D10{Enter}11{Enter}'
VANTREL_KEYS="${keys}5Report crossover{Enter}" "$rulebild" >/dev/null
"$simrun" --system 1 --tickers IBM,GE,KO --quiet
# vtcnfg.ini: the colour table and graphics mode 9 (640 × 350, 80 × 25 text), so that the stock
# chart is drawn (in half blocks under tmux).
printf '\x09\x00\x10\x00\x10\x00\x01\x00\x7f\x02\x5d\x01\x50\x00\x19\x00\x0b\x00\x01\x00' >vtcnfg.ini
printf '\x0b\x00\x06\x00\x0e\x00\x00\x00\x0e\x00\x06\x00\x0b\x00\x01\x00\x03\x00\x00\x00' >>vtcnfg.ini
printf '\x0b\x00\x00\x00%25s\x00\x00\xff\xff' '' >>vtcnfg.ini
[ "$(stat -c %s vtcnfg.ini)" = 73 ] || fail "vtcnfg.ini is $(stat -c %s vtcnfg.ini) bytes"

run() {  # starts reportgn in the session "rg" with the given argument
  th_start rg 80 25 bash -c "cd '$work' && '$reportgn' $1; echo REPORTGN-ENDED \$?; sleep 60"
}
press() {  # waits for a text, then sends tmux keys
  th_wait_for rg "$1" 10
  shift
  th_send rg "$@"
  sleep 0.1
}

# The tour to its end: menu, trade types, two summary pages, menu, stock list, the chart (two
# keys), menu, one page per year 1985 .. 1999.
run D
press "3 example reports will be shown in the tour" Space
press "SELECTION OF TYPE OF TRADE" Space
press "Page  1 of 2" Space
press "Page  2 of 2" Space
press "MAIN REPORT MENU" Space
press "Stock Selection Menu - View Detailed Plot for any Stock" Space
press "ANY KEY FOR NEXT STEP" Space
sleep 0.3
th_send rg Space
press "MAIN REPORT MENU" Space
for year in $(seq 1985 1999); do press "Trades Closed in $year" Space; done
th_wait_for rg "REPORTGN-ENDED 0" 10
th_kill rg

# F10 at the first pause ends the tour at once.
run D
press "3 example reports will be shown in the tour" F10
th_wait_for rg "REPORTGN-ENDED 0" 10
th_kill rg

# A normal run through every menu item.
run ""
press "MAIN REPORT MENU" 1
press "SELECTION OF TYPE OF TRADE" 1
press "OVERALL SUMMARY - ALL STOCKS - ALL TRADES" PageDown
press "Page  2 of 2" Escape
for item in 2 3 4 5; do
  press "SELECTION OF TYPE OF TRADE" "$item"
  press "OVERALL SUMMARY - ALL STOCKS" Escape
done
press "SELECTION OF TYPE OF TRADE" Escape
press "MAIN REPORT MENU" 2
press "FINAL ACCOUNT STATEMENT" F4
press "FINAL ACCOUNT STATEMENT" Escape
press "MAIN REPORT MENU" 3
press "Stock Selection Menu" Enter
press "OPEN DATE  ACTION SHARES PRICE CLOSE DATE" Space
press "Esc= Menu" Escape
press "Stock Selection Menu" Escape
press "MAIN REPORT MENU" 4
press "Industry Group Selection Menu" Enter
press "INDUSTRY GROUP SUMMARY" Escape
press "Industry Group Selection Menu" Escape
press "MAIN REPORT MENU" 5
press "DETAILS TRADE BY TRADE" PageDown
press "DETAILS TRADE BY TRADE" Escape
press "MAIN REPORT MENU" 6
press "Trades Closed in 1985" PageUp
press "Trades Closed in 1999" Escape
press "MAIN REPORT MENU" 7
press "REVIEW SYSTEM RULES/ACCOUNT/STOCKS" 1
press "BUY RULES" Space
press "REVIEW SYSTEM RULES/ACCOUNT/STOCKS" 2
press "ACCOUNT SET UP PARAMETERS IN EFFECT WHEN TESTED" Space
press "REVIEW SYSTEM RULES/ACCOUNT/STOCKS" Escape
press "MAIN REPORT MENU" F1
press "HELP" Space
press "HELP" Space
press "F1=Help" F7
press "SELL RULES" Space
press "MAIN REPORT MENU" F10
th_wait_for rg "REPORTGN-ENDED 0" 10

# F4 printed the statement's first page: a carriage return, the title between underscores, and
# a form feed at the end.
[ -s lpt1.prn ] || fail "nothing was printed"
head -c 1 lpt1.prn | od -An -c | grep -q '\\r' || fail "the printout does not start with CR"
grep -q "FINAL ACCOUNT STATEMENT" lpt1.prn || fail "the statement was not printed"
[ "$(tail -c 1 lpt1.prn | od -An -t x1 | tr -d ' ')" = 0c ] || fail "no form feed at the end"
echo "e2e_reportgn: 1 passed, 0 failed"
