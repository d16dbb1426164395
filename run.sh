#!/usr/bin/env bash
# Builds Inkfish Math and starts the game. Arguments are passed to the game
# (see README.md for its flags).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
echo "Building Inkfish Math into build/ (the first build takes a few minutes)..." >&2
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build --target inkfish -j "$jobs"; } >build/run-build.log 2>&1; then
  tail -n 40 build/run-build.log >&2
  echo "run.sh: the build failed; the whole log is in build/run-build.log" >&2
  exit 1
fi
exec build/bin/inkfish "$@"
