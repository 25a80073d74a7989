#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to the running client: installs what is
# needed, builds, and starts the client against the local demo account service and
# VPN server.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
if [ -x "$here/tools/demo/run-demo.sh" ]; then
  exec "$here/tools/demo/run-demo.sh" "${TOLVARA_BUILD_DIR:-$here/build}"
fi
exec "${TOLVARA_BUILD_DIR:-$here/build}/tolvara"
