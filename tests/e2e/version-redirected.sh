#!/bin/bash
# version-redirected.sh <emulator> <ringwacht.exe>
# `ringwacht --version > v.txt` fills the file: a program of the window subsystem keeps the
# standard output it was given rather than reopening its parent's console. Prints the file.
set -euo pipefail
emulator=$1 exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$emulator" "$exe" --version >"$work/v.txt"
[ -s "$work/v.txt" ] || { echo "FAILED: the redirected answer is empty" >&2; exit 1; }
cat "$work/v.txt"
