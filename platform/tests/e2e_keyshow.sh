#!/usr/bin/env bash
# vtkeyshow in a real terminal under tmux: the frame in colour, decoded keys, and the terminal
# given back afterwards (normal end and Ctrl-C).
set -uo pipefail
keyshow="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tests/e2e/tmux_harness.sh"
th_require_tmux || { echo "tmux not installed: skipped"; exit 77; }

fail() { echo "FAIL: $*" >&2; th_capture s >&2 || true; exit 1; }
check_terminal_given_back() {
  th_send s "stty -a | grep -qE '(^| )-echo( |\$)' && echo ECHO=off || echo ECHO=on" Enter
  th_wait_for s "ECHO=on" 5 || fail "echo is not on again after $1"
  [ "$(th_alternate_screen s)" = "0" ] || fail "alternate screen still on after $1"
}

th_start s 80 25
th_wait_for s '$' 5 || fail "no shell prompt"
th_send s "$keyshow; echo RC=\$?" Enter
th_wait_for s "Press keys; Esc ends." 10 || fail "vtkeyshow did not start"
[ "$(th_alternate_screen s)" = "1" ] || fail "alternate screen not on"

screen="$(th_capture s)"
grep -qF "┌──" <<<"$screen" || fail "box corner ┌ missing"
grep -qF "VANTREL KEY SHOW" <<<"$screen" || fail "title missing"
colours="$(th_capture_colours s)"
grep -qE $'\e\\[96m\e\\[44m|\e\\[96;44m' <<<"$colours" || fail "title not light cyan on blue"

th_send s F1 Up Down Left Right PageDown Home DC BSpace Enter
th_type s 'aé'
th_wait_for s "Key: é (130)" 5 || fail "UTF-8 key not shown"
screen="$(th_capture s)"
for line in "Key: F1 (0;59)" "Key: Up (0;72)" "Key: Down (0;80)" "Key: Left (0;75)" \
            "Key: Right (0;77)" "Key: PgDn (0;81)" "Key: Home (0;71)" "Key: Del (0;83)" \
            "Key: Backspace (8)" "Key: Enter (13)" "Key: a (97)"; do
  grep -qF "$line" <<<"$screen" || fail "\"$line\" not shown"
done

th_send s Escape
th_wait_for s "RC=0" 5 || fail "vtkeyshow did not end with status 0 on Esc"
check_terminal_given_back "the normal end"

# Ctrl-C ends the program and gives the terminal back as well.
# (An interactive shell drops the rest of a command list on Ctrl-C, so the status is asked for
# afterwards.)
th_send s "clear; $keyshow" Enter
th_wait_for s "Press keys; Esc ends." 10 || fail "vtkeyshow did not start again"
th_send s C-c
th_wait_gone s "Press keys; Esc ends." 5 || fail "Ctrl-C did not end vtkeyshow"
th_send s 'echo RC=$?' Enter
th_wait_for s "RC=130" 5 || fail "vtkeyshow did not end by SIGINT"
check_terminal_given_back "Ctrl-C"
th_kill s
echo "E2E keyshow: passed"
