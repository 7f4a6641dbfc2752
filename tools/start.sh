#!/usr/bin/env bash
# Sets up, builds the release programs, builds a bundled database and starts the suite on it.
#
#   tools/start.sh            the classic database (1985-1999)
#   tools/start.sh modern     the modern database (1999-2021)
#
# The database is built by dataload from sample/NAME into run/NAME (ignored by git) when it is
# missing or older than its sample folder; two example trading systems are built there the
# first time, and a colour configuration is prepared when there is none. Then vtstart starts
# the suite in that directory: the start-up picture, then the main menu.
#
# VANTREL_BUILD_DIR=DIR uses the programs already built in DIR as they are (no set-up, no
# build), as the end-to-end tests do with the test build.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
name="${1:-classic}"
case "$name" in
  classic|modern) ;;
  *) echo "usage: tools/start.sh [classic|modern]" >&2; exit 2 ;;
esac
sample="sample/$name"
run="run/$name"
if [ ! -f "$sample/stocks.csv" ]; then
  echo "start: $sample is missing (regenerate it with tools/make_samples.py)" >&2
  exit 1
fi

if [ -n "${VANTREL_BUILD_DIR:-}" ]; then
  bin="$(cd "$VANTREL_BUILD_DIR" && pwd)"
else
  bin="$repo/build/release"
  tools/setup.sh
  cmake --preset release >/dev/null
  cmake --build --preset release
fi

program() { find "$bin" -type f -name "$1" -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1; }
for p in dataload rulebild simrun reportgn vtstart vtmenu vtcolour; do
  found="$(program "$p")"
  if [ -n "$found" ]; then
    # The programs find one another on the PATH, as they did in one directory.
    PATH="$(dirname "$found"):$PATH"
  else
    echo "start: $p was not built in $bin" >&2
    case "$p" in simrun|reportgn) ;; *) exit 1 ;; esac
  fi
done
export PATH

# Rebuild when a file of the sample is newer than the database (or the database is missing).
stamp="$run/stklst.vtd"
if [ ! -f "$stamp" ] || [ -n "$(find "$sample" -newer "$stamp" -print -quit)" ]; then
  echo "start: building the $name database in $run"
  mkdir -p "$run"
  dataload import "$sample" --into "$run"
fi
cd "$run"

# Two example systems, built by rulebild itself from keystrokes (on the headless console) the
# first time, so that there is something to test and to look at.
if [ ! -s sys1db.vtd ]; then
  echo "start: building two example trading systems with rulebild"
  today="$(date +%Y-%m-%d)"
  # Buy: price crosses up through its 10-week average. Sell: crosses down through it; or 26 weeks.
  keys='1''111132U10{Enter}11{Enter}''211132D10{Enter}11{Enter}''26426{Enter}11{Enter}'
  VANTREL_DATE="$today" VANTREL_KEYS="${keys}5Moving average crossover, 26-week limit{Enter}" \
    rulebild >/dev/null
  # Buy: a new 52-week high. Sell: an 8% stop loss; or 26 weeks.
  keys='1''11121H52{Enter}11{Enter}''26128{Enter}11{Enter}''26426{Enter}11{Enter}'
  VANTREL_DATE="$today" VANTREL_KEYS="${keys}5New 52-week high, 8% stop loss{Enter}" \
    rulebild >/dev/null
fi

# The terminals the suite runs in show colour: a new run folder starts in the colour set-up
# (elsewhere a missing vtcnfg.ini still gets the monochrome default).
vtcolour .

exec vtstart
