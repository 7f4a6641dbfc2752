#!/usr/bin/env bash
# Times `dataload import` of a large folder and reports its peak memory: 3,000 stocks × 1,500
# weeks of weekly rows (about 190 MB of CSV), written once by make_import_folder.py.
#   tools/dataload/bench/bench_import.sh [DATALOAD] [FOLDER]
# DATALOAD defaults to build/release/tools/dataload/dataload; FOLDER (default a folder under
# /tmp, kept between runs) is generated when it does not exist. Needs hyperfine and GNU time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dataload="$(realpath "${1:-build/release/tools/dataload/dataload}")"
folder="${2:-${TMPDIR:-/tmp}/vantrel_import_3000x1500}"
[ -d "$folder" ] || python3 "$here/make_import_folder.py" "$folder"
into="$(mktemp -d)"
trap 'rm -rf "$into"' EXIT
hyperfine --warmup 1 --runs "${RUNS:-10}" --export-json "${JSON:-/dev/null}" \
  --prepare "rm -f '$into'/*.vtd" "'$dataload' import '$folder' --into '$into' > /dev/null"
/usr/bin/time -f "peak resident memory: %M KB, %e s elapsed, %U s user, %S s system" \
  "$dataload" import "$folder" --into "$into" > /dev/null
(cd "$into" && md5sum ./*.vtd)
