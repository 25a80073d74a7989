#!/usr/bin/env bash
# Runs one Windows program of the Windows build under Wine (CTest's runner for the Windows
# suites): the Qt and MinGW DLLs on WINEPATH (Qt finds its plugins from where its DLLs are), and a
# time limit, since a program that misses a DLL or plugin waits on an error dialog nobody closes.
# A QtTest suite writes its report to a file, because Wine passes a pipe's output
# unreliably; the report is printed afterwards. The exit status is the program's.
set -u
program=$1; shift
toolchain=${TOLVARA_WIN_TOOLCHAIN:-/var/cache/tolvara/win-toolchain}
qt=$toolchain/qt
gcc_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installers: nothing of ours needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$gcc_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"

report=
case "$(basename "$program")" in
  test_*)
    report=$(mktemp /tmp/tolvara-wine-report.XXXXXX)
    set -- "$@" -o "$(windows_path "$report"),txt"
    ;;
esac
timeout -k 10 "${TOLVARA_WINE_TIMEOUT:-300}" wine "$program" "$@" </dev/null
status=$?
if [ -n "$report" ]; then
  # The report is UTF-8 with CRLF line ends.
  tr -d '\r' <"$report"
  rm -f "$report"
fi
[ "$status" -eq 124 ] && echo "wine-run: $(basename "$program") did not end within the time limit" >&2
exit "$status"
