#!/usr/bin/env bash
# Benchmark of whole conversions.
#
# Builds the program in Release and in Debug, generates large inputs of each
# type (and small ones of one year), then for each file:
#   - times the whole program, driven through standard input with its console
#     output redirected to a file, against `cp FILE copy` (into a new file, as
#     the program's output is), `wc -l FILE` and `cat FILE > /dev/null` (RUNS
#     runs each, the four in turn, medians quoted);
#   - measures the peak memory with GNU time -v;
#   - converts it with the Debug build too, and with the Release build with the
#     fast lanes off (PRECIPCONV_FAST_LANES=off), and compares the output files
#     and console outputs byte for byte, so an optimisation that changes one
#     byte is caught.
# It also times the start-up to the first prompt (the program answered with a
# blank line, which ends it) against `wc -l` on a small file; one type-1
# conversion with the console on a pseudo-terminal (bench/terminal_run.py,
# which drains it as fast as it is written) against the same conversion with
# the console redirected to a file; and the many-files
# case: MANY_FILES one-year station files (the three types in turn) converted
#   - by a shell loop that feeds the answers of one file to the dialogue, one
#     program run per file;
#   - by one command line run with -j 1;
#   - by one command line run with one job per core;
# each into a fresh folder (MANY_RUNS runs each, medians quoted), all three
# folders compared byte for byte. Then it prints the tables.
#
# Usage: bench/run.sh [WORK_DIR]
#   WORK_DIR holds the builds, inputs and outputs (default: a new temporary
#   folder, removed at the end). Nothing is written into the source tree.
# Environment: RUNS (default 5), JOBS (build jobs, default 4),
#   T1_MB (default 100), T2_YEARS (default 1000), T3_MB (default 100),
#   PTY_MB (the type-1 file of the terminal run, default 4),
#   MANY_FILES (default 2000), MANY_RUNS (default 3).
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$here")
runs=${RUNS:-5}
jobs=${JOBS:-4}

