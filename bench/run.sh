#!/usr/bin/env bash
# Benchmark of the programs on their largest default inputs:
#   linepop on a transition data file of 50 levels and 1225 transitions,
#   rotlad on a constants file that asks for J = 0 .. 20,
#   molconv on the largest LAMDA file of ../shared/field/lamda where that
#   folder is there, else on a stand-in of the same shape and size
#   (bench/make_inputs.sh), beside molconv --version, its start-up alone;
# then ltemodel over a temperature grid (bench/ltemodel_grid.sh) and
# molfile's catalogue reader on 10^6 generated cards
# (bench/catalogue_read.sh).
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
molconv=$build/molconv/molconv
for p in "$linepop" "$rotlad" "$molconv"; do
  [ -x "$p" ] || { echo "bench: $p is missing; build first (make build)" >&2; exit 1; }
done
truebin=$(command -v true)
[ "$truebin" != true ] || truebin=/bin/true

bash "$root/bench/make_inputs.sh" "$work"
cd "$work"

# The largest LAMDA file at hand.
lamda=$work/rotor.lamda
lamda_name="stand-in rotor.lamda"
field=$root/../shared/field/lamda
if [ -d "$field" ]; then
  largest=$(ls -S "$field"/*.dat 2>/dev/null | head -1 || true)
  if [ -n "$largest" ]; then
    lamda=$largest
    lamda_name="$(basename "$largest") from ../shared/field/lamda"
  fi
fi
lamda_kb=$(( $(wc -c <"$lamda") / 1024 ))

# A benchmark case: its command line in cmd, its standard input in input.
set_case() {
  case $1 in
    true) cmd=("$truebin") input=/dev/null ;;
    rotlad) cmd=("$rotlad") input=rotlad.in ;;
    linepop) cmd=("$linepop") input=linepop.in ;;
    molconv_start) cmd=("$molconv" --version) input=/dev/null ;;
    molconv) cmd=("$molconv" "$lamda" converted.dat) input=/dev/null ;;
  esac
}
# One run of a case, in the work folder.
run_case() {
  set_case "$1"
  "${cmd[@]}" <"$input"
}

cases=(true rotlad linepop molconv_start molconv)

# Every case must run cleanly before it is measured.
for c in "${cases[@]}"; do
  run_case "$c" >/dev/null || { echo "bench: $c failed" >&2; exit 1; }
done
[ "$(grep -c ' L = ' full_20K.txt)" -eq 1225 ] ||
  { echo "bench: linepop's report does not hold 1225 rows" >&2; exit 1; }
[ "$(grep -c . rotor.dat)" -eq 67 ] ||
  { echo "bench: rotlad's file does not hold 21 levels and 20 lines" >&2; exit 1; }
[ "$(sed -n 2p converted.dat)" -ge 1 ] 2>/dev/null ||
  { echo "bench: molconv's file holds no levels" >&2; exit 1; }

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
  set_case "$1"
  valgrind --tool=callgrind --callgrind-out-file="$out" "${cmd[@]}" <"$input" >/dev/null 2>&1
  grep -E '^(summary|totals):' "$out" | head -1 | awk '{ print $2 }'
}

# Peak heap in bytes (massif).
heap_peak() {
  local out=$work/massif.$1.out
  set_case "$1"
  valgrind --tool=massif --massif-out-file="$out" "${cmd[@]}" <"$input" >/dev/null 2>&1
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
  set_case "$1"
  case $rss_tool in
    time)
      /usr/bin/time -f %M -o "$work/rss.$1" "${cmd[@]}" <"$input" >/dev/null 2>&1
      tail -1 "$work/rss.$1" ;;
    wrapper) "$work/peak_rss" "$input" "${cmd[@]}" ;;
    *) echo "n/a" ;;
  esac
}

have_valgrind=false
command -v valgrind >/dev/null && have_valgrind=true

echo "rotlines benchmark: $(uname -m), $(nproc 2>/dev/null || echo '?') cores, $runs runs each"
echo "build: $build ($(grep -E '^CMAKE_BUILD_TYPE:' "$build/CMakeCache.txt" 2>/dev/null | cut -d= -f2))"
echo "inputs: linepop full.dat (50 levels, 1225 transitions) at 20 K; rotlad rotor.const (J = 0 .. 20);"
echo "        molconv $lamda_name ($lamda_kb KiB); molconv_start is molconv --version"
echo
printf '%-13s %14s %16s %15s %15s\n' program "median wall" instructions "peak RSS" "peak heap"
declare -A ir_of wall_of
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
  printf '%-13s %11s ms %16s %11s KiB %15s\n' "$name" "$wall" "$ir_text" "$rss" "$heap_text"
  ir_of[$c]=$ir
  wall_of[$c]=$wall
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
    [ ${#verdict[@]} -eq 0 ] || printf '%-13s   %s\n' "" "$(IFS=';'; echo "${verdict[*]}" | sed 's/;/; /g')"
  fi
done

# molconv: the conversion is what a run costs beyond the program's
# start-up (molconv --version); the goal is well under the start-up
# itself.  The processor time (user + system, the kernel's work of
# starting a process included) is summed over all runs of each, as the
# shell counts it for its children.
cpu_ms_per_run() {
  local before after
  times >"$work/times.before"
  for ((i = 0; i < runs; i++)); do run_case "$1" >/dev/null; done
  times >"$work/times.after"
  before=$(tail -1 "$work/times.before")
  after=$(tail -1 "$work/times.after")
  awk -v b="$before" -v a="$after" -v n="$runs" 'function s(t,  p, m, x) {
      split(t, p, " "); x = 0
      for (k = 1; k <= 2; k++) { m = p[k]; sub(/s$/, "", m); split(m, q, "m"); x += q[1] * 60 + q[2] }
      return x }
    BEGIN { printf "%.3f", (s(a) - s(b)) * 1000 / n }'
}
echo
start_cpu=$(cpu_ms_per_run molconv_start)
conv_cpu=$(cpu_ms_per_run molconv)
awk -v s="$start_cpu" -v c="$conv_cpu" -v ws="${wall_of[molconv_start]}" -v wc="${wall_of[molconv]}" 'BEGIN {
  printf "molconv: processor time per run %.3f ms, start-up alone %.3f ms: converting costs %.3f ms,\n", c, s, c - s
  printf "         %.0f %% of the start-up (%s); wall time %.3f ms beyond a start-up of %.3f ms\n",
         100 * (c - s) / s, (c - s < s / 2 ? "well under it" : (c - s < s ? "under it" : "NOT under it")), wc - ws, ws
}'
if [ -n "${ir_of[molconv]}" ] && [ -n "${ir_of[molconv_start]}" ]; then
  echo "         instructions beyond the start-up: $(( ir_of[molconv] - ir_of[molconv_start] )) (user space only)"
fi
echo
echo "Goals hold for an x86-64 Release build.  Instructions and memory count the"
echo "whole process, dynamic loading included; /bin/true is the floor."
if $have_valgrind; then
  echo "Profiles: callgrind_annotate $work/callgrind.linepop.out"
fi

echo
bash "$root/bench/ltemodel_grid.sh" "$build"

echo
bash "$root/bench/catalogue_read.sh" "$build"

echo
bash "$root/bench/reader_memory.sh" "$build"

# ltespec, where it is built (it needs the distribution's cairo, CFITSIO
# and toml++).
if [ -x "$build/ltespec/ltespec" ]; then
  echo
  bash "$root/bench/ltespec_bench.sh" "$build"
fi
if [ -x "$build/rotdiag/rotdiag" ]; then
  echo
  bash "$root/bench/rotdiag_match.sh" "$build"
fi
# ltefit, where it is built: a fit of 4,000 channels, 3 species, 20 lines.
if [ -x "$build/ltefit/ltefit" ] && [ -x "$build/ltespec/ltespec" ]; then
  echo
  bash "$root/bench/ltefit_bench.sh" "$build"
fi

# nltemodel, where it is built (it needs Eigen): models per second over
# grids, memory, and the cost against the number of levels; then its
# agreement with RADEX's outputs where ../shared/field/nlte is there.
if [ -x "$build/nltemodel/nltemodel" ]; then
  echo
  bash "$root/bench/nltemodel_bench.sh" "$build"
  python3 "$root/bench/nltemodel_radex_check.py" "$build/nltemodel/nltemodel" "$root/../shared/field/nlte"
fi

# The Python module, where it is built, with the distribution's Python:
# rotlines.lte against numpy over a 1000 x 1000 map of CO's first 10 lines
# (rotlad's CO file: examples/co.lamda holds 7), fit_map's pixels per
# second on 1 and 2 threads, and the cost of a call with one value.
if compgen -G "$build/python/rotlines/_core*.so" >/dev/null && [ -x /usr/bin/python3 ]; then
  echo
  cp "$root/examples/co.const" "$work/co_python.const"
  (cd "$work" && printf 'co_python.const\nco_python.dat\n' | "$rotlad" >/dev/null)
  PYTHONPATH="$build/python" PYTHONDONTWRITEBYTECODE=1 \
    /usr/bin/python3 "$root/bench/python_bench.py" "$work/co_python.dat"
fi
