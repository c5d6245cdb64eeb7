#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz.sh <seconds> [target...]: builds the fuzz targets (the asan preset: Clang with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for the given time on its seed
# corpus, two at a time. Corpora grow in build-asan/fuzz/corpus; findings land in
# build-asan/fuzz/findings and fail the run. Default targets: all seven.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz.sh <seconds> [target...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ProfileFileFuzz StrToIntFuzz BmpFuzz SlotPairFuzz ScanFuzz ScaleBarFuzz
    LanguageDataFuzz)

scripts/install-deps.sh build lint
scripts/build.sh --preset asan >/dev/null
work=build-asan/fuzz
mkdir -p "$work/corpus" "$work/findings"
QT_QPA_PLATFORM=offscreen "$work/ringwacht_fuzz_seeds" "$work/seeds"

corpus_of() {
    case "$1" in
    ProfileFileFuzz) echo profile ;;
    StrToIntFuzz) echo strtoint ;;
    BmpFuzz) echo bmp ;;
    SlotPairFuzz) echo pair ;;
    ScanFuzz) echo scan ;;
    ScaleBarFuzz) echo scalebar ;;
    LanguageDataFuzz) echo langdata ;;
    esac
}

run() {
    local target=$1 name
    name=$(corpus_of "$target")
    mkdir -p "$work/corpus/$name"
    QT_QPA_PLATFORM=offscreen "$work/$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/findings/$target-" \
        "$work/corpus/$name" "$work/seeds/$name" >"$work/$target.log" 2>&1
}

pids=()
for target in "${targets[@]}"; do
    run "$target" &
    pids+=($!)
    if [ ${#pids[@]} -ge 2 ]; then
        wait "${pids[0]}" || true
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

failed=0
for target in "${targets[@]}"; do
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$work/$target.log")
    if grep -q -E 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error|deadly signal' \
        "$work/$target.log" || [ -z "$runs" ]; then
        echo "$target: FINDING after ${runs:-?} runs; see $work/$target.log"
        grep -m5 -E 'ERROR|runtime error|SUMMARY' "$work/$target.log" || true
        failed=1
    else
        echo "$target: ${runs} runs in ${seconds} s, no finding"
    fi
done
exit $failed
