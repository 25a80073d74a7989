#!/bin/bash
# Runs a test binary inside a private network namespace with only a loopback device,
# so the real OpenVPN server and its tun device never touch the machine's network.
#
#   tests/run-netns.sh BINARY [ARGS...]
#
# TOLVARA_NETNS carries the namespace we made (its /proc/self/ns/net link); the fixture
# compares it with its own namespace before it starts a server. When no namespace can
# be made (no root, no unshare), the binary runs with TOLVARA_NO_NETNS=1 and its
# real-tunnel tests skip with the reason.
set -u

if [[ $# -lt 1 ]]; then
    echo "usage: $0 BINARY [ARGS...]" >&2
    exit 2
fi

here_ns=$(readlink /proc/self/ns/net 2>/dev/null || true)

if [[ -n "${TOLVARA_NETNS:-}" && "${TOLVARA_NETNS}" == "$here_ns" ]]; then
    # Second pass, inside the namespace we made: only loopback exists, and it starts down.
    if ! ip link set lo up; then
        echo "run-netns: cannot bring lo up inside the namespace" >&2
        exit 1
    fi
    exec "$@"
fi

no_netns() {
    echo "run-netns: $1; real-tunnel tests will skip" >&2
    shift
    unset TOLVARA_NETNS
    export TOLVARA_NO_NETNS=1
    exec "$@"
}

if [[ "$(id -u)" != 0 ]]; then
    no_netns "not root, cannot make a private network namespace" "$@"
fi
if ! command -v unshare >/dev/null || ! command -v ip >/dev/null; then
    no_netns "unshare or ip missing" "$@"
fi
# A trial first, so a refused unshare is told apart from a failing test binary.
if ! unshare -n true 2>/dev/null; then
    no_netns "unshare -n refused (no CAP_SYS_ADMIN?)" "$@"
fi

# Its own process-id space too where the kernel allows it: the test binary is its first
# process, so when it ends, however it ends, the kernel ends every OpenVPN it left behind
# (the client lets its OpenVPN outlive it on purpose), and no other test's OpenVPN is in
# sight of /proc.
pid_ns=(-p -f --mount-proc)
unshare -n "${pid_ns[@]}" true 2>/dev/null || pid_ns=()

self=$(readlink -f "${BASH_SOURCE[0]}")
# The inner pass learns its namespace's name only once inside, so it sets the marker
# itself before running this script again.
# shellcheck disable=SC2016 # expanded by the inner shell, inside the namespace
exec unshare -n "${pid_ns[@]}" bash -c 'export TOLVARA_NETNS=$(readlink /proc/self/ns/net); exec "$0" "$@"' \
    "$self" "$@"
