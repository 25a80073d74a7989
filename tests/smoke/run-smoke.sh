#!/usr/bin/env bash
# Starts the real executable in a real X server with an empty store and a dead account
# service, and checks that it shows the splash and then routes to the sign-in screen; then
# that `--quit`, in an environment that would keep any window program from starting (plugin
# folders of someone's choosing, a platform that does not exist), ends it all the same.
set -euo pipefail
client=$1
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

printf 'BASEURL=https://www.tolvara.test\nBASEURL_API=http://127.0.0.1:9/api\n' >"$work/.env"
mkdir -p "$work/config" "$work/runtime" "$work/plugins"
chmod 700 "$work/runtime"
quit() { # quit: tolvara --quit of this user and settings, with no plugin it could load
  env XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
      QT_QPA_PLATFORM=tolvara-no-such-platform QT_QPA_PLATFORM_PLUGIN_PATH="$work/plugins" \
      QT_PLUGIN_PATH="$work/plugins" "$client" --quit
}
quit || { echo "smoke: --quit with no client running did not answer 0"; exit 1; }
env -u DBUS_SESSION_BUS_ADDRESS DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    TOLVARA_LOG_NAVIGATION=1 TOLVARA_TIMINGS="splash=500" \
    "$client" --env-file "$work/.env" >"$work/out.log" 2>&1 &
pid=$!
for _ in $(seq 150); do
  grep -q 'navigation: LoginScreen' "$work/out.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
cat "$work/out.log"
grep -q 'navigation: SplashScreen' "$work/out.log" || { echo "smoke: the splash never showed"; exit 1; }
grep -q 'navigation: LoginScreen' "$work/out.log" || { echo "smoke: never reached the sign-in screen"; exit 1; }
echo "smoke: splash then sign-in screen under Xvfb"
quit || { echo "smoke: --quit did not end the running client"; exit 1; }
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || { echo "smoke: the client still runs after --quit"; exit 1; }
wait "$pid" || { echo "smoke: the client ended with status $? after --quit"; exit 1; }
echo "smoke: --quit without any plugin ended it"
