#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang) and runs each for a few seconds from
# its seed corpus (fuzz/corpus/TARGET, when there is one), all at once: about 20 seconds on two
# cores. The corpus in the tree is only read; what a run finds goes to a temporary directory.
# Exits non-zero when a target finds a crash, a leak or a failed check, which it prints.
#   tools/fuzz_ci.sh [SECONDS_PER_TARGET]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-6}
targets=(record_decoders_fuzz csv_reader_fuzz fuzz_platform_input results_set_fuzz
         sweep_file_fuzz settings_files_fuzz)
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz --target "${targets[@]}" >/dev/null || {
  echo "fuzz_ci: the fuzz targets do not build"; exit 1; }
work="$(mktemp -d)"
# The targets' own files go to memory where there is some (see fuzz/fuzz_files.h).
files="$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)"
trap 'rm -rf "$work" "$files"' EXIT
export TMPDIR="$files"
pids=()
for t in "${targets[@]}"; do
  binary="$(find build/fuzz -type f -name "$t" -perm -u+x | head -1)"
  [ -n "$binary" ] || { echo "fuzz_ci: $t was not built"; exit 1; }
  mkdir -p "$work/$t"
  seeds="fuzz/corpus/${t%_fuzz}"
  [ -d "$seeds" ] || seeds=""
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/$t/" "$work/$t" $seeds > "$work/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz_ci: ${targets[$i]} found a fault:"
    grep -E -A20 "ERROR|abort|deadly signal|Failure|a refusal" "$work/${targets[$i]}.log" | head -40
    failed=1
  else
    echo "fuzz_ci: ${targets[$i]}: $(grep -E '^#[0-9]+.*DONE' "$work/${targets[$i]}.log" | tail -1)"
  fi
done
exit $failed
