#!/usr/bin/env bash
# Fuzzes the readers of untrusted files and text with libFuzzer, under the
# address and undefined-behaviour sanitizers.
#   scripts/fuzz.sh [seconds] [target...]
# Each target (default: all) runs for the given seconds (default 60) on a
# copy of its seed corpus in fuzz/corpus/<target>; what the run adds to the
# corpus and any input that crashed, hung or tripped a sanitizer stay in
# build-fuzz/runs/<target>/. Prints per target how long it ran and what it
# found; exits non-zero when any target found something.
#
# Environment:
#   FUZZ_BUILD_DIR   build folder (default build-fuzz)
#   FUZZ_BUILD_JOBS  parallel compile jobs (default: number of cores)
#   TMPDIR           where the targets write their inputs (default /dev/shm)
#   FUZZ_BUILD_LOCK  a lock file the build step takes with flock, so that
#                    it does not run beside another build on a shared machine
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "usage: scripts/fuzz.sh [seconds] [target...]" >&2
  exit 2
fi
shift || true
all_targets=(ini password xls xlsx csv report_definition report_layout expression)
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  if [ ! -d "fuzz/corpus/$t" ]; then
    echo "fuzz.sh: no such target: $t (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done

for tool in clang clang++; do
  if ! command -v "$tool" >/dev/null; then
    echo "fuzz.sh: $tool is missing; scripts/install-deps.sh installs it" >&2
    exit 2
  fi
done

build=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}
lock=()
if [ -n "${FUZZ_BUILD_LOCK:-}" ]; then lock=(flock "$FUZZ_BUILD_LOCK"); fi

# Only the libraries the targets read with, instrumented for coverage; the
# programs get libFuzzer's main at link time (fuzz/CMakeLists.txt).
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $sanitize" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
    -DVANTIRO_FUZZ=ON -DVANTIRO_TESTS=OFF -DVANTIRO_BENCH=OFF \
    -DVANTIRO_ONLY="core;sheet;report;fuzz" >/dev/null
fi
programs=()
for t in "${targets[@]}"; do programs+=("fuzz_$t"); done
"${lock[@]}" cmake --build "$build" -j"$jobs" --target "${programs[@]}"

export QT_QPA_PLATFORM=offscreen
# The targets that read from a path write each input to a temporary file;
# in memory, where there is a file system there, so that writing (and the
# ini target's saving, which syncs) does not wait for the disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=0
summary=()
columns='%-18s %6s %11s %8s %7s  %s\n'

for t in "${targets[@]}"; do
  run="$build/runs/$t"
  rm -rf "$run"
  mkdir -p "$run/corpus" "$run/findings"
  cp "fuzz/corpus/$t"/. "$run/corpus/" -r
  dict=()
  if [ -f "fuzz/dict/$t.dict" ]; then dict=(-dict="$root/fuzz/dict/$t.dict"); fi
  echo "== $t: $seconds s"
  start=$(date +%s)
  status=0
  # One job on one core; an input that takes over 10 s is a hang, one that
  # takes over 2 GB of memory a finding as well.
  (cd "$run" && "$build/bin/fuzz_$t" corpus "${dict[@]}" \
    -max_total_time="$seconds" -jobs=1 -workers=1 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=findings/) || status=$?
  took=$(($(date +%s) - start))
  log="$run/fuzz-0.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" 2>/dev/null | tail -1 |
    grep -o '[0-9]*$' || true)
  cov=$(grep -Eo 'cov: [0-9]+' "$log" 2>/dev/null | tail -1 | grep -o '[0-9]*' || true)
  corpus=$(find "$run/corpus" -type f | wc -l)
  found=$(find "$run/findings" -type f | wc -l)
  if ((found > 0)); then
    failed=1
    result="FOUND $found: $(ls "$run/findings" | tr '\n' ' ')"
    grep -E 'ERROR: |SUMMARY: |runtime error|broken promise' "$log" | head -5 | sed 's/^/    /' || true
  elif ((status != 0)); then
    failed=1
    result="FAILED (exit $status), see $log"
    grep -E 'ERROR: |SUMMARY: |runtime error|broken promise' "$log" | head -5 | sed 's/^/    /' || true
  else
    result="nothing found"
  fi
  line=$(printf "$columns" "$t" "${took}s" "${runs:-?}" "${cov:-?}" "$corpus" "$result")
  printf '%s\n' "$line"
  summary+=("$line")
done

echo
printf "$columns" target time runs coverage corpus result
printf '%s\n' "${summary[@]}"
if ((failed)); then
  echo "Findings are in $build/runs/<target>/findings; the log of each run is its fuzz-0.log."
fi
exit "$failed"
