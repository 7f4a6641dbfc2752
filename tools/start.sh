#!/usr/bin/env bash
# Sets up, builds the release programs, builds a bundled database and starts the suite on it.
#
#   tools/start.sh            the classic database (1985-1999)
#   tools/start.sh modern     the modern database (1999-2021)
#
# The database is built by dataload from sample/NAME into run/NAME (ignored by git) when it is
# missing or older than its sample folder, and the suite runs in that directory.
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
bin="$repo/build/release"
if [ ! -f "$sample/stocks.csv" ]; then
  echo "start: $sample is missing (regenerate it with tools/make_samples.py)" >&2
  exit 1
fi

tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release

dataload="$(find "$bin" -type f -name dataload -perm -u+x | head -n 1)"
if [ -z "$dataload" ]; then
  echo "start: dataload was not built" >&2
  exit 1
fi

# Rebuild when a file of the sample is newer than the database (or the database is missing).
stamp="$run/stklst.vtd"
if [ ! -f "$stamp" ] || [ -n "$(find "$sample" -newer "$stamp" -print -quit)" ]; then
  echo "start: building the $name database in $run"
  mkdir -p "$run"
  "$dataload" import "$sample" --into "$run"
fi

program() { find "$bin" -type f -name "$1" -perm -u+x | head -n 1; }
cd "$run"
vtstart="$(program vtstart)"
if [ -n "$vtstart" ]; then
  # The programs find one another on the PATH, as they did in one directory.
  export PATH="$(dirname "$vtstart"):$(dirname "$dataload"):$PATH"
  for p in vtmenu rulebild simrun reportgn; do
    found="$(program "$p")"
    [ -n "$found" ] && export PATH="$(dirname "$found"):$PATH"
  done
  exec "$vtstart"
fi

# Two example systems, built by rulebild itself from keystrokes (on the headless console) the
# first time, so that there is something to test and to look at.
rulebild="$(program rulebild)"
if [ -n "$rulebild" ] && [ ! -s sys1db.vtd ]; then
  echo "start: building two example trading systems with rulebild"
  # Buy: price crosses up through its 10-week average. Sell: crosses down through it; or 26 weeks.
  keys='1''111132U10{Enter}11{Enter}''211132D10{Enter}11{Enter}''26426{Enter}11{Enter}'
  VANTREL_DATE="$(date +%Y-%m-%d)" VANTREL_KEYS="${keys}5Moving average crossover, 26-week limit{Enter}" "$rulebild" >/dev/null
  # Buy: a new 52-week high. Sell: an 8% stop loss; or 26 weeks.
  keys='1''11121H52{Enter}11{Enter}''26128{Enter}11{Enter}''26426{Enter}11{Enter}'
  VANTREL_DATE="$(date +%Y-%m-%d)" VANTREL_KEYS="${keys}5New 52-week high, 8% stop loss{Enter}" "$rulebild" >/dev/null
fi

# Until the main menu exists: show the database, back-test system 1 in batch, then open the
# system builder on the stored systems.
"$dataload" check
simrun="$(program simrun)"
if [ -n "$simrun" ]; then
  "$simrun" --system 1 || echo "start: simrun --system 1 ended with status $?"
fi
if [ -n "$rulebild" ] && [ -t 0 ] && [ -t 1 ]; then
  echo "start: opening rulebild on the stored systems (Esc leaves)"
  sleep 2
  exec "$rulebild" M
fi
echo "start: the database and example systems are ready in $run"
