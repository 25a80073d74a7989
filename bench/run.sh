#!/usr/bin/env bash
# Builds the client and its benchmarks in Release and runs every benchmark, one line each:
#
#   name  ours  baseline  ratio
#
# Each benchmark measures its baseline in the same run, alternating with ours over several
# rounds, and reports the median ratio (these machines are shared and noisy). Where the
# baseline is a budget rather than a measurement (the switches, the long session), the
# line says so underneath.
#
#   bench/run.sh            build dir: build-bench/ (TOLVARA_BENCH_BUILD_DIR picks another)
#   TOLVARA_BENCH_ROUNDS=N  rounds of the alternating benchmarks (default 5)
#
# Needs Xvfb for start-up and memory. The connect benchmark needs a private network
# namespace (root); without one it is skipped, and the line says so.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TOLVARA_BENCH_BUILD_DIR:-$here/build-bench}
rounds=${TOLVARA_BENCH_ROUNDS:-5}
started=$(date +%s)

log=$(mktemp)
work=$(mktemp -d)
cleanup() {
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work" "$log"
}
trap cleanup EXIT

echo "# building in $build (Release)" >&2
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOLVARA_BUILD_BENCH=ON \
    -DTOLVARA_BUILD_TESTS=ON >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
cmake --build "$build" --target tolvara bench_minimalwindow bench_client bench_process \
    bench_sweep bench_catalogue bench_connect bench_session bench_switches >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
bin=$build/bench

# A private X server for the benchmarks that show a real window.
display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1280x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done

printf '%-22s %12s %12s %8s\n' name ours baseline ratio
failed=0
# Runs one benchmark; its figure lines (not starting with '#') are printed in columns,
# its comments and complaints go to stderr.
run() {
    local name=$1; shift
    local out
    if out=$("$@" 2>"$work/$name.err"); then
        while read -r n a b r; do
            [[ -z "$n" || "$n" == \#* ]] && continue
            printf '%-22s %12s %12s %8s\n' "$n" "$a" "$b" "$r"
        done <<<"$out"
        grep '^#' <<<"$out" >&2 || true
    else
        echo "# $name failed:" >&2
        grep -v '^qt\.\|propagateSizeHints\|XDG_RUNTIME_DIR' "$work/$name.err" | tail -n 20 >&2
        failed=1
    fi
}

export QT_LOGGING_RULES="qt.*=false"
run startup env DISPLAY="$display" "$bin/bench_process" startup "$rounds"
run memory env DISPLAY="$display" "$bin/bench_process" memory "$rounds"
run session "$bin/bench_session" 60 50
echo "#   session_*: end of the simulated hour against its first minute (aim: rss <= 1.05, fds and children 1)" >&2
run switches "$bin/bench_switches" 50 200
echo "#   switch_rss_growth: kB per switch (200-server service) against the 1 MB budget (1024)" >&2
run sweep "$bin/bench_sweep" "$rounds" 200
run catalogue "$bin/bench_catalogue" "$rounds"
echo "#   catalogue_keystroke: against one 60 Hz frame (16 ms)" >&2
echo "#   catalogue_grouping: 20,000 servers against ten times 2,000 (near 1 while linear)" >&2
# The connect benchmark needs a real OpenVPN server, hence a network namespace of its own.
if [[ "$(id -u)" == 0 ]] && unshare -n true 2>/dev/null; then
    # Its lines are one per round then "median connect ..." and "median disconnect ...";
    # only the medians are kept.
    out=$(QT_QPA_PLATFORM=offscreen "$here/tests/run-netns.sh" "$bin/bench_connect" 2>"$work/connect.err") && {
        while read -r _ n a b r; do
            printf '%-22s %12s %12s %8s\n' "$n" "$a" "$b" "$r"
        done < <(grep '^median' <<<"$out")
        echo "#   connect: tap to Connected against a bare OpenVPN's \"Initialization Sequence Completed\"" >&2
        echo "#   disconnect: tap to our OpenVPN ended against a bare OpenVPN's own exit on SIGTERM" >&2
    } || { echo "# connect failed:" >&2; tail -n 20 "$work/connect.err" >&2; failed=1; }
else
    printf '%-22s %12s %12s %8s\n' connect skipped - -
    printf '%-22s %12s %12s %8s\n' disconnect skipped - -
    echo "# connect, disconnect: skipped, they need root for a private network namespace (tests/run-netns.sh)" >&2
fi

echo "# total $(($(date +%s) - started)) s" >&2
exit "$failed"
