#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, preset "fuzz") and runs each for the
# given time, at most six at once; then prints per target the executions, the
# coverage reached (cov: code edges, ft: features) and the findings.
#
# usage: fuzz/run.sh SECONDS [TARGET...]
#
# Environment:
#   FUZZ_BUILD_DIR  build folder (default: build-fuzz in the repository)
#   FUZZ_JOBS       targets run at once, 1 to 6 (default 6)
#   FUZZ_WORK       working corpora, findings and logs (default: fuzz/findings,
#                   which git ignores); the corpora grow from run to run
#
# The seeds of fuzz/corpus/<target> and the inputs of fuzz/regressions/<target>
# are read, never written. A finding stops its target; the input is kept in
# $FUZZ_WORK/artifacts/<target>/. The exit status is 1 when anything was found.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
  exit 2
fi
shift
all_targets=(storm_file earthinfo_file noaa_file dialogue field_read free_form_read command_line storm_lanes earthinfo_lanes
  noaa_lanes lent_reads)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

build=$(realpath -m "${FUZZ_BUILD_DIR:-$root/build-fuzz}")
work=$(realpath -m "${FUZZ_WORK:-$root/fuzz/findings}")
jobs=${FUZZ_JOBS:-6}
((jobs < 1)) && jobs=1
((jobs > 6)) && jobs=6

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j4 --target "${targets[@]/%/_fuzzer}" >/dev/null

run_target() {
  local target=$1
  local corpus=$work/corpus/$target artifacts=$work/artifacts/$target
  mkdir -p "$corpus" "$artifacts" "$work/logs"
  touch "$work/logs/$target.log.start"
  local inputs=("$corpus" "$root/fuzz/corpus/$target")
  [ -d "$root/fuzz/regressions/$target" ] && inputs+=("$root/fuzz/regressions/$target")
  # The target's private directory goes to a temporary folder of its own:
  # libFuzzer's exit skips the target's clean-up.
  local temporary=$work/tmp/$target
  mkdir -p "$temporary"
  # New inputs go to the first folder, the working corpus.
  TMPDIR=$temporary "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 \
    -dict="$root/fuzz/precipconv.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "${inputs[@]}" >"$work/logs/$target.log" 2>&1 || true
  rm -rf "$temporary"
}

echo "fuzzing ${targets[*]} for $seconds s each, $jobs at once; logs in $work/logs"
for target in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_target "$target" &
done
wait

found=0
printf '%-16s %12s %8s %8s %8s  %s\n' target executions exec/s cov ft findings
for target in "${targets[@]}"; do
  log=$work/logs/$target.log
  executions=$(sed -n 's/^stat::number_of_executed_units: //p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: //p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | grep ' cov: ' | tail -1 || true)
  [ -z "$executions" ] && executions=$(sed -n 's/^#\([0-9]*\).*/\1/p' <<<"$last")
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  findings=$(find "$work/artifacts/$target" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' -o -name 'slow-unit-*' \) -newer "$log.start" 2>/dev/null | wc -l)
  printf '%-16s %12s %8s %8s %8s  %s\n' "$target" "${executions:-?}" "${speed:-?}" "${cov:-?}" "${ft:-?}" "$findings"
  if [ "$findings" -gt 0 ] || [ -z "$executions" ]; then
    found=1
    grep -m3 -E 'fuzz invariant violated|ERROR: |runtime error:|==ERROR|deadly signal' "$log" | sed 's/^/    /' || true
    find "$work/artifacts/$target" -type f -newer "$log.start" | sed 's/^/    input: /'
  fi
done
exit $found
