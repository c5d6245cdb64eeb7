#!/bin/bash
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
status=0
/usr/lib/wine/wine64 "$@" || status=$?
[ -f "$log" ] && cat "$log"
exit "$status"
