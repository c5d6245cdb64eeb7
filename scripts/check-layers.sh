#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-layers.sh [--draw] [src folder]: fails when an include in src/ runs against the layers:
#   app/                                                 the window and its controls
#   sequence/                                            the sequences that join subsystems
#   capture/ templates/ scan/ calibration/ export/       the subsystems
#   settings/                                            the settings file
#   platform/                                            screen, files, errors
# A folder includes only from its own layer or the ones below; two subsystems never include
# each other both ways; nothing below app/ includes app/ or a control header. --draw prints
# every arrow between folders with the number of includes it stands for.
set -euo pipefail
cd "$(dirname "$0")/.."
draw=0
if [ "${1:-}" = --draw ]; then
    draw=1
    shift
fi
src=${1:-src}

rank() {
    case "$1" in
    app) echo 5 ;;
    sequence) echo 4 ;;
    capture | templates | scan | calibration | export) echo 3 ;;
    settings) echo 2 ;;
    platform) echo 1 ;;
    *) echo 0 ;;
    esac
}

# The widgets the window is built of; below app/ nothing may know them.
controls='QAbstractButton|QAbstractSlider|QButtonGroup|QCheckBox|QComboBox|QFileDialog|QFrame|QLabel|QLineEdit|QPushButton|QRadioButton|QSlider|QSpinBox|QToolButton'

declare -A arrows=()
failures=0
while IFS= read -r file; do
    from=${file#"$src"/}
    from=${from%%/*}
    [ -d "$src/$from" ] || continue
    while IFS= read -r included; do
        to=${included%%/*}
        [ "$to" = "$from" ] && continue
        [ -d "$src/$to" ] || continue
        arrows["$from $to"]=$((${arrows["$from $to"]:-0} + 1))
        if [ "$(rank "$to")" -gt "$(rank "$from")" ]; then
            echo "upward: $file includes $included" >&2
            failures=$((failures + 1))
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
    if [ "$from" != app ] && grep -En "^#include <($controls)>" "$file" >&2; then
        echo "control header below app/: $file" >&2
        failures=$((failures + 1))
    fi
done < <(find "$src" -name '*.h' -o -name '*.cpp' | sort)

for arrow in "${!arrows[@]}"; do
    read -r from to <<<"$arrow"
    if [ -n "${arrows["$to $from"]:-}" ] && [[ "$from" < "$to" ]]; then
        echo "folders use each other: $from and $to" >&2
        failures=$((failures + 1))
    fi
done

if [ "$draw" = 1 ]; then
    for arrow in "${!arrows[@]}"; do
        echo "$arrow ${arrows[$arrow]}"
    done | sort | awk '{printf "%-12s -> %-12s %3d includes\n", $1, $2, $3}'
fi
if [ "$failures" -gt 0 ]; then
    echo "layers: $failures violations" >&2
    exit 1
fi
echo "layers: ${#arrows[@]} arrows between folders, none upward, no two folders use each other"
