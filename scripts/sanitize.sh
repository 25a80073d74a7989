#!/usr/bin/env bash
# Builds the client and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# a separate folder and runs the test suites there. Any memory error, leak in our code or
# undefined behaviour fails the run.
#
#   TOLVARA_SANITIZE_BUILD_DIR  build folder (default: build-asan beside build/)
#   extra arguments go to ctest (e.g. -R test_tunnel)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVARA_SANITIZE_BUILD_DIR:-$here/build-asan}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVARA_SANITIZE=ON \
    >/dev/null
cmake --build "$build" -j"$(nproc)"

# Leaks are reported only outside the system libraries listed in the suppressions file
# (font and D-Bus caches that live until exit); never for our own code.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_init_order=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/scripts/lsan-suppressions.txt:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

# Every suite runs, the real executable under Xvfb and the end-to-end journeys included.
cd "$build"
ctest --output-on-failure --timeout 900 -j2 "$@"
