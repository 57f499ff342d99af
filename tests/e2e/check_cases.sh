#!/usr/bin/env bash
# Reruns the case scripts (*_cases.py with fixtures.py) in a temporary folder
# and compares every case folder they write with the committed one, symbolic
# links included: a case edited by hand, or a script changed without being
# rerun, fails here. Case folders that no script writes are left alone.
set -u
e2e=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$e2e"/fixtures.py "$e2e"/*_cases.py "$work/"
for script in "$work"/*_cases.py; do
  if ! python3 "$script"; then
    echo "$(basename "$script") failed"
    exit 1
  fi
done
failed=0
written=0
for case_dir in "$work"/*/; do
  name=$(basename "$case_dir")
  written=$((written + 1))
  if [ ! -d "$e2e/$name" ]; then
    echo "$name: written by the scripts but not committed"
    failed=1
  elif ! differences=$(diff -r --no-dereference "$e2e/$name" "$case_dir" 2>&1); then
    echo "$name: the committed case differs from what the scripts write:"
    echo "$differences" | head -20
    failed=1
  fi
done
if [ "$written" -eq 0 ]; then
  echo "the scripts wrote no case"
  failed=1
fi
exit $failed
