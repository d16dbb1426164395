#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed programs
# from another folder: they must find their content under <prefix>/share.
#   install-check.sh <build dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$work"
test -d "$prefix/share/inkfish/content/glyphsets" || { echo "content not installed"; exit 1; }
"$prefix/bin/inkmatch" --help >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$prefix/bin/inkfish" --headless --frames 1 --data-dir "$work/data" --screenshot "$work/out.png"
test -s "$work/out.png" || { echo "no screenshot written"; exit 1; }
# The PNG signature: a real picture, not an empty or partial file.
[[ $(head -c 8 "$work/out.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || { echo "not a PNG"; exit 1; }
echo "installed programs ran from $prefix"
