#!/usr/bin/env bash
# Converts one input with --plot and checks its picture with check_rendered.sh.
#
# usage: render_example.sh PROGRAM INPUT TYPE EXPECTATION...
set -u
if [ $# -lt 4 ]; then
  echo "usage: render_example.sh PROGRAM INPUT TYPE EXPECTATION..." >&2
  exit 2
fi
program=$1
input=$2
type=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
case $program in */*) program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program") ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$input" "$work/"
name=$(basename "$input")

(cd "$work" && "$program" -t "$type" "$name" -o station.day --plot) >"$work/console" 2>"$work/errors"
status=$?
if [ "$status" != 0 ]; then
  echo "exit status $status of: $program -t $type $name -o station.day --plot"
  cat "$work/console" "$work/errors"
  exit 1
fi
if [ ! -s "$work/station.svg" ]; then
  echo "no picture station.svg beside station.day"
  exit 1
fi
bash "$here/check_rendered.sh" "$work/station.svg" "$@"
