#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a full test run: installs what is
# needed, builds, and runs every test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
cd "${TOLVARA_BUILD_DIR:-$here/build}"
ctest --output-on-failure --timeout 600 -j2
