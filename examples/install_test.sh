#!/usr/bin/env bash
# Installs the build, stripped, into a temporary prefix and converts an example
# with the installed program; the manual page must be installed unchanged, the
# shell completions installed, and the program must have no symbol table left.
#
# usage: install_test.sh <cmake> <build folder> <source folder>
set -u
cmake=$1
build=$2
source=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! "$cmake" --install "$build" --strip --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  echo "cmake --install --strip failed:"; cat "$prefix/install.log"; exit 1
fi
failed=0
if ! cmp -s "$source/precipconv.1" "$prefix/share/man/man1/precipconv.1"; then
  echo "manual page not installed as share/man/man1/precipconv.1"
  failed=1
fi
for completion in share/bash-completion/completions/precipconv share/zsh/vendor-completions/_precipconv \
                  share/fish/vendor_completions.d/precipconv.fish; do
  if [ ! -s "$prefix/$completion" ]; then echo "completion not installed as $completion"; failed=1; fi
done
if [ ! -x "$prefix/bin/precipconv" ]; then echo "program not installed as bin/precipconv"; exit 1; fi
if command -v readelf >/dev/null && readelf -S "$prefix/bin/precipconv" | grep -q '\.symtab'; then
  echo "the installed program is not stripped"
  failed=1
fi
bash "$source/examples/run_example.sh" "$source/examples" noaa_type3 "$prefix/bin/precipconv" || failed=1
exit $failed
