#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# version-redirected.sh <emulator> <ringwacht.exe>
# `ringwacht --version > v.txt` fills the file: a program of the window subsystem keeps the
# standard output it was given rather than reopening its parent's console. Once redirected
# by the shell that starts Wine, and once from a command prompt with a console of its own (a
# pseudo terminal gives Wine's cmd one), as a user types it. Prints the file.
set -euo pipefail
emulator=$1 exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }

"$emulator" "$exe" --version >"$work/shell.txt"
[ -s "$work/shell.txt" ] || fail "redirected by the shell: the file is empty"

cat >"$work/prompt.sh" <<SCRIPT
#!/bin/bash
exec "$emulator" cmd /c "$(winpath "$exe") --version > $(winpath "$work/prompt.txt")"
SCRIPT
chmod +x "$work/prompt.sh"
script -qec "$work/prompt.sh" /dev/null >/dev/null </dev/null
[ -s "$work/prompt.txt" ] || fail "redirected in a command prompt with a console: the file is empty"
cmp -s "$work/shell.txt" "$work/prompt.txt" || fail "the two answers differ"
cat "$work/prompt.txt"
