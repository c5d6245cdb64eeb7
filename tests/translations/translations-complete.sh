#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# translations-complete.sh LUPDATE ROOT: fails when a language the program ships
# (ROOT/translations/ringwacht_*.ts) lacks a text of the program's or has one unfinished:
# Qt's lupdate brings a copy of each file up to date with the texts in ROOT/src, and the copy
# must equal the file, with every message translated.
set -euo pipefail
lupdate=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
for ts in "$root"/translations/ringwacht_*.ts; do
    copy=$work/$(basename "$ts")
    cp "$ts" "$copy"
    "$lupdate" -silent -no-obsolete -locations none "$root/src" -ts "$copy" >/dev/null 2>&1
    if ! cmp -s "$ts" "$copy"; then
        echo "$(basename "$ts") is not up to date with src/ (scripts/update-translations.sh):" >&2
        diff -u "$ts" "$copy" >&2 || true
        failures=$((failures + 1))
    fi
    if grep -q 'type="unfinished"\|type="vanished"\|<translation></translation>\|<translation/>' "$copy"; then
        echo "$(basename "$ts") has texts without a translation:" >&2
        grep -B3 'type="unfinished"\|<translation></translation>\|<translation/>' "$copy" >&2 || true
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "every text translated"
exit "$failures"