if [ $# -ge 1 ]; then
  work=$1
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/precipconv-bench.XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
work=$(cd "$work" && pwd)

if [ -z "${EPOCHREALTIME:-}" ]; then
  echo "bash 5 or later is needed (EPOCHREALTIME)" >&2
  exit 1
fi
if [ ! -x /usr/bin/time ]; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "Installing GNU time ..." >&2
    apt-get install -y time >/dev/null
  else
    echo "GNU time (/usr/bin/time) is needed: install Debian's 'time' package" >&2
    exit 1
  fi
fi

log() { echo "== $*" >&2; }

# ---- builds ----
build() {  # type folder
  cmake -S "$source_dir" -B "$2" -DCMAKE_BUILD_TYPE="$1" -DPRECIPCONV_TESTS=OFF -DPRECIPCONV_BENCH=ON \
    >"$2.configure.log"
  cmake --build "$2" -j "$jobs" >"$2.build.log"
}
log "building Release and Debug in $work"
build Release "$work/release"
build Debug "$work/debug"
release=$work/release/precipconv
debug=$work/debug/precipconv
generate=$work/release/bench/generate_inputs

# ---- inputs ----
data=$work/data
mkdir -p "$data"
log "generating inputs"
"$generate" 1 "$data/t1.txt" --mb "${T1_MB:-100}"
"$generate" 2 "$data/t2.txt" --years "${T2_YEARS:-1000}"
"$generate" 3 "$data/t3.txt" --mb "${T3_MB:-100}"
"$generate" 1 "$data/pty1.txt" --mb "${PTY_MB:-4}"
for t in 1 2 3; do "$generate" "$t" "$data/small$t.txt" --years 1; done
many_files=${MANY_FILES:-2000}
many=$data/many
mkdir -p "$many/in"
for ((i = 1; i <= many_files; i++)); do
  t=$(((i - 1) % 3 + 1))
  "$generate" "$t" "$many/in/station$i.t$t.txt" --years 1 --seed "$i"
done

# Answers of one pass converting input $1 of type $2 into $3, then a blank line.
answers() { printf '%s\n%s\n%s\n%s\n\n' "$1" "$2" "$3" "Benchmark station"; }
for t in 1 2 3; do
  for build in release debug lanes_off; do
    answers "t$t.txt" "$t" "t$t.$build.out" >"$data/t$t.$build.answers"
    answers "small$t.txt" "$t" "small$t.$build.out" >"$data/small$t.$build.answers"
  done
done
printf '\n' >"$data/start.answers"
answers pty1.txt 1 pty1.out >"$data/pty1.answers"

# ---- measuring ----
# Every run happens in the data folder (the answers name files relative to it),
# with no subshell around the timed commands.
cd "$data"
convert() { "$1" <"$2" >"$3"; }  # program answers console
copy_file() { cp "$1" "$data/copy.tmp"; }
count_lines() { wc -l "$1" >/dev/null; }
read_file() { cat "$1" >/dev/null; }

now_us() { echo "${EPOCHREALTIME/./}"; }

# Median wall time in milliseconds of RUNS runs of a command; each run repeats
# the command LOOPS times and counts one repetition. With FRESH set to a file,
# that file is removed before each run, outside the timing, so that the command
# writes a new file.
median_ms() {  # loops command...
  local loops=$1
  shift
  local samples=() start end r l
  "$@"  # warm-up: the file in the page cache, the program loaded
  for ((r = 0; r < runs; r++)); do
    [ -n "${FRESH:-}" ] && rm -f "$FRESH"
    start=$(now_us)
    for ((l = 0; l < loops; l++)); do "$@"; done
    end=$(now_us)
    samples+=("$(((end - start) / loops))")
  done
  printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f", m / 1000 }'
}

# One run of a command repeated LOOPS times: microseconds per repetition.
# With FRESH set to a file, that file is removed first, outside the timing.
run_us() {  # loops command...
  local loops=$1 start end l
  shift
  [ -n "${FRESH:-}" ] && rm -f "$FRESH"
  start=$(now_us)
  for ((l = 0; l < loops; l++)); do "$@"; done
  end=$(now_us)
  echo $(((end - start) / loops))
}

median_of() {  # microseconds... -> milliseconds
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f", m / 1000 }'
}

peak_kb() {  # program answers console
  /usr/bin/time -v -o "$data/time.txt" "$1" <"$2" >"$3"
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$data/time.txt"
}

# The output file and the console bytes of the Release run against the Debug
# run's and against the Release run's with the fast lanes off.
same_as_debug() {  # name
  local r=$data/$1.release
  if cmp -s "$r.out" "$data/$1.debug.out" && cmp -s "$r.console" "$data/$1.debug.console" &&
    cmp -s "$r.out" "$data/$1.lanes_off.out" && cmp -s "$r.console" "$data/$1.lanes_off.console"
  then echo yes; else echo NO; fi
}

rows=()
failures=0
measure() {  # name loops
  local name=$1 loops=$2 file="$data/$1.txt"
  log "measuring $name"
  local bytes program cp_ms wc_ms cat_ms peak same
  bytes=$(stat -c %s "$file")
  # The big files' outputs are new files in every run; the small ones are
  # replaced (their removal would weigh on the few milliseconds measured).
  local fresh_out="" fresh_copy=""
  if [ "$loops" = 1 ]; then fresh_out=$data/$name.release.out fresh_copy=$data/copy.tmp; fi
  # The four commands take turns, run after run, so that they share the
  # machine's speed of the minute (it moves by a third from one quarter of
  # an hour to the next on a shared machine).
  local answers=$data/$name.release.answers console=$data/$name.release.console r
  local program_us=() cp_us=() wc_us=() cat_us=()
  convert "$release" "$answers" "$console"  # warm-up: the file in the page cache, the program loaded
  copy_file "$file"
  for ((r = 0; r < runs; r++)); do
    program_us+=("$(FRESH=$fresh_out run_us "$loops" convert "$release" "$answers" "$console")")
    cp_us+=("$(FRESH=$fresh_copy run_us "$loops" copy_file "$file")")
    wc_us+=("$(run_us "$loops" count_lines "$file")")
    cat_us+=("$(run_us "$loops" read_file "$file")")
  done
  rm -f "$data/copy.tmp"
  program=$(median_of "${program_us[@]}")
  cp_ms=$(median_of "${cp_us[@]}")
  wc_ms=$(median_of "${wc_us[@]}")
  cat_ms=$(median_of "${cat_us[@]}")
  peak=$(peak_kb "$release" "$data/$name.release.answers" "$data/$name.release.console")
  convert "$debug" "$data/$name.debug.answers" "$data/$name.debug.console"
  PRECIPCONV_FAST_LANES=off convert "$release" "$data/$name.lanes_off.answers" "$data/$name.lanes_off.console"
  same=$(same_as_debug "$name")
  [ "$same" = yes ] || failures=$((failures + 1))
  local out_bytes
  out_bytes=$(stat -c %s "$data/$name.release.out")
  rows+=("$(awk -v n="$name" -v b="$bytes" -v o="$out_bytes" -v p="$program" -v y="$cp_ms" -v w="$wc_ms" \
    -v c="$cat_ms" -v k="$peak" -v s="$same" 'BEGIN {
      printf "%-8s %9.2f %9.2f %10.2f %8.2f %8.2f %8.2f %9.1f %6.1f %7.1f %7.1f %9d %5s",
        n, b / 1e6, o / 1e6, p, y, w, c, (p > 0 ? b / 1e3 / p : 0), p / y, p / w, p - w, k, s }')")
}

measure t1 1
measure t2 1
measure t3 1
measure small1 50
measure small2 50
measure small3 50

log "measuring the start-up"
start_program() { "$release" <"$data/start.answers" >"$data/start.console"; }
start_ms=$(median_ms 100 start_program)
start_wc_ms=$(median_ms 100 count_lines "$data/small2.txt")
start_peak=$(peak_kb "$release" "$data/start.answers" "$data/start.console")

# The console on a pseudo-terminal against the console redirected to a file,
# both started by the same small driver, which times the program itself. The
# output files must agree.
log "measuring the console on a pseudo-terminal"
driver_median_ms() {  # terminal|redirected console_file
  local samples=() r
  python3 "$here/terminal_run.py" "$1" "$data/pty1.answers" "$2" "$release" >/dev/null  # warm-up
  for ((r = 0; r < runs; r++)); do
    samples+=("$(python3 "$here/terminal_run.py" "$1" "$data/pty1.answers" "$2" "$release")")
  done
  printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f", m }'
}
terminal_ms=$(driver_median_ms terminal "$data/pty1.screen")
cp "$data/pty1.out" "$data/pty1.terminal.out"
redirected_ms=$(driver_median_ms redirected "$data/pty1.console")
if ! cmp -s "$data/pty1.out" "$data/pty1.terminal.out"; then
  echo "THE TERMINAL RUN'S OUTPUT FILE DIFFERS" >&2
  failures=$((failures + 1))
fi

# The picture: the type-2 file converted with --plot against without, both on
# the command line, the outputs (and the picture) removed before each run, so
# that each is a new file, not a replacement (which is made durable first);
# the two take turns, run after run, three times RUNS runs each.
log "measuring the picture"
plain_t2() { "$release" -q -t 2 -d "Benchmark station" -o "$data/t2.plain.day" "$data/t2.txt"; }
plotted_t2() { "$release" -q -t 2 -d "Benchmark station" -o "$data/t2.plot.day" --plot "$data/t2.txt"; }
plain_t2
plotted_t2
plain_us=() plot_us=()
for ((r = 0; r < 3 * runs; r++)); do
  plain_us+=("$(FRESH=$data/t2.plain.day run_us 1 plain_t2)")
  rm -f "$data/t2.plot.svg"
  plot_us+=("$(FRESH=$data/t2.plot.day run_us 1 plotted_t2)")
done
plain_ms=$(median_of "${plain_us[@]}")
plot_ms=$(median_of "${plot_us[@]}")
if ! cmp -s "$data/t2.plain.day" "$data/t2.plot.day"; then
  echo "THE OUTPUT WITH --plot DIFFERS" >&2
  failures=$((failures + 1))
fi
svg_kb=$(stat -c %s "$data/t2.plot.svg" | awk '{ printf "%.0f", $1 / 1e3 }')

# ---- many files ----
# In the many-files folder, with names relative to it (the dialogue takes
# names of at most 64 characters). Each run writes into a fresh folder.
cd "$many"
cores=$(nproc)
description="Benchmark station"
dialogue_loop() {
  rm -rf loop && mkdir loop
  local input name
  for input in in/*.txt; do
    name=$(basename "$input" .txt)
    printf '%s\n%s\n%s\n%s\n\n' "$input" "${name##*.t}" "loop/$name.day" "$description" | "$release" >/dev/null
  done
}
command_line() {  # jobs
  rm -rf "j$1" && mkdir "j$1"
  "$release" -q -j "$1" -d "$description" --output-dir "j$1" in/*.txt
}
file_runs=$runs
runs=${MANY_RUNS:-3}
log "measuring $many_files files: the dialogue in a shell loop"
loop_ms=$(median_ms 1 dialogue_loop)
log "measuring $many_files files: -j 1"
one_ms=$(median_ms 1 command_line 1)
log "measuring $many_files files: -j $cores"
all_ms=$(median_ms 1 command_line "$cores")
many_same=yes
if ! diff -r loop j1 >/dev/null || ! diff -r j1 "j$cores" >/dev/null; then
  many_same=NO
  failures=$((failures + 1))
fi
many_mb=$(du -sb in | awk '{ printf "%.1f", $1 / 1e6 }')
many_runs=$runs
runs=$file_runs

echo
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "runs: $runs, medians; times in ms; MB = 10^6 bytes"
echo
printf '%-8s %9s %9s %10s %8s %8s %8s %9s %6s %7s %7s %9s %5s\n' \
  file "in MB" "out MB" precipconv cp "wc -l" cat "MB/s" "x cp" "x wc" "-wc ms" "peak KB" same
for row in "${rows[@]}"; do echo "$row"; done
awk -v p="$start_ms" -v w="$start_wc_ms" -v k="$start_peak" 'BEGIN {
  printf "%-8s %9s %9s %10.2f %8s %8.2f %8s %9s %6s %7.1f %7.1f %9d %5s\n",
    "start-up", "-", "-", p, "-", w, "-", "-", "-", p / w, p - w, k, "-" }'
echo
awk -v t="$terminal_ms" -v r="$redirected_ms" -v m="${PTY_MB:-4}" 'BEGIN {
  printf "terminal: type 1 of %s MB, console on a pseudo-terminal %.2f ms, redirected %.2f ms: x %.2f\n", m, t, r, t / r }'
awk -v p="$plot_ms" -v n="$plain_ms" -v k="$svg_kb" 'BEGIN {
  printf "picture: type 2 with --plot %.2f ms, without %.2f ms: x %.2f (target at most 1.2); the SVG %s KB\n", p, n, p / n, k }'
echo
echo "x cp: wall time over that of cp FILE copy into a new file (targets: type 1 at most 6.5, type 2 at most 1.3,"
echo "      type 3 at most 5.3); terminal: target at most 1.2;"
echo "x wc: wall time over that of wc -l on the same file;"
echo "-wc ms: the difference (target: at most 2 ms for the start-up and the small files);"
echo "start-up: the program answered with a blank line (banner, first prompt, stop), against wc -l on small2;"
echo "same: output file and console bytes identical to the Debug build's and to those with the fast lanes off."
echo
echo "$many_files one-year files ($many_mb MB), the types in turn; runs: $many_runs, medians; times in ms"
printf '%-28s %10s %10s\n' way ms "x faster"
awk -v l="$loop_ms" -v o="$one_ms" -v a="$all_ms" -v c="$cores" 'BEGIN {
  printf "%-28s %10.0f %10s\n", "dialogue, one run per file", l, "-"
  printf "%-28s %10.0f %10.1f\n", "command line -j 1", o, l / o
  printf "%-28s %10.0f %10.1f\n", "command line -j " c, a, o / a
  printf "x faster: -j 1 over the loop (target: at least 3), -j %d over -j 1 (target: at least %.1f)\n",
    c, 0.7 * (c + 0 < 8 ? c + 0 : 8) }'
echo "same: $many_same (the three output folders identical)"
if [ "$failures" -gt 0 ]; then
  echo "OUTPUT DIFFERS (from the Debug build or the lanes-off run, or between the many-files runs) in $failures case(s)" >&2
  exit 1
fi
