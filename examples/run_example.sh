#!/usr/bin/env bash
# Converts one example the way a user would: in a fresh directory holding the
# example's input file, with its answers typed on standard input. The output
# file must equal the example's expected file byte for byte, and the program
# must end by its own stop (exit status 0) with nothing on standard error.
#
# usage: run_example.sh <examples folder> <example name> <program>
set -u
examples=$1
name=$2
program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples/$name.txt" "$work/"
(cd "$work" && "$program" <"$examples/$name.answers" >"$work/console" 2>"$work/errors")
status=$?
failed=0
if [ "$status" != 0 ]; then echo "exit status: expected 0, got $status"; failed=1; fi
if [ -s "$work/errors" ]; then echo "standard error is not empty:"; cat "$work/errors"; failed=1; fi
if [ ! -f "$work/$name.out" ]; then
  echo "no output file $name.out"
  failed=1
elif ! cmp -s "$examples/$name.expected" "$work/$name.out"; then
  echo "--- $name.out differs from $name.expected (expected | actual):"
  diff <(od -c "$examples/$name.expected") <(od -c "$work/$name.out") | head -40
  failed=1
fi
exit $failed
