#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (Release with debug information, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for FUZZ_SECONDS (default 60) from its
# seed corpus in fuzz/corpus/<target>. Fails on any crash, leak, time-out or memory blow-up.
#
#   TOLVARA_FUZZ_BUILD_DIR  build folder (default: build-fuzz beside build/)
#   FUZZ_SECONDS            seconds per target
#   FUZZ_TARGETS            which targets (default: all of them)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVARA_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=(${FUZZ_TARGETS:-fuzz_config fuzz_answer fuzz_pingline fuzz_tunneloutput fuzz_openvpnconfig})

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVARA_BUILD_FUZZ=ON -DTOLVARA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

status=0
for target in "${targets[@]}"; do
    name=${target#fuzz_}
    seeds="$here/fuzz/corpus/$name"
    # New inputs go to a scratch corpus, so the repository's seeds stay as recorded.
    work="$build/corpus/$name"
    artifacts="$build/artifacts/$name/"
    mkdir -p "$work" "$artifacts"
    echo "fuzz: $target for ${seconds}s"
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$artifacts" \
        "$work" "$seeds" >"$build/$target.log" 2>&1; then
        status=1
        tail -n 60 "$build/$target.log"
        echo "fuzz: $target FAILED; the input is in $artifacts"
    else
        grep -E '^stat::number_of_executed_units|^Done' "$build/$target.log" | tr '\n' ' '
        echo
    fi
done
exit "$status"
