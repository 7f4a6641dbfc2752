#!/usr/bin/env bash
# End to end in a real terminal: the interactive simrun under tmux, from the system list through
# the set-up screens (a Standard random list of 10 stocks, the entire span) and the account
# screen to the live display's end line and back to the shell, with the terminal left as it was;
# its results are byte for byte those of the batch run of the same test. Then the quick tour.
#   e2e_simrun.sh SIMRUN DATALOAD RULEBILD SAMPLE_DIR TMUX_HARNESS
set -euo pipefail
simrun="$1" dataload="$2" rulebild="$3" sample="$4"
source "$5"
th_require_tmux || exit 77

work="$(mktemp -d)"
trap 'th_cleanup; rm -rf "$work"' EXIT
fail() { echo "e2e_simrun: $*" >&2; exit 1; }
mkdir "$work/interactive" "$work/batch"
cd "$work/interactive"
"$dataload" import "$sample" --into . >/dev/null
# Buy when the price crosses up through its 10-week average, sell when it crosses down.
keys='1''111132U10{Enter}11{Enter}''211132D10{Enter}11{Enter}'
VANTREL_KEYS="${keys}5E2E crossover{Enter}" "$rulebild" >/dev/null
# EGA colour graphics (mode 9, 640 × 350, 80 × 25), the colour table.
printf '\x09\x00\x40\x00\x10\x00\x01\x00\x7f\x02\x5d\x01\x50\x00\x19\x00' > vtcnfg.ini
printf '\x0b\x00\x01\x00\x0b\x00\x06\x00\x0e\x00\x00\x00\x0e\x00\x06\x00' >> vtcnfg.ini
printf '\x0b\x00\x01\x00\x03\x00\x00\x00\x0b\x00\x00\x00' >> vtcnfg.ini
printf '%25s\x00\x00\x01\x00' '' >> vtcnfg.ini
[ "$(stat -c %s vtcnfg.ini)" = 73 ] || fail "vtcnfg.ini is $(stat -c %s vtcnfg.ini) bytes"
cp ./*.vtd vtcnfg.ini ../batch/

step() {  # wait for a text, then press keys (tmux key names)
  th_wait_for sr "$1" 20
  shift
  for k in "$@"; do
    th_send sr "$k"
    sleep 0.05
  done
}

th_start sr 80 25
th_send sr "cd '$work/interactive' && clear && '$simrun'; echo SIMRUN-ENDED \$?" Enter
step "SELECT SYSTEM TO TEST" Enter
step "SELECT ANY INDUSTRY GROUP RESTRICTIONS..." 1
step "SELECT ALL OR A RANDOM SUBSET OF AVAILABLE STOCKS" 2
step "Enter number of stocks to select" 1 0 Enter
step "tandard set or" S
step "Selecting Stocks..." Enter
step "SELECT METHOD OF CHOOSING TIME FRAME..." 1
step "Set up Account" Enter
step "FINISHED TESTING - Press <Shift-PrSc> to print or <Enter> to continue." Enter
step "Request reports before testing another" x
th_wait_for sr "SIMRUN-ENDED 0" 20
[ "$(th_alternate_screen sr)" = 0 ] || fail "the terminal was left on the alternate screen"
th_capture sr | grep -qF "SELECT SYSTEM TO TEST" && fail "the program's screen was left behind"

[ "$(stat -c %s reptin.vtd)" = 133 ] || fail "reptin.vtd is $(stat -c %s reptin.vtd) bytes"
[ "$(stat -c %s reptin3.vtd)" = 20 ] || fail "reptin3.vtd does not list 10 stocks"
(cd ../batch && "$simrun" --system 1 --random 10 --span --quiet >/dev/null)
for f in reptin.vtd reptin2.vtd reptin3.vtd reptin4.vtd; do
  cmp -s "$f" "../batch/$f" || fail "$f differs from the batch run's"
done

# The quick tour: system 1, two Standard stocks, the whole span, the stored account.
th_send sr "clear && '$simrun' D; echo TOUR-ENDED \$?" Enter
step "You will now test the system (#1 in the list), using actual historical stock" x
step "SELECT ANY INDUSTRY GROUP RESTRICTIONS..." x
step "SELECT ALL OR A RANDOM SUBSET OF AVAILABLE STOCKS" x
step "Selecting Stocks..." x
step "SELECT METHOD OF CHOOSING TIME FRAME..." x
step "These are your trading account parameters, which can be modified." x
step "FINISHED TESTING" Enter
step "Press any key to start Reports." x
th_wait_for sr "TOUR-ENDED 0" 20
[ "$(stat -c %s reptin3.vtd)" = 4 ] || fail "the tour did not test two stocks"
echo "e2e_simrun: 1 passed, 0 failed"
