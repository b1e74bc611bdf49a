#!/usr/bin/env bash
# molfile's catalogue reader on a generated file of 10^6 cards
# (bench/make_catalogue.cpp: an asymmetric top with touching fields,
# letter codes, laboratory tags, cards in cm^-1), held in memory.
#
# Prints the median time of a read of the 10^6 cards (wall, and the
# processor time of the process, which a busy machine does not inflate),
# the processor time per card, the memory the cards take per card, and
# the instructions per card of the reader itself: counted by the
# processor (perf stat -e instructions) where perf can, else by valgrind
# (callgrind on 10^5 cards, counting inside read_catalogue only).
#
# Then ltemodel on the same 10^6 cards with --fmin/--fmax (a narrow band:
# every card read and modelled, a few lines shown): the least and the
# median processor time of the runs (user + system, the file read and the
# page faults of its memory included), with the load average, and the
# instructions per card of the whole run.
#
# Each figure with a target is printed with it and whether it is met:
# at most 700 instructions per card for the reader, at most 0.3 s of
# processor time for the ltemodel run (its least: the other runs of a
# shared machine wait on one another's use of memory).
#
# The two small programs are compiled here against the build's molfile
# and recio libraries; the generated files are kept in BUILD/bench and
# made again only when the generator changes.
#
# Usage: bash bench/catalogue_read.sh [BUILD_DIR]
# Environment: CATALOGUE_CARDS (default 1000000), CATALOGUE_RUNS (5), CXX.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
work=$build/bench
mkdir -p "$work"
cards=${CATALOGUE_CARDS:-1000000}
runs=${CATALOGUE_RUNS:-5}
cxx=${CXX:-c++}

libs=("$build/molfile/libmolfile.a" "$build/recio/librecio.a")
for l in "${libs[@]}"; do
  [ -f "$l" ] || { echo "bench: $l is missing; build first (make build)" >&2; exit 1; }
done

flags=(-std=c++20 -O2 -DNDEBUG -I"$root" -I"$root/physics" -I"$root/recio/include")
"$cxx" "${flags[@]}" -o "$work/make_catalogue" "$root/bench/make_catalogue.cpp"
"$cxx" "${flags[@]}" -g -o "$work/catalogue_read" "$root/bench/catalogue_read.cpp" "${libs[@]}"

# A generated file, made again when the generator is newer.
generated() {
  local file=$work/catalogue_$1.cat
  if [ ! -s "$file" ] || [ "$root/bench/make_catalogue.cpp" -nt "$file" ]; then
    "$work/make_catalogue" "$1" "$file"
  fi
  echo "$file"
}
big=$(generated "$cards")
small=$(generated $((cards / 10)))

declare -A got
while read -r key value; do got[$key]=$value; done < <("$work/catalogue_read" "$big" "$runs")

# Whether perf counts this processor's instructions (not in every
# virtual machine).
perf_counts() {
  command -v perf >/dev/null &&
    perf stat -x, -e instructions:u true 2>&1 >/dev/null | grep -q '^[0-9]'
}
# Instructions (user space) of a command, from perf.
perf_instructions() {
  perf stat -x, -e instructions:u "$@" 2>&1 >/dev/null | awk -F, '/instructions/ { print $1; exit }'
}

per_card=n/a
counter=
if perf_counts; then
  # The reads of one run of 10^6 cards beyond the file read once: two runs
  # of one and of three reads, the difference over two reads.
  one=$(perf_instructions "$work/catalogue_read" "$big" 1)
  three=$(perf_instructions "$work/catalogue_read" "$big" 3)
  per_card=$(( (three - one) / 2 / cards ))
  counter="perf, reads of $cards cards"
elif command -v valgrind >/dev/null; then
  out=$work/callgrind.catalogue.out
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='molfile::read_catalogue*' "$work/catalogue_read" "$small" 1 >/dev/null 2>&1
  ir=$(grep -E '^(summary|totals):' "$out" | head -1 | awk '{ print $2 }')
  per_card=$(( ir / (cards / 10) ))
  counter="callgrind on $((cards / 10)) cards"
fi

# "met" or "NOT met" for a figure against its target (at most).
verdict() {
  awk -v v="$1" -v t="$2" 'BEGIN { if (v !~ /^[0-9.]+$/) print "not measured"; else print (v + 0 <= t + 0 ? "met" : "NOT met") }'
}

echo "catalogue reader: ${got[cards]} cards generated ($(basename "$big"), ${got[file_mib]} MiB), median of $runs reads in memory"
printf '  wall %s ms, processor %s ms (%s ns per card); memory %s bytes per card;\n' \
  "${got[wall_ms]}" "${got[cpu_ms]}" "${got[cpu_ns_per_card]}" "${got[bytes_per_card]}"
printf '  instructions per card (read_catalogue, %s): %s   target at most 700: %s\n' \
  "${counter:-not counted}" "$per_card" "$(verdict "$per_card" 700)"
echo "  (a change to the reader is checked output for output by bench/catalogue_compare.sh)"

# ltemodel on the 10^6 cards, --fmin/--fmax.
ltemodel=$build/ltemodel/ltemodel
[ -x "$ltemodel" ] || exit 0
printf '# T (K) and Q of the generated species\n9.375 10\n300 3000\n1000 20000\n' >"$work/catalogue.q"
band=(-T 30 -N 1e15 --fmin 100 --fmax 101 --partition-table "$work/catalogue.q")
"$ltemodel" "${band[@]}" "$big" >/dev/null 2>&1 || { echo "bench: ltemodel failed on $big" >&2; exit 1; }
cpus=()
for ((i = 0; i < runs; i++)); do
  t=$( { TIMEFORMAT='%U %S'; time "$ltemodel" "${band[@]}" "$big" >/dev/null 2>&1; } 2>&1 )
  cpus+=("$(awk '{ print $1 + $2 }' <<<"$t")")
done
cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
cpu_least=$(printf '%s\n' "${cpus[@]}" | sort -g | head -1)
load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo '?')
run_per_card=n/a
if perf_counts; then
  run_per_card=$(( $(perf_instructions "$ltemodel" "${band[@]}" "$big") / cards ))
  run_counter="perf, $cards cards"
elif command -v valgrind >/dev/null; then
  out=$work/callgrind.ltemodel_band.out
  valgrind --tool=callgrind --callgrind-out-file="$out" "$ltemodel" "${band[@]}" "$small" >/dev/null 2>&1
  ir=$(grep -E '^(summary|totals):' "$out" | head -1 | awk '{ print $2 }')
  run_per_card=$(( ir / (cards / 10) ))
  run_counter="callgrind on $((cards / 10)) cards"
fi
echo "ltemodel --fmin 100 --fmax 101 on the $cards cards (every card read and modelled), $runs runs:"
printf '  processor (user + system) least %s s, median %s s, load average %s   target at most 0.3 s: %s\n' \
  "$cpu_least" "$cpu" "$load" "$(verdict "$cpu_least" 0.3)"
printf '  instructions per card of the whole run (%s): %s\n' "${run_counter:-not counted}" "$run_per_card"
echo "  (the least of the runs is judged: on a shared machine the others wait for memory and caches)"
