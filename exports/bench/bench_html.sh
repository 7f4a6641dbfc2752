#!/usr/bin/env bash
# Times the HTML report in headless Chromium: how long the page of a test takes to load and draw
# (tables and charts), on the results of a large test — a synthetic market of 540 stocks × 780
# weeks and the ten-rule benchmark system with unlimited borrowing (72,606 transactions) — and on
# a test of the classic sample (every stock, the same system).
#   exports/bench/bench_html.sh [BUILD_DIR] [REPORTGN]
# BUILD_DIR (default build/release) gives make_bench_db, simrun, dataload and reportgn; REPORTGN,
# when given, is the reportgn that writes the pages (to compare two versions). RUNS (default 9)
# pages are opened each; the script prints, per page, its size and the medians of
#   drawn-at  the page's own clock when it was drawn (milliseconds from the start of loading,
#             <body data-drawn-at>), and
#   wall      the Chromium process for the page less the process for an empty page.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-build/release}" && pwd)"
reportgn="$(realpath "${2:-$build/reports/reportgn}")"
runs="${RUNS:-9}"
chromium="$(command -v chromium || command -v chromium-browser)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# vtacct.ini: $25,000, target $3,000, commission $30, borrowing UNLIMITED at 7%, cash at 6%.
account() {
  printf '\x00\x50\xc3\x46\x00\x00\x00\x00\x00\x80\x3b\x45\x00\x00\xfa\x46\x00\x00\xf0\x41' >"$1"
  printf 'UNLIMITED      \x01\x00\x29\x5c\x8f\x3d\x8f\xc2\x75\x3d' >>"$1"
}

mkdir -p "$work/large" "$work/classic" "$work/chromium"
(
  cd "$work/large"
  "$build/bench/make_bench_db" . 540 780 1 >/dev/null
  account unlimited.ini
  "$build/simrun/simrun" --system 1 --all --account unlimited.ini --quiet | sed -n 3p
  "$reportgn" --html html
)
(
  cd "$work/classic"
  "$build/tools/dataload/dataload" import "$root/sample/classic" --into . >/dev/null
  cp "$work/large/sys1db.vtd" "$work/large/sys2db.vtd" .
  account unlimited.ini
  "$build/simrun/simrun" --system 1 --all --account unlimited.ini --quiet | sed -n 3p
  "$reportgn" --html html
)
# A page of an earlier reportgn has no clock of its own: it gets the same line.
for page in large classic; do
  grep -q 'drawnAt' "$work/$page/html/index.html" ||
    sed -i 's|document.body.dataset.ready = "1";|&document.body.dataset.drawnAt = String(Math.round(performance.now()));|' \
      "$work/$page/html/index.html"
done
echo '<!DOCTYPE html><html><body>empty</body></html>' >"$work/empty.html"

# One page in a fresh headless Chromium with a profile of its own; prints "WALL DRAWN-AT".
open_page() {
  local start end dom
  start=$(date +%s%N)
  dom=$(env -i PATH=/usr/bin:/bin HOME="$work/chromium" XDG_CONFIG_HOME="$work/chromium/config" \
    XDG_CACHE_HOME="$work/chromium/cache" "$chromium" --headless --disable-gpu --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/chromium/profile" $([ "$(id -u)" = 0 ] && echo --no-sandbox) \
    --dump-dom "file://$1" 2>/dev/null)
  end=$(date +%s%N)
  local drawn
  drawn=$(grep -o 'data-drawn-at="[0-9]*"' <<<"$dom" | grep -o '[0-9]*' || true)
  echo "$(((end - start) / 1000000)) ${drawn:--}"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

base=$(for _ in $(seq "$runs"); do open_page "$work/empty.html"; done | cut -d' ' -f1 | median)
echo "empty page: $base ms"
for page in large classic; do
  file="$work/$page/html/index.html"
  results=$(for _ in $(seq "$runs"); do open_page "$file"; done)
  wall=$(cut -d' ' -f1 <<<"$results" | median)
  drawn=$(cut -d' ' -f2 <<<"$results" | median)
  printf '%-8s %6d KB  drawn-at %s ms  wall %d ms\n' "$page" $(($(stat -c %s "$file") / 1024)) \
    "$drawn" $((wall - base))
done
