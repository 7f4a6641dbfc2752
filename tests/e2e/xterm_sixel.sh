#!/usr/bin/env bash
# In a real terminal with sixel: xterm emulating a VT340 under a virtual X server shows vtstart's
# start-up picture; a screenshot of the window holds the picture that F12 saved, pixel for pixel
# at the sixel's scale.
#   xterm_sixel.sh VTSTART_DIR
set -euo pipefail
program_dir="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in Xvfb xterm xwd xdotool python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "xterm_sixel: no $tool" >&2; exit 77; }
done

dir="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "xterm_sixel: $*" >&2; exit 1; }

# A display of our own: the server picks a free number and says which (other tests and other
# users may start servers at the same time).
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 100); do
  display="$(tr -dc '0-9' <"$dir/display" 2>/dev/null || true)"
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || fail "the virtual X server did not start"
export DISPLAY=":$display"

# vtstart on a new folder: it asks the terminal, finds sixel and shows the start-up picture.
cd "$dir"
xterm -ti vt340 -geometry 80x25+0+0 -fn fixed -bw 0 -b 0 -xrm 'XTerm*allowSendEvents: true' \
  -e env PATH="$program_dir:$PATH" TERM=xterm vtstart >"$dir/xterm.log" 2>&1 &
pids+=($!)
window=""
# Up to a minute: on a loaded machine xterm takes seconds to map its window.
for _ in $(seq 600); do
  window="$(xdotool search --class xterm 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no xterm window"
sleep 3  # the questions at start, the picture drawn
# F12 saves the picture once the start-up picture is up (on a busy machine that takes longer:
# until then F12 prints the text screen, and it is pressed again).
for _ in $(seq 6); do
  xdotool key --window "$window" F12 2>/dev/null
  for _ in $(seq 30); do [ -s "$dir/vtscr001.png" ] && break; sleep 0.1; done
  [ -s "$dir/vtscr001.png" ] && break
done
[ -s "$dir/vtscr001.png" ] || fail "F12 saved no picture"
# The message saying where the picture went goes again after a while (longer on a busy
# machine): the screen is looked at until it shows the picture alone, for up to 20 s.
sleep 2.5
for attempt in $(seq 8); do
  xwd -root -silent >"$dir/screen.xwd"
  if python3 "$here/compare_screenshot.py" "$dir/screen.xwd" "$dir/vtscr001.png"; then exit 0; fi
  [ "$attempt" -lt 8 ] && sleep 2
done
fail "the screen never showed the saved picture"
