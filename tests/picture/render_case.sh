#!/usr/bin/env bash
# Draws one of the picture cases and checks it with check_rendered.sh.
#
# usage: render_case.sh PICTURE_CASES CASE EXPECTATION...
set -u
if [ $# -lt 3 ]; then
  echo "usage: render_case.sh PICTURE_CASES CASE EXPECTATION..." >&2
  exit 2
fi
cases=$1
case_name=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$cases" "$case_name" "$work/case.svg"; then
  echo "$cases could not draw $case_name"
  exit 1
fi
bash "$here/check_rendered.sh" "$work/case.svg" "$@"
