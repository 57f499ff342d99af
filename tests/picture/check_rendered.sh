#!/usr/bin/env bash
# Checks a station picture: it is well-formed XML, it renders to a PNG, and
# the rendered marks meet the expectations (see check_picture.py).
#
# usage: check_rendered.sh SVG EXPECTATION...
set -u
if [ $# -lt 2 ]; then
  echo "usage: check_rendered.sh SVG EXPECTATION..." >&2
  exit 2
fi
svg=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
for tool in xmllint rsvg-convert python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (xmllint: libxml2-utils, rsvg-convert: librsvg2-bin)"
    exit 1
  fi
done
png=$(mktemp --suffix=.png)
trap 'rm -f "$png"' EXIT
if ! xmllint --noout "$svg"; then
  echo "$svg is not well-formed XML"
  exit 1
fi
if ! rsvg-convert "$svg" -o "$png" || [ ! -s "$png" ]; then
  echo "$svg does not render"
  exit 1
fi
python3 "$here/check_picture.py" "$svg" "$png" "$@"
