#!/usr/bin/env bash
# Sets up, builds and runs every test. CTest runs each test on its own; after it every test
# program, the window programs included, runs once whole, in shuffled order and twice over, which shows
# a test that leans on another or leaves state behind; scripts/check_layers.py checks that
# every library reaches only downward (cmake/layers.txt). Then the engine, pelgor-cli and their tests are
# built again with AddressSanitizer and UndefinedBehaviorSanitizer (LeakSanitizer included) in
# build-asan, without the GUI, and run once more: any finding fails. The engine's test
# programs that start threads run under ThreadSanitizer (build-tsan). Last, every file
# reader's libFuzzer target runs 20 seconds over its seeds (scripts/fuzz.sh).
# The manual's help pages and man pages are built with the rest (from docs/), and CTest
# checks their links (scripts/check_links.py), that every help address of the code resolves
# to an installed page, and that the man pages render and agree with pelgor-cli --help.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

# Every library in one direction: no include, link or needed symbol runs up.
layers=0
python3 scripts/check_layers.py build || layers=1

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"

# The tests' temporary files go to a private folder, in memory where the machine has it
# (the tests write many small files); whatever the tests leave in it is a failure.
tmp_parent=/dev/shm
[ -d "$tmp_parent" ] && [ -w "$tmp_parent" ] || tmp_parent=${TMPDIR:-/tmp}
export TMPDIR
TMPDIR=$(mktemp -d "$tmp_parent/pelgor_tests_XXXXXX")
trap 'rm -rf "$TMPDIR"' EXIT

