#!/usr/bin/env bash
# Builds everything and runs every test: first the normal build, then the
# same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
#   ./test.sh           both passes
#   ./test.sh --quick   the normal pass only
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
quick=0
[[ "${1:-}" == "--quick" ]] && quick=1

run_pass() { # <build dir> <label> <cmake args...>
  local dir=$1 label=$2; shift 2
  echo "== $label: configure and build ($dir)"
  cmake -S . -B "$dir" -DINKFISH_WERROR=ON "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
  if ! cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1; then
    grep -E "error|Error" "$dir/build.log" | head -40
    echo "build failed; full log in $dir/build.log"
    return 1
  fi
  echo "== $label: tests"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300)
}

mkdir -p build build-sanitize
run_pass build "normal build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ $quick -eq 0 ]]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_pass build-sanitize "sanitizer build (ASan+UBSan)" -DCMAKE_BUILD_TYPE=Debug -DINKFISH_SANITIZE=ON -DINKFISH_BENCH=OFF
fi
echo "== all tests passed"
