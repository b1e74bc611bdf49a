#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in
# build-fuzz and runs each in turn for SECONDS over a scratch copy of its
# saved corpus, so that the corpus in the tree does not grow by itself.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]
#
# Targets: list_reader format_writer data_loader lamda_reader
# data_file_agreement catalogue_reader (default: all).  Environment:
#   FUZZ_RUNS=N   stop each target after N inputs as well (or only, with
#                 SECONDS 0)
#   CXX           the clang to use (default clang++)
#
# Everything a run leaves is in fuzz-out/<target>/: the log, the grown
# corpus and any input that found a fault (crash-*, leak-*, timeout-*,
# oom-*).  Those inputs are kept from run to run; copy one into
# fuzz/corpus/<target>/ under a name that says what it found, once the
# fault is fixed, so that every build replays it.
# Exit status 1 when a target found a fault.
set -euo pipefail

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(list_reader format_writer data_loader lamda_reader data_file_agreement catalogue_reader)

cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz
out=$root/fuzz-out
cxx=${CXX:-clang++}
case "$($cxx --version 2>/dev/null | head -1)" in
  *clang*) ;;
  *) echo "fuzz: $cxx is not clang; set CXX to a clang++ with libFuzzer" >&2; exit 2 ;;
esac

# The libraries get the sanitizers and the fuzzer's coverage
# instrumentation; the fuzz binaries add the libFuzzer runtime.  No
# NDEBUG: assertions stay on.
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined"
flags+=" -fno-sanitize-recover=all -fsanitize=fuzzer-no-link"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_CXX_FLAGS="$flags" -DROTLINES_TESTS=ON -DROTLINES_FUZZ=ON >/dev/null
cmake --build "$build" -j 2 --target "${targets[@]/#/fuzz_}"

# Longest input per target: a value longer than the reader takes, a data
# file with more transitions than the tables hold, a LAMDA file with a
# transition for every pair of linepop's levels.
max_len() {
  case $1 in
    list_reader) echo 8192 ;;
    data_loader) echo 16384 ;;
    lamda_reader) echo 32768 ;;
    catalogue_reader) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

limits=()
[ "$seconds" -gt 0 ] && limits+=(-max_total_time="$seconds")
[ -n "${FUZZ_RUNS:-}" ] && limits+=(-runs="$FUZZ_RUNS")

found=0
summary=()
for t in "${targets[@]}"; do
  dir=$out/$t
  rm -rf "$dir/corpus"
  mkdir -p "$dir/corpus" "$dir/faults"
  cp "$root/fuzz/corpus/$t"/* "$dir/corpus/"
  before=$(ls "$dir/faults" | wc -l)
  echo "fuzz: $t: ${limits[*]} ..."
  status=0
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz/fuzz_$t" "$dir/corpus" "${limits[@]}" -close_fd_mask=3 \
      -max_len="$(max_len "$t")" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$dir/faults/" >"$dir/log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -1)
  size=$(ls "$dir/corpus" | wc -l)
  after=$(ls "$dir/faults" | wc -l)
  line="$t: ${execs:-?} executions, ${rate:-?} exec/s, corpus $size inputs"
  if [ "$status" -ne 0 ] || [ "$after" -gt "$before" ]; then
    found=1
    line+=", FAULT (exit $status) - see $dir/log and $dir/faults/"
    grep -m 3 -E 'ERROR|SUMMARY|fuzz check failed|runtime error' "$dir/log" | sed 's/^/    /' || true
  else
    line+=", no fault"
  fi
  echo "fuzz: $line"
  summary+=("$line")
done

echo
printf 'fuzz: %s\n' "${summary[@]}"
exit $found
