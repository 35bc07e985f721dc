#!/usr/bin/env bash
# Builds the fuzzers if needed, makes their seed files and runs the three of
# them side by side for SECONDS each, then prints what each one found. It
# fails when a fuzzer fails or when this run found anything.
#
#   tests/fuzz/run.sh BUILD_DIR SECONDS
#
# FUZZ_WORKERS (default 4) is the number of processes given to each fuzzer.
# Each fuzzer keeps its corpus in BUILD_DIR/fuzz/corpus/NAME and writes every
# crashing, hanging or over-allocating input to BUILD_DIR/fuzz/findings/NAME;
# its log is BUILD_DIR/fuzz/NAME.log. A later run goes on from the corpus.
# scripts/test runs it for a few seconds with one worker, as a smoke test.
set -euo pipefail

if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(mkdir -p "$1" && cd "$1" && pwd)
seconds=$2
workers=${FUZZ_WORKERS:-4}

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$source_dir" -B "$build_dir" \
        -DQUINBELL_FUZZ=ON -DQUINBELL_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --target fuzzers --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
bin=$build_dir/test-bin

work=$build_dir/fuzz
mkdir -p "$work"
"$bin/make_seeds" "$work/seeds"

# The inputs go to files that the loaders read back: in memory where possible.
scratch=$(mktemp -d "${FUZZ_TMPDIR:-/dev/shm}/quinbell-fuzz-XXXXXX" 2>/dev/null || mktemp -d)
fuzzers=()
# Stopping the run stops the fuzzers, which stop their workers.
trap 'kill "${fuzzers[@]}" 2>/dev/null || true; wait; rm -rf "$scratch"' EXIT

# An input that makes a loader allocate more than 1 GiB, hold more than 2 GiB
# or take more than 10 s is a finding like a crash.
run() {
    local name=$1 seeds=$2 max_len=$3
    local corpus=$work/corpus/$name findings=$work/findings/$name
    exec env TMPDIR="$scratch" SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1 \
        "$bin/${name}_fuzzer" "$corpus" "$work/seeds/$seeds" \
        -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -max_len="$max_len" \
        -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
        -artifact_prefix="$findings/" -print_final_stats=1 \
        >"$work/$name.log" 2>&1
}

count_findings() {
    find "$work/findings/$1" -type f | wc -l
}

echo "fuzzing for $seconds s with $workers workers each; logs in $work"
declare -A earlier
for name in picture cursor sound; do
    mkdir -p "$work/corpus/$name" "$work/findings/$name"
    earlier[$name]=$(count_findings "$name")
    run "$name" "$name" 65536 &
    fuzzers+=($!)
done
status=0
for pid in "${fuzzers[@]}"; do
    wait "$pid" || status=1
done
fuzzers=()

for name in picture cursor sound; do
    findings=$(count_findings "$name")
    new=$((findings - earlier[$name]))
    ((new == 0)) || status=1
    # The fork mode's last status line: executions, coverage and what failed.
    last=$(grep -E '^#[0-9]+: cov:' "$work/$name.log" | tail -n 1 || true)
    echo "$name: ${last:-no status line}; $new new, $findings in all in $work/findings/$name"
done
((status == 0)) || echo "the fuzzers failed or found inputs that break a loader: see the logs and findings above" >&2
exit $status
