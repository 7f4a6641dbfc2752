#!/usr/bin/env bash
# vtdemo in a real terminal under tmux: the zones drawn with their characters and colours, the
# menu answering the arrows, F1 showing help, Esc leaving, and the terminal given back.
set -uo pipefail
vtdemo="$(realpath "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../tests/e2e/tmux_harness.sh"
th_require_tmux || { echo "tmux not installed: skipped"; exit 77; }

fail() { echo "FAIL: $*" >&2; th_capture s >&2 || true; exit 1; }
# The captured line of the screen that holds a text.
line_with() { grep -F -- "$2" <<<"$1" | head -1; }
# The colours (ANSI foreground and background codes) in which a text of the coloured capture
# starts: the SGR sequences before it on its line, applied in order (tmux writes only what
# changes).
colours_at() {
  local line prefix fg=39 bg=49 params p
  line="$(line_with "$1" "$2")"
  prefix="${line%%"$2"*}"
  while read -r params; do
    IFS=';' read -ra parts <<<"$params"
    [ ${#parts[@]} -eq 0 ] && parts=(0)
    for p in "${parts[@]}"; do
      case "$p" in
        0) fg=39; bg=49 ;;
        3[0-7]|9[0-7]|39) fg=$p ;;
        4[0-7]|10[0-7]|49) bg=$p ;;
      esac
    done
  done < <(grep -oE $'\e\\[[0-9;]*m' <<<"$prefix" | sed -E $'s/^\e\\[//; s/m$//')
  echo "$fg $bg"
}
coloured() { [ "$(colours_at "$1" "$2")" = "$3 $4" ]; }
# Waits up to 5 seconds for a text of the screen to be shown in a colour pair.
wait_coloured() {
  local deadline=$((SECONDS + 5))
  while [ $SECONDS -le $deadline ]; do
    coloured "$(th_capture_colours s)" "$1" "$2" "$3" && return 0
    sleep 0.1
  done
  return 1
}

th_start s 80 25
th_wait_for s '$' 5 || fail "no shell prompt"
th_send s "clear; $vtdemo; echo RC=\$?" Enter
th_wait_for s "VANTREL SCREEN DEMONSTRATION" 10 || fail "vtdemo did not start"
[ "$(th_alternate_screen s)" = "1" ] || fail "alternate screen not on"

# The standard screen: title line of ─ with the title, header lines, items, the row-24 hint.
# (Each check waits: the rest of the frame may still be on its way when the title shows.)
th_wait_row s 1 "────────────── VANTREL SCREEN DEMONSTRATION ──────────────" 5 ||
  fail "title line is not a line of ─ with the title: $(th_row s 1)"
th_wait_row s 3 "SCREEN LIBRARY DEMONSTRATION" 5 || fail "header row 3"
th_wait_row s 7 " 1) Zones and message box" 5 || fail "item 1 not on row 7"
th_wait_row s 24 "Type choice or select with ↑↓ - then ENTER" 5 || fail "row 24 hint"
th_wait_row s 25 "F1=Help  │  F7=Review Rules  │  Esc=End" 5 || fail "key line on row 25"

# The same screen from the headless backend: both backends draw the same characters.
work="$(mktemp -d)"
trap 'rm -rf "$work"; th_cleanup' EXIT
(cd "$work" && VANTREL_KEYS='{Esc}' VANTREL_SCREEN="$work/menu.txt" "$vtdemo") ||
  fail "headless vtdemo failed"
headless="$(head -25 "$work/menu.txt" | sed -E 's/\|$//; s/ +$//')"
terminal_shown() { sed -E 's/ +$//' <<<"$(th_capture s)"; }
terminal_as_headless() { [ "$(terminal_shown)" = "$headless" ]; }
th_wait_until 5 terminal_as_headless ||
  fail "terminal and headless screens differ: $(diff <(echo "$headless") <(terminal_shown))"

# Colours of the colour table: title light cyan on blue, highlighted item yellow on brown,
# other items yellow on black.
wait_coloured "VANTREL SCREEN DEMONSTRATION" 96 44 || fail "title not light cyan on blue"
wait_coloured " 1) Zones and message box" 93 43 || fail "item 1 not highlighted"
wait_coloured " 2) Notice and prompts" 93 40 || fail "item 2 not in the text colours"

# Down moves the highlight.
th_send s Down
wait_coloured " 2) Notice and prompts" 93 43 || fail "Down did not highlight item 2"
colours="$(th_capture_colours s)"
coloured "$colours" " 1) Zones and message box" 93 40 || fail "item 1 still highlighted"

# F1: the help window with the section of menu 1; it is longer than the window.
th_send s F1
th_wait_for s "Any Key for More Help - Esc to exit Help" 5 || fail "F1 showed no help"
screen="$(th_capture s)"
grep -qF "───── HELP ─────" <<<"$(sed -n 15p <<<"$screen")" || fail "HELP line not on row 15"
grep -qF "Each item of this menu shows one procedure" <<<"$screen" || fail "help text missing"
th_send s Escape
th_wait_gone s "Any Key for More Help" 5 || fail "Esc did not leave the help"
th_wait_for s " 2) Notice and prompts" 5 || fail "menu not drawn again after help"
wait_coloured " 2) Notice and prompts" 93 43 || fail "the highlight did not stay on item 2"
th_send s Up Up
wait_coloured " 10) A sub-menu" 93 43 || fail "Up from item 1 did not wrap to item 10"

# A screen procedure: the zones and the message box with its box characters.
th_send s 1
th_wait_for s "A three-line message box on rows 19 .. 23" 5 || fail "item 1 did not run"
row_is() { grep -qE -- "$2" <<<"$(th_row s "$1")"; }
th_wait_until 5 row_is 19 "^┌─+┐$" || fail "box top on row 19"
th_wait_until 5 row_is 23 "^└─+┘$" || fail "box bottom on row 23"
th_send s Space
th_wait_for s "Type choice or select with" 5 || fail "no way back to the menu"

# Esc on the first menu ends the program; the terminal is given back.
th_send s Escape
th_wait_for s "RC=0" 5 || fail "vtdemo did not end with status 0 on Esc"
[ "$(th_alternate_screen s)" = "0" ] || fail "alternate screen still on"
th_send s "stty -a | grep -qE '(^| )-echo( |\$)' && echo ECHO=off || echo ECHO=on" Enter
th_wait_for s "ECHO=on" 5 || fail "echo is not on again"
th_kill s
echo "E2E vtdemo: passed"
