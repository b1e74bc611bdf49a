#!/usr/bin/env bash
# Benchmark of both programs on their largest default inputs:
#   linepop on a transition data file of 50 levels and 1225 transitions,
#   rotlad on a constants file that asks for J = 0 .. 20.
#
# Prints for each program, beside a trivial process start (/bin/true):
#   - the median wall time of many runs (start-up included),
#   - the instruction count (valgrind --tool=callgrind, total Ir), where
#     valgrind is installed,
#   - the peak resident memory (GNU time, or getrusage through the small
#     wrapper bench/peak_rss.c), and the peak heap (valgrind
#     --tool=massif) where valgrind is installed.
#
# Usage: bash bench/run.sh          (after `make build`; `make bench` does both)
# Environment: BUILD_DIR (default: build), RUNS (default: 300).
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
runs=${RUNS:-300}
work=$build/bench

linepop=$build/linepop/linepop
rotlad=$build/rotlad/rotlad
for p in "$linepop" "$rotlad"; do
  [ -x "$p" ] || { echo "bench: $p is missing; build first (make build)" >&2; exit 1; }
done
truebin=$(command -v true)
[ "$truebin" != true ] || truebin=/bin/true

bash "$root/bench/make_inputs.sh" "$work"
cd "$work"

# One run of a benchmark case: the program with its answers on standard
# input, in the work folder.
run_case() {
  case $1 in
    true) "$truebin" </dev/null ;;
    rotlad) "$rotlad" <rotlad.in ;;
    linepop) "$linepop" <linepop.in ;;
  esac
}
command_of() {
  case $1 in
    true) echo "$truebin" ;;
    rotlad) echo "$rotlad" ;;
    linepop) echo "$linepop" ;;
  esac
}
input_of() {
  case $1 in
    true) echo /dev/null ;;
    rotlad) echo rotlad.in ;;
    linepop) echo linepop.in ;;
  esac
}

cases=(true rotlad linepop)

# Every case must run cleanly before it is measured.
for c in "${cases[@]}"; do
  run_case "$c" >/dev/null || { echo "bench: $c failed" >&2; exit 1; }
done
[ "$(grep -c ' L = ' full_20K.txt)" -eq 1225 ] ||
  { echo "bench: linepop's report does not hold 1225 rows" >&2; exit 1; }
[ "$(grep -c . rotor.dat)" -eq 67 ] ||
  { echo "bench: rotlad's file does not hold 21 levels and 20 lines" >&2; exit 1; }

# Microseconds since the epoch.
now_us() {
  if [ -n "${EPOCHREALTIME:-}" ]; then
    local t=$EPOCHREALTIME
    echo $(( 10#${t%.*} * 1000000 + 10#${t#*.} ))
  else
    echo $(( $(date +%s%N) / 1000 ))
  fi
}

# Wall time: the cases take turns, so that a drift of the machine's speed
# touches all of them alike.
declare -A times
for c in "${cases[@]}"; do times[$c]=; done
for ((i = 0; i < runs; i++)); do
  for c in "${cases[@]}"; do
    t0=$(now_us)
    run_case "$c" >/dev/null
    t1=$(now_us)
    times[$c]+="$((t1 - t0)) "
  done
done
median_ms() {
  tr ' ' '\n' <<<"$1" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                              printf "%.3f", m / 1000 }'
}

# Instructions, total Ir of the whole process.
instructions() {
  local out=$work/callgrind.$1.out
  valgrind --tool=callgrind --callgrind-out-file="$out" "$(command_of "$1")" \
    <"$(input_of "$1")" >/dev/null 2>&1
  grep -E '^(summary|totals):' "$out" | head -1 | awk '{ print $2 }'
}

# Peak heap in bytes (massif).
heap_peak() {
  local out=$work/massif.$1.out
  valgrind --tool=massif --massif-out-file="$out" "$(command_of "$1")" \
    <"$(input_of "$1")" >/dev/null 2>&1
  awk -F= '/^mem_heap_B=/ { if ($2 > m) m = $2 } END { print m + 0 }' "$out"
}

# Peak resident set size in KiB: GNU time, or else a tiny wrapper around
# getrusage built from bench/peak_rss.c.
rss_tool=
if /usr/bin/time -f %M true >/dev/null 2>&1; then
  rss_tool=time
else
  for cc in "${CC:-cc}" gcc clang; do
    if command -v "$cc" >/dev/null &&
       "$cc" -O2 -o "$work/peak_rss" "$root/bench/peak_rss.c" 2>/dev/null; then
      rss_tool=wrapper
      break
    fi
  done
fi
peak_rss_kib() {
  case $rss_tool in
    time)
      /usr/bin/time -f %M -o "$work/rss.$1" "$(command_of "$1")" \
        <"$(input_of "$1")" >/dev/null 2>&1
      tail -1 "$work/rss.$1" ;;
    wrapper) "$work/peak_rss" "$(input_of "$1")" "$(command_of "$1")" ;;
    *) echo "n/a" ;;
  esac
}

have_valgrind=false
command -v valgrind >/dev/null && have_valgrind=true

echo "rotlines benchmark: $(uname -m), $(nproc 2>/dev/null || echo '?') cores, $runs runs each"
echo "build: $build ($(grep -E '^CMAKE_BUILD_TYPE:' "$build/CMakeCache.txt" 2>/dev/null | cut -d= -f2))"
echo "inputs: linepop full.dat (50 levels, 1225 transitions) at 20 K; rotlad rotor.const (J = 0 .. 20)"
echo
printf '%-9s %14s %16s %15s %15s\n' program "median wall" instructions "peak RSS" "peak heap"
for c in "${cases[@]}"; do
  wall=$(median_ms "${times[$c]}")
  rss=$(peak_rss_kib "$c")
  if $have_valgrind; then
    ir=$(instructions "$c")
    heap=$(heap_peak "$c")
    ir_text=$(sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/' -e 'ta' <<<"$ir")
    heap_text="$((heap / 1024)) KiB"
  else
    ir= ir_text="n/a" heap_text="n/a"
  fi
  [ "$c" = true ] && name=/bin/true || name=$c
  printf '%-9s %11s ms %16s %11s KiB %15s\n' "$name" "$wall" "$ir_text" "$rss" "$heap_text"
  case $c in
    linepop) goal_ir=8000000 ;;
    rotlad) goal_ir=2000000 ;;
    *) goal_ir= ;;
  esac
  if [ -n "$goal_ir" ]; then
    verdict=()
    if [ -n "$ir" ]; then
      if [ "$ir" -lt "$goal_ir" ]; then verdict+=("instructions within goal $goal_ir")
      else verdict+=("instructions OVER goal $goal_ir"); fi
    fi
    if [[ $rss =~ ^[0-9]+$ ]]; then
      if [ "$rss" -lt 4096 ]; then verdict+=("memory within goal 4096 KiB")
      else verdict+=("memory OVER goal 4096 KiB"); fi
    fi
    [ ${#verdict[@]} -eq 0 ] || printf '%-9s   %s\n' "" "$(IFS=';'; echo "${verdict[*]}" | sed 's/;/; /g')"
  fi
done
echo
echo "Goals hold for an x86-64 Release build.  Instructions and memory count the"
echo "whole process, dynamic loading included; /bin/true is the floor."
if $have_valgrind; then
  echo "Profiles: callgrind_annotate $work/callgrind.linepop.out"
fi

echo
bash "$root/bench/ltemodel_grid.sh" "$build"
