#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers (clang, engine only, in build-fuzz) and
# runs them all at once, each for SECONDS (default 20) over its seed corpus in
# fuzz/corpus/<target>. Any finding (a crash, a sanitizer report, a leak, a slow input or
# one that takes too much memory) fails the run; the input that found it is kept in
# build-fuzz/findings/<target>/ and the report in build-fuzz/logs/<target>.log.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]    (targets: the folders of fuzz/corpus)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELGOR_LIBFUZZER=ON \
    -DPELGOR_GUI=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzzers >build-fuzz/build.log 2>&1 || { tail -40 build-fuzz/build.log; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

rm -rf build-fuzz/logs build-fuzz/findings build-fuzz/grown build-fuzz/tmp
mkdir -p build-fuzz/logs
pids=()
for target in "${targets[@]}"; do
    # New inputs go to a scratch copy, never into the seed corpus. Each target's own files
    # go to a temporary folder of its own: one that crashed leaves them there, beside its
    # findings, not in the caller's temporary folder.
    mkdir -p "build-fuzz/findings/$target" "build-fuzz/grown/$target" "build-fuzz/tmp/$target"
    TMPDIR=$PWD/build-fuzz/tmp/$target build-fuzz/fuzz/"${target}_fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=1536 \
        -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target/" \
        "build-fuzz/grown/$target" "fuzz/corpus/$target" >"build-fuzz/logs/$target.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
    target=${targets[$i]}
    if ! wait "${pids[$i]}"; then
        echo "FAILED: fuzzing $target found a fault (log: build-fuzz/logs/$target.log, input in build-fuzz/findings/$target/)"
        grep -m1 -E '^SUMMARY|^==[0-9]+==ERROR|ERROR: libFuzzer' "build-fuzz/logs/$target.log" || true
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "Every fuzz target ran ${seconds} s over its seeds without a finding (${#targets[@]} targets)."
exit "$status"
