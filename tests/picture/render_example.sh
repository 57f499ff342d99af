#!/usr/bin/env bash
# Converts one input with --plot and checks its picture: the SVG is well-formed
# XML, it renders to a PNG, and the cells of a known wet, dry and missing day
# have their colour classes and, in the rendered pixels, the colours of their
# classes' swatches in the legend. For an
# input format that never misses a day, give "-" as the missing day: then no
# cell may be missing.
#
# usage: render_example.sh PROGRAM INPUT TYPE DATE_WET DATE_DRY DATE_MISSING
set -u
if [ $# -ne 6 ]; then
  echo "usage: render_example.sh PROGRAM INPUT TYPE DATE_WET DATE_DRY DATE_MISSING" >&2
  exit 2
fi
program=$1
input=$2
type=$3
wet=$4
dry=$5
missing=$6
here=$(cd "$(dirname "$0")" && pwd)
case $program in */*) program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program") ;; esac
for tool in xmllint rsvg-convert python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (xmllint: libxml2-utils, rsvg-convert: librsvg2-bin)"
    exit 1
  fi
done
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
if ! xmllint --noout "$work/station.svg"; then
  echo "station.svg is not well-formed XML"
  exit 1
fi
if ! rsvg-convert "$work/station.svg" -o "$work/station.png" || [ ! -s "$work/station.png" ]; then
  echo "station.svg does not render"
  exit 1
fi
python3 "$here/check_cells.py" "$work/station.svg" "$work/station.png" "$wet" "$dry" "$missing"