# The test programs, from CTest's own list, so a program that runs under a wrapper (the
# private X server) keeps it: one line per program, its name, a TAB, then the command.
mapfile -t programs < <(ctest --test-dir build --show-only=json-v1 | python3 -c '
import json, os, shlex, sys
seen = {}
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    cut = next((i for i, a in enumerate(command) if a.startswith("--gtest_filter=")), None)
    # a window test program CTest runs whole under the private X server: the server and
    # the program alone (its scripts and the end-to-end sessions are no test programs)
    whole = (len(command) == 2 and command[0].endswith("xvfb-test.sh")
             and not command[1].endswith((".sh", ".py")))
    if cut is None and not whole:
        continue
    prefix = tuple(command[:cut])
    folder = next((p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), ".")
    seen.setdefault(prefix, folder)
for prefix, folder in seen.items():
    name = os.path.basename(prefix[-1])
    print(name + "\t" + "cd " + shlex.quote(folder) + " && " + shlex.join(prefix)
          + " --gtest_shuffle --gtest_repeat=2")
')

# What failed, said again at the end, where a log cut to its tail still shows it.
failures=()
failed() {
    echo "$1"
    failures+=("$1")
    status=1
}
ctest_failures() {
    tr '\n' ' ' < build/Testing/Temporary/LastTestsFailed.log 2>/dev/null || echo "see CTest's list above"
}
# Why each test of the last CTest run failed: its "FAIL: ..." line (an end-to-end session
# prints its reason first, before a long accessible tree), GoogleTest's failures and failed cases,
# a few lines each, then the last lines of its output, which show a crash or a time-out.
ctest_failure_reasons() {
    python3 - build/Testing/Temporary/LastTestsFailed.log build/Testing/Temporary/LastTest.log <<'PY' || true
import re, sys
failed = [line.split(":", 1)[-1].strip() for line in open(sys.argv[1]) if line.strip()]
log = open(sys.argv[2], errors="replace").read()
for name in failed:
    for part in re.findall(r"^\d+/\d+ Test: " + re.escape(name) + r"\n(.*?)(?=^\d+/\d+ Testing: |\Z)", log, re.S | re.M):
        output, _, trailer = part.partition("<end of output>")
        lines = [l[:200] for l in output.splitlines() if l.strip()]
        reasons = [i for i, l in enumerate(lines)
                   if l.startswith(("FAIL: ", "[  FAILED  ]")) or l.endswith(": Failure")][:2]
        print("---- " + name + ": " + " ".join(l for l in trailer.splitlines() if l.startswith("Test ") and "time" not in l))
        for i in reasons:
            print("\n".join(lines[i:i + 3]))
        print("\n".join(lines[-6:]))
PY
}
status=0
[ "$layers" -eq 0 ] || failed "FAILED: a library reaches upward or undeclared (scripts/check_layers.py)"
ctest --test-dir build --output-on-failure -j "$(nproc)" -LE a11y \
    || failed "FAILED in CTest: $(ctest_failures)
$(ctest_failure_reasons)"
# The end-to-end desktop sessions (an X server, two buses, a window manager and pelgor
# each) after the rest, on a quieter machine; one that fails runs once more, as the start
# of such a session can miss its time on a loaded machine, and CTest prints both runs.
ctest --test-dir build --output-on-failure -j "$(nproc)" -L a11y --repeat until-pass:2 \
    || failed "FAILED in CTest's accessibility sessions, twice: $(ctest_failures)
$(ctest_failure_reasons)"

# After CTest, not beside it: the two together load the machine so much that the private
# X sessions of the window tests start too slowly.
names=()
pids=()
# outside CTest too, a toolkit call from a worker thread stops a GUI test program
export PELGOR_TOOLKIT_THREAD_GUARD=$PWD/build/gui/winemu/libpelgor_toolkit_thread_guard.so
# At most as many programs at once as the machine has processors: each window program
# starts an X server of its own, and too many at once start too slowly.
for line in "${programs[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do sleep 1; done
    name=${line%%$'\t'*}
    bash -c "${line#*$'\t'}" >"$logs/$name.log" 2>&1 &
    names+=("$name")
    pids+=($!)
done
for i in "${!pids[@]}"; do
    code=0
    wait "${pids[$i]}" || code=$?
    if [ "$code" -ne 0 ]; then
        # its exit code, failed cases, why the first ones failed and its last lines go into
        # the summary, which a log cut to its tail keeps
        failed "FAILED when run whole, shuffled and repeated: ${names[$i]}, exit code $code (log: $logs/${names[$i]}.log)
$(grep -E '^\[  FAILED  \]' "$logs/${names[$i]}.log" | sort -u | head -n 8)
$(grep -E -A 4 ': Failure$' "$logs/${names[$i]}.log" | cut -c 1-300 | head -n 20)
$(tail -n 12 "$logs/${names[$i]}.log")"
    fi
done
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELGOR_GUI=OFF -DPELGOR_SANITIZE=ON >/dev/null
cmake --build build-asan
if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
     UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     ctest --test-dir build-asan --output-on-failure -j "$(nproc)"; then
    failed "FAILED under the address and undefined-behaviour sanitizers (build-asan)"
fi

# The engine's test programs that use threads, built with ThreadSanitizer in build-tsan,
# with assertions on so that the debug checks of the thread rules run as well. Only the
# tests that start threads run (worker opens, live requests and runs, sensitivity workers,
# run_in_thread and the text channel it hands over, the message counts a run load puts back,
# the threads stress test); every report fails the run.
tsan_tests=(
    "runtime_tests Sync.*:RequestSlots.*:LineInput.EachThreadReadsItsOwnInputs:HblkTest.ThreadsMakeAndReleaseHandlesWhileAnotherReads"
    "session_tests EngineThreadsStress.*:MessageSettingsThreads.*:TextChannelThreads.*:LiveRequests.*:LiveRun.*:ModelState.OpeningOnAWorker*:DisplayRuns.LoadingKeepsTheCallersCountsAndThoseOtherThreadsMakeMeanwhile"
    "analysis_tests SensitivityPool.*"
    "sim_tests SimulateRun.ALiveRun*"
)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
    -DPELGOR_GUI=OFF -DPELGOR_TSAN=ON >/dev/null
cmake --build build-tsan --target $(for t in "${tsan_tests[@]}"; do echo "${t%% *}"; done)
for t in "${tsan_tests[@]}"; do
    program=${t%% *}
    folder=$(find build-tsan -name "$program" -type f -perm -u+x -printf '%h\n' | head -n 1)
    log=$PWD/$logs/tsan_$program.log
    suppressions=$PWD/scripts/tsan.supp
    if ! (cd "$folder" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$suppressions" \
          "./$program" --gtest_filter="${t#* }" >"$log" 2>&1); then
        failed "FAILED under the thread sanitizer: $program (log: $logs/tsan_$program.log)"
        grep -E -A 30 '^WARNING: ThreadSanitizer|^\[  FAILED  \]' "$log" | head -n 60 || true
    fi
done

# Every file reader fuzzed briefly from its seeds (clang build in build-fuzz).
if ! scripts/fuzz.sh 20; then
    failed "FAILED: fuzzing found a fault (build-fuzz/logs, build-fuzz/findings)"
fi

left=$(ls -A "$TMPDIR")
if [ -n "$left" ]; then
    echo "$left"
    failed "FAILED: the tests left the files above in the temporary folder"
fi
for line in "${failures[@]}"; do
    echo "$line"
done
# a full disk or temporary folder shows as many unrelated faults
[ "$status" -eq 0 ] || df -h . "$TMPDIR"
[ "$status" -eq 0 ] && echo "Every test program also passed whole, shuffled and repeated (${#names[@]} programs), and under the sanitizers."
exit "$status"
