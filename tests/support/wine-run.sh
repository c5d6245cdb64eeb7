#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# wine-run.sh <program.exe> [args...]
# Runs a Windows program built with MinGW-w64 under Wine (the 64-bit loader alone: the
# `wine` wrapper wants a 32-bit part), with the Qt and MinGW runtime DLLs found through
# WINEPATH. RINGWACHT_QT_MINGW names the Qt folder; WINEPREFIX the prefix (made on first use).
# A Qt Test program's console output does not come through Wine: given "-o <file>,txt" it
# writes its log there, and the log is printed when the program has ended.
set -euo pipefail
qt="${RINGWACHT_QT_MINGW:?set RINGWACHT_QT_MINGW to the Qt built for MinGW}"
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/ringwacht/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="Z:$qt/bin;Z:$runtime;Z:/usr/x86_64-w64-mingw32/lib"
export QT_PLUGIN_PATH="Z:$qt/plugins"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
fi
log=
args=("$@")
for ((i = 1; i + 1 < ${#args[@]}; ++i)); do
    [ "${args[i]}" = -o ] && [[ ${args[i + 1]} == *,txt ]] && log=${args[i + 1]%,txt}
done
if [ -z "$log" ]; then
    exec /usr/lib/wine/wine64 "$@"
fi
rm -f "$log"
# Now and then a program under Wine does not exit after main() returned (seen with the Qt Test
# programs, about one run in twenty). Once the log is complete the result is known: such a
# program is given 10 s and then ended, its status taken from the log's totals.
/usr/lib/wine/wine64 "$@" &
pid=$!
finished=0
while kill -0 "$pid" 2>/dev/null; do
    if grep -q '^\*\*\*\*\*\*\*\*\* Finished testing' "$log" 2>/dev/null; then
        finished=$((finished + 1))
        if [ "$finished" -gt 100 ]; then
            echo "wine-run.sh: the program did not exit after its log was complete; ended" >&2
            kill "$pid" 2>/dev/null || true
            break
        fi
    fi
    sleep 0.1
done
status=0
wait "$pid" || status=$?
[ -f "$log" ] && cat "$log"
if [ "$finished" -gt 100 ]; then
    grep -Eq '^Totals: [0-9]+ passed, 0 failed' "$log" && exit 0
    exit 1
fi
exit "$status"
