#!/usr/bin/env bash
# One command from a fresh Debian 12 machine to a full test run: installs what is
# needed, checks the formatting and the translations, builds, and runs every test suite,
# then the Windows stage, the same suites under the
# sanitizers and a short fuzzing run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/format-check.sh"
# Every text of the code has its entry in each language, and no entry is unfinished.
"$here/scripts/translations.sh" check
"$here/scripts/build.sh"
(cd "${TOLVARA_BUILD_DIR:-$here/build}" && ctest --output-on-failure --timeout 600 -j2)
# The default generator (Unix Makefiles, which many users and IDEs pick) builds too: the
# client alone, in a folder of its own (Make, unlike Ninja, makes no output folders).
make_build=${TOLVARA_MAKE_BUILD_DIR:-${TOLVARA_BUILD_DIR:-$here/build}-make}
cmake -S "$here" -B "$make_build" -G "Unix Makefiles" -DTOLVARA_BUILD_TESTS=OFF >/dev/null
cmake --build "$make_build" --target tolvara -- -j"$(nproc)" >"$make_build.log" 2>&1 ||
  { tail -40 "$make_build.log" >&2; echo "the build with Unix Makefiles failed" >&2; exit 1; }
rm -f "$make_build.log"
# The Windows build, its installer, and its suites and journey under Wine with the real
# OpenVPN for Windows. The toolchain is made first where it is missing (a minute with the
# ready Qt part beside the checkout, 7 to 45 minutes from source). TOLVARA_SKIP_WINDOWS=1
# leaves the stage out of a quick local run.
if [ "${TOLVARA_SKIP_WINDOWS:-0}" != 1 ]; then
  "$here/scripts/windows/toolchain.sh"
  "$here/scripts/windows/build.sh"
  "$here/scripts/windows/test.sh"
fi
# The same suites built with AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# fuzzing run of every parser of outside input (FUZZ_SECONDS per target, default 60).
# TOLVARA_SKIP_HARDENING=1 leaves both out (a quick local run).
if [ "${TOLVARA_SKIP_HARDENING:-0}" != 1 ]; then
  TOLVARA_SANITIZE_BUILD_DIR=${TOLVARA_SANITIZE_BUILD_DIR:-${TOLVARA_BUILD_DIR:-$here/build}-asan} \
    "$here/scripts/sanitize.sh"
  TOLVARA_FUZZ_BUILD_DIR=${TOLVARA_FUZZ_BUILD_DIR:-${TOLVARA_BUILD_DIR:-$here/build}-fuzz} \
    "$here/scripts/fuzz.sh"
fi
