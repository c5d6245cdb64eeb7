#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# windows-resources.sh <ringwacht.exe> <version>
# The program file carries what Explorer shows: the icon at 16, 32, 48 and 256 pixels, and
# the version information with the product's name, description and version.
set -euo pipefail
exe=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

wrestool -x -t 14 "$exe" >"$work/icon.ico" || fail "no icon group in $exe"
sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16 32 48 256 " ] || fail "icon sizes: $sizes"

# The version block's strings are UTF-16: each value follows its name.
wrestool -x --raw -t 16 "$exe" >"$work/version.bin" || fail "no version information"
strings -n 1 -el "$work/version.bin" >"$work/version.txt"
value() { awk -v key="$1" 'found { print; exit } $0 == key { found = 1 }' "$work/version.txt"; }
[ "$(value ProductName)" = Ringwacht ] || fail "ProductName: $(value ProductName)"
[ "$(value ProductVersion)" = "$version" ] || fail "ProductVersion: $(value ProductVersion)"
[ "$(value FileVersion)" = "$version" ] || fail "FileVersion: $(value FileVersion)"
[ -n "$(value FileDescription)" ] || fail "no FileDescription"
echo "icon at $sizes px; Ringwacht $version, \"$(value FileDescription)\""
