#!/usr/bin/env bash
# Builds Inkfish Math and starts the game. Arguments are passed to the game
# (see README.md for its flags).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target inkfish -j "$jobs" >/dev/null
exec build/bin/inkfish "$@"
