#!/usr/bin/env bash
# Runs one end-to-end case against the program binary.
#
# A case folder holds:
#   answers          what is typed at the console (standard input)
#   files/           the files present in the working directory before the run
#   stdout           the exact console bytes expected on standard output
#   stderr           (optional) the exact bytes expected on standard error; empty when absent
#   status           (optional) the expected exit status; 0 when absent
#   expected/        (optional) files that must exist afterwards with exactly these bytes
set -u
case_dir=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$case_dir/files" ]; then cp -R "$case_dir/files/." "$work/"; fi
(cd "$work" && "$program" <"$case_dir/answers" >"$work/.stdout" 2>"$work/.stderr")
actual_status=$?
expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")
failed=0
if [ "$actual_status" != "$expected_status" ]; then
  echo "exit status: expected $expected_status, got $actual_status"
  failed=1
fi
compare() {  # label expected actual
  if ! cmp -s "$2" "$3"; then
    echo "--- $1 differs (expected | actual, C-escaped):"
    diff <(od -c "$2") <(od -c "$3") | head -40
    failed=1
  fi
}
compare stdout "$case_dir/stdout" "$work/.stdout"
if [ -f "$case_dir/stderr" ]; then compare stderr "$case_dir/stderr" "$work/.stderr"
else compare stderr /dev/null "$work/.stderr"; fi
if [ -d "$case_dir/expected" ]; then
  for f in "$case_dir"/expected/*; do
    name=$(basename "$f")
    if [ ! -f "$work/$name" ]; then echo "missing output file $name"; failed=1; continue; fi
    compare "$name" "$f" "$work/$name"
  done
fi
exit $failed
