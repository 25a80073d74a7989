#!/usr/bin/env bash
# The client's translations (translations/tolvara_<language>.ts), kept with Qt's tools:
#   scripts/translations.sh update   takes every text of the code into the .ts files (new
#                                    texts come in unfinished; texts gone from the code go)
#   scripts/translations.sh check    fails when a text of the code has no entry in the .ts
#                                    files, or an entry of a shipped language is unfinished
# The build compiles the .ts files with lrelease and embeds them (CMakeLists.txt).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || "$here/scripts/install-deps.sh"
languages=(de fr es it pt_BR nl pl tr ru ja zh_CN ko ar)

run_lupdate() { # run_lupdate FOLDER: the .ts files in FOLDER made current with the code
  local ts=()
  for language in "${languages[@]}"; do ts+=("$1/tolvara_$language.ts"); done
  (cd "$here" && "$lupdate" -silent -no-obsolete -locations none -source-language en \
    src -ts "${ts[@]}")
}

case "${1:-check}" in
  update)
    for language in "${languages[@]}"; do
      file=$here/translations/tolvara_$language.ts
      [ -f "$file" ] || printf '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="%s" sourcelanguage="en"></TS>\n' "$language" >"$file"
    done
    run_lupdate "$here/translations"
    ;;
  check)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$here"/translations/tolvara_*.ts "$work/"
    run_lupdate "$work" >/dev/null 2>&1
    status=0
    for language in "${languages[@]}"; do
      if ! cmp -s "$work/tolvara_$language.ts" "$here/translations/tolvara_$language.ts"; then
        echo "translations: tolvara_$language.ts is not current with the code (scripts/translations.sh update):" >&2
        diff "$here/translations/tolvara_$language.ts" "$work/tolvara_$language.ts" | grep '^[<>].*<source>' | head -5 >&2 || true
        status=1
      fi
      unfinished=$(grep -c 'type="unfinished"' "$here/translations/tolvara_$language.ts" || true)
      if [ "$unfinished" -gt 0 ]; then
        echo "translations: tolvara_$language.ts has $unfinished unfinished entries" >&2
        status=1
      fi
    done
    [ "$status" -eq 0 ] && echo "translations: ${#languages[@]} languages, every text of the code translated"
    exit "$status"
    ;;
  *) echo "usage: $0 update|check" >&2; exit 2 ;;
esac
