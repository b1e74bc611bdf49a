#!/usr/bin/env bash
# ltespec on generated catalogues (bench/make_line_catalogue.cpp):
#   1. a band of 10^6 channels (100 to 110 GHz, 10 kHz) over 10^4 lines:
#      the cost per channel, with each line evaluated only over the
#      channels its opacity reaches;
#   2. a catalogue of 10^6 cards (80 to 1080 GHz) read and modelled over a
#      4 GHz band (200 to 204 GHz) of 10^5 channels: the lines far from
#      the band are passed over by a bound on their opacity, without it;
#   3. 30,000 lines piled within 1 MHz (a crowded catalogue) over 4
#      channels: the work grows with the lines, not with their square.
#
# For each: the median wall time and processor time of a few runs (the
# spectrum written as FITS; case 1 also as CSV), and, where valgrind is
# installed, the instructions per channel of the whole run and of the
# channel means alone (lte::channel_averages).  Case 2 is held to a
# target, at most 0.5 s of processor time: its least over the runs is
# printed with the load average and whether the target is met.
#
# Usage: bash bench/ltespec_bench.sh [BUILD_DIR]
# Environment: SPEC_RUNS (default 3), CXX.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
ltespec=$build/ltespec/ltespec
work=$build/bench
runs=${SPEC_RUNS:-3}
cxx=${CXX:-c++}
mkdir -p "$work"
[ -x "$ltespec" ] || { echo "bench: $ltespec is missing; build first (make build)" >&2; exit 1; }

"$cxx" -std=c++20 -O2 -o "$work/make_line_catalogue" "$root/bench/make_line_catalogue.cpp"
# A generated file, made again when the generator is newer.
generated() {
  local file=$work/lines_$1.cat
  if [ ! -s "$file" ] || [ "$root/bench/make_line_catalogue.cpp" -nt "$file" ]; then
    "$work/make_line_catalogue" "$1" "$2" "$3" "$file"
  fi
  echo "$file"
}
small=$(generated 10000 100 110)
big=$(generated 1000000 80 1080)
cd "$work"

# Median wall and processor (user + system) seconds of `runs` runs, and
# the least processor seconds.
measure() {
  local walls=() cpus=() t
  for ((i = 0; i < runs; i++)); do
    t=$( { TIMEFORMAT='%R %U %S'; time "$@" >/dev/null 2>&1; } 2>&1 )
    walls+=("$(awk '{ print $1 }' <<<"$t")")
    cpus+=("$(awk '{ print $2 + $3 }' <<<"$t")")
  done
  median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
  echo "$(median "${walls[@]}") $(median "${cpus[@]}") $(printf '%s\n' "${cpus[@]}" | sort -g | head -1)"
}

# Instructions of a run, in all and inside lte::channel_averages (its
# inclusive count), from one callgrind run.
instructions() {
  local out=$work/callgrind.ltespec.out
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1
  local all means
  all=$(grep -E '^(summary|totals):' "$out" | head -1 | awk '{ print $2 }')
  means=$(callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
    awk '/lte::channel_averages/ { gsub(",", "", $1); print $1; exit }')
  echo "$all ${means:-0}"
}

# A case: its name, its channels, the target of its processor seconds
# ("-" for none), the command.
report() {
  local name=$1 channels=$2 target=$3
  shift 3
  "$@" >/dev/null 2>&1 || { echo "bench: $name failed: $*" >&2; exit 1; }
  read -r wall cpu least < <(measure "$@")
  printf '  %s: wall %s s, processor %s s (%.0f ns per channel)\n' "$name" "$wall" "$cpu" \
    "$(awk -v c="$cpu" -v n="$channels" 'BEGIN { print c * 1e9 / n }')"
  if [ "$target" != - ]; then
    printf '    processor least %s s of %s runs, load average %s   target at most %s s: %s\n' \
      "$least" "$runs" "$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo '?')" "$target" \
      "$(awk -v v="$least" -v t="$target" 'BEGIN { print (v + 0 <= t + 0 ? "met" : "NOT met") }')"
  fi
  if command -v valgrind >/dev/null; then
    read -r all means < <(instructions "$@")
    printf '    instructions per channel: %.0f in all, %.0f for the channel means\n' \
      "$(awk -v a="$all" -v n="$channels" 'BEGIN { print a / n }')" \
      "$(awk -v a="$means" -v n="$channels" 'BEGIN { print a / n }')"
  fi
}

common=(-N 1e15 -T 50 -w 1)
echo "ltespec: 10^4 lines (100-110 GHz), 10^6 channels of 10 kHz, median of $runs runs"
report "FITS out" 1000000 - "$ltespec" "${common[@]}" --partition-table "$small.q" \
  --band 100:110 --channel 0.01 --fits spectrum.fits "$small"
report "CSV out " 1000000 - "$ltespec" "${common[@]}" --partition-table "$small.q" \
  --band 100:110 --channel 0.01 -o spectrum.csv "$small"
echo "ltespec: 10^6 cards (80-1080 GHz) read, 4 GHz band (200-204 GHz), 10^5 channels of 40 kHz"
report "FITS out" 100000 0.5 "$ltespec" "${common[@]}" --partition-table "$big.q" \
  --band 200:204 --channel 0.04 --fits spectrum.fits "$big"

# 30,000 cards at 10,000 frequencies 0.1 kHz apart (three transitions at
# each), 0.6 MHz channels over them.
dense=$work/lines_dense.cat
if [ ! -s "$dense" ] || [ "$root/bench/ltespec_bench.sh" -nt "$dense" ]; then
  awk 'BEGIN {
    for (i = 0; i < 30000; i++) {
      a = int(i / 10000)
      printf "%13.4f%8.4f%8.4f%2d%10.4f%3d%7d%4d%2d%2d%8s%2d%2d%8s\n", 100000 + (i % 10000) * 0.0001,
        0.01, -5 + (i % 7) * 0.3, 3, 10 + (i % 13), 2 * (a + 1) + 1, 99002, 1202, a + 1, 0, "", a, 0, ""
    } }' >"$dense"
  printf '# T Q\n10 316.2\n50 3535.5\n100 10000\n300 51961.5\n' >"$dense.q"
fi
echo "ltespec: 30,000 lines within 1 MHz, 4 channels of 0.6 MHz"
read -r wall cpu _ < <(measure "$ltespec" "${common[@]}" --partition-table "$dense.q" \
  --band 99.9995:100.0015 --channel 0.6 -o spectrum.csv "$dense")
printf '  CSV out: wall %s s, processor %s s (%.0f ns per line)\n' "$wall" "$cpu" \
  "$(awk -v c="$cpu" 'BEGIN { print c * 1e9 / 30000 }')"
