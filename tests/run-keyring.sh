#!/usr/bin/env bash
# Runs a test binary against a real Secret Service: a private D-Bus session with a
# gnome-keyring daemon whose login keyring is created unlocked in a throwaway home
# (with a throwaway password: an empty one leaves no keyring to write to).
# Without D-Bus or the daemon the test runs with TOLVARA_NO_KEYRING=1 and skips.
set -u
binary=$1; shift
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  TOLVARA_NO_KEYRING=1 exec "$binary" "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chmod 700 "$home"
HOME="$home" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home" XDG_CONFIG_HOME="$home/config" \
  dbus-run-session -- bash -c '
    printf throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 ||
      export TOLVARA_NO_KEYRING=1
    exec "$@"' keyring "$binary" "$@"
