#!/usr/bin/env bash
# The interactive simrun in a real terminal, stopped mid-test from outside:
#   e2e_interactive_signals.sh SIMRUN FOLDER TMUX_HARNESS HOW
# HOW is C-c (the key pressed in the terminal), TERM or HUP (sent to the program) or close (the
# window is closed). It sets up a
# test of every stock over the whole span, stops it once the live display runs and, but for
# close, writes the program's exit status to FOLDER/status and says whether the terminal was left
# on the alternate screen (FOLDER/alternate). Exit 77 without tmux.
set -euo pipefail
simrun="$1" folder="$2" how="$4"
source "$3"
th_require_tmux || exit 77
trap 'th_cleanup' EXIT

step() {  # wait for a text, then press keys (tmux key names)
  th_wait_for sr "$1" 30
  shift
  for k in "$@"; do
    th_send sr "$k"
    sleep 0.05
  done
}

rm -f "$folder/status" "$folder/pid"
th_start sr 80 25
th_send sr "cd '$folder' && clear && (echo \$BASHPID > pid; exec '$simrun' 2> simrun-err.txt); echo SIMRUN-ENDED \$? > status" Enter
step "SELECT SYSTEM TO TEST" Enter
step "SELECT ANY INDUSTRY GROUP RESTRICTIONS..." 1
step "SELECT ALL OR A RANDOM SUBSET OF AVAILABLE STOCKS" 1
step "SELECT METHOD OF CHOOSING TIME FRAME..." 1
step "Set up Account" Enter
# Stopped once the weeks go by (not while the stock data is still being retrieved).
th_wait_for sr "Now Testing Date" 30
testing_date() { th_capture sr | grep -o 'Now Testing Date *[0-9A-Z-]*' || true; }
first="$(testing_date)"
deadline=$((SECONDS + 30))
while [ "$(testing_date)" = "$first" ] && [ $SECONDS -le $deadline ]; do sleep 0.05; done
pid="$(cat "$folder/pid")"
if [ "$how" = close ]; then
  th_kill sr
else
  if [ "$how" = C-c ]; then th_send sr C-c; else kill -"$how" "$pid"; fi
  th_wait_until 30 test -s "$folder/status"
  th_alternate_screen sr > "$folder/alternate"
fi
# The program has ended (a closed window leaves no shell to say so).
th_wait_until 30 bash -c "! kill -0 $pid 2>/dev/null"
