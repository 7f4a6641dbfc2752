#!/usr/bin/env bash
# Helpers for end-to-end tests in a real terminal: a detached tmux session of a given size on a
# private tmux server, keys sent to it, its screen captured (with colours when asked), waiting
# for a text with a timeout. Source this file, then:
#
#   th_require_tmux || exit 77                     # 77: the test is skipped (no tmux)
#   th_start NAME 80 25 [command ...]              # a shell when no command is given
#   th_send NAME F1 Up Escape                      # tmux key names
#   th_type NAME 'literal text'                    # typed as is (UTF-8)
#   th_wait_for NAME 'text' [seconds]              # 0 once the text is on the screen
#   th_wait_gone NAME 'text' [seconds]             # 0 once the text has left the screen
#   th_wait_row NAME ROW 'text' [seconds]          # 0 once row ROW (from 1) shows the text
#   th_wait_until SECONDS command ...              # 0 once the command succeeds
#   th_row NAME ROW                                # row ROW of the screen as text
#   th_capture NAME                                # the screen as text
#   th_capture_colours NAME                        # the screen with SGR colour sequences
#   th_alternate_screen NAME                       # 1 while the alternate screen is on
#   th_kill NAME
#
# The server socket is private to this shell (TH_SOCKET), so the user's tmux is never touched;
# th_cleanup (run at exit) ends the server.

# Screens hold UTF-8 (box characters, arrows): tmux and the tests' own grep and sed must read
# them as characters whatever locale the caller had (CI may have none).
export LC_ALL=C.UTF-8
export TERM="${TERM:-xterm-256color}"
[ "$TERM" = dumb ] && export TERM=xterm-256color

TH_SOCKET="${TH_SOCKET:-vt_e2e_$$}"
TH_TMUX=(tmux -L "$TH_SOCKET" -f /dev/null)

th_require_tmux() { command -v tmux >/dev/null 2>&1; }

# A tmux server ends when its last session does, but it takes a moment to go: a client that
# reaches it meanwhile fails with "server exited unexpectedly". So a keeper session holds the
# server from the first th_start until this shell has ended (even when it is killed), and a test
# may end a session and start the next one at once.
th_keep_server() {
  "${TH_TMUX[@]}" has-session -t =th-keeper 2>/dev/null && return 0
  "${TH_TMUX[@]}" new-session -d -s th-keeper "while kill -0 $$ 2>/dev/null; do sleep 1; done"
}

th_start() {
  local name="$1" columns="$2" rows="$3"
  shift 3
  local command=("$@")
  if [ ${#command[@]} -eq 0 ]; then
    command=(env -u COLORTERM PS1='$ ' bash --norc --noprofile -i)
  fi
  th_keep_server
  "${TH_TMUX[@]}" new-session -d -s "$name" -x "$columns" -y "$rows" "${command[@]}"
  "${TH_TMUX[@]}" set-option -t "$name" -g escape-time 0 >/dev/null 2>&1 || true
}

th_send() {
  local name="$1"
  shift
  "${TH_TMUX[@]}" send-keys -t "$name" "$@"
}

th_type() { "${TH_TMUX[@]}" send-keys -t "$1" -l "$2"; }

th_capture() { "${TH_TMUX[@]}" capture-pane -p -t "$1"; }

th_capture_colours() { "${TH_TMUX[@]}" capture-pane -p -e -t "$1"; }

th_alternate_screen() { "${TH_TMUX[@]}" display-message -p -t "$1" '#{alternate_on}'; }

th_wait_for() {
  local name="$1" text="$2" seconds="${3:-10}"
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -le $deadline ]; do
    th_capture "$name" 2>/dev/null | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  echo "th_wait_for: \"$text\" did not appear within ${seconds}s; the screen:" >&2
  th_capture "$name" >&2 || true
  return 1
}

th_wait_gone() {
  local name="$1" text="$2" seconds="${3:-10}"
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -le $deadline ]; do
    th_capture "$name" 2>/dev/null | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  echo "th_wait_gone: \"$text\" still on the screen after ${seconds}s" >&2
  return 1
}

# tmux shows the bytes of a frame as they arrive, so a screen captured as soon as one text of a
# frame is on it may still lack the rest of that frame: a check of anything else on the screen
# waits for it too (th_wait_row, th_wait_until) instead of reading a single capture.
th_wait_until() {
  local seconds="$1"
  shift
  local deadline=$((SECONDS + seconds))
  while [ $SECONDS -le $deadline ]; do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

th_row() { th_capture "$1" | sed -n "${2}p"; }

th_row_shows() { th_row "$1" "$2" 2>/dev/null | grep -qF -- "$3"; }

th_wait_row() { th_wait_until "${4:-10}" th_row_shows "$1" "$2" "$3"; }

th_kill() { "${TH_TMUX[@]}" kill-session -t "$1" 2>/dev/null || true; }

th_cleanup() { "${TH_TMUX[@]}" kill-server 2>/dev/null || true; }
trap th_cleanup EXIT
