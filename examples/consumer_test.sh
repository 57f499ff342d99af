#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds the example program of
# examples/library_consumer against the installed CMake package, and again
# with the pkg-config file alone, and runs both on the Earth Info example.
#
# usage: consumer_test.sh <cmake> <build folder> <source folder> <c++ compiler> [compiler flags]
set -eu
cmake=$1
build=$2
source=$3
compiler=$4
flags=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" >"$work/install.log"
"$cmake" -S "$source/examples/library_consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" >"$work/configure.log"
"$cmake" --build "$work/consumer" >"$work/build.log"
# The wet days are the records of the example's daily file, after its description.
expected="$work/expected"
tail -n +2 "$source/examples/earthinfo_type2.expected" | tr -d '\r' |
  awk '{ t = 0; for (i = 4; i <= NF; ++i) t += $i; printf "%04d-%02d-%02d %d\n", $1, $2, $3, t }' >"$expected"
echo "6 wet, 13 dry, 2 missing" >>"$expected"
check() {
  "$1" 2 "$source/examples/earthinfo_type2.txt" >"$work/out"
  if ! cmp -s "$work/out" "$expected"; then
    echo "$1 gave:"; cat "$work/out"; exit 1
  fi
}
check "$work/consumer/wet_days"
if command -v pkg-config >/dev/null; then
  PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --exists precipconv
  # shellcheck disable=SC2046
  # shellcheck disable=SC2086
  "$compiler" $flags -std=c++20 "$source/examples/library_consumer/wet_days.cpp" -o "$work/wet_days_pc" \
    $(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags --libs precipconv)
  check "$work/wet_days_pc"
fi
echo "the installed library builds and converts"
