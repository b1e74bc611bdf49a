#!/usr/bin/env bash
# ltemodel over a temperature grid: -T 2:500:0.5 (997 temperatures) on the
# largest LAMDA file of the field data (../shared/field/lamda/, beside the
# repository), or, where that folder is absent, on a generated rotor of 41
# levels and 40 lines in the LAMDA layout.
#
# For each case: the median wall time of a few runs, and, where valgrind
# is installed, the instructions of the whole run and the instructions
# per line x temperature: the difference between the grid run and a run
# at one temperature, divided by lines x 996, so that start-up and
# reading the file drop out.
#
# Usage: bash bench/ltemodel_grid.sh [BUILD_DIR]
# Environment: LAMDA_DIR (default: ../shared/field/lamda), GRID_RUNS (5).
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
ltemodel=$build/ltemodel/ltemodel
runs=${GRID_RUNS:-5}
work=$build/bench
mkdir -p "$work"
[ -x "$ltemodel" ] || { echo "bench: $ltemodel is missing; build first (make build)" >&2; exit 1; }

lamda_dir=${LAMDA_DIR:-$root/../shared/field/lamda}
input=
if [ -d "$lamda_dir" ]; then
  input=$(ls -S "$lamda_dir"/*.dat 2>/dev/null | head -1 || true)
fi
if [ -z "$input" ]; then
  # A rigid rotor with B = 1.9 cm-1 and made-up A coefficients.
  input=$work/rotor41.lamda
  awk 'BEGIN {
    print "!MOLECULE"; print "rotor (generated)"; print "!MOLECULAR WEIGHT"; print "28.0"
    print "!NUMBER OF ENERGY LEVELS"; print 41; print "!LEVEL + ENERGIES(cm^-1) + WEIGHT + J"
    for (j = 0; j <= 40; j++) printf "%d %.9f %.1f %d\n", j + 1, 1.9 * j * (j + 1), 2 * j + 1, j
    print "!NUMBER OF RADIATIVE TRANSITIONS"; print 40; print "!TRANS + UP + LOW + EINSTEINA(s^-1)"
    for (j = 1; j <= 40; j++) printf "%d %d %d %.4e\n", j, j + 1, j, 7.2e-8 * j ^ 3 * 3 / (2 * j + 1)
  }' >"$input"
  echo "ltemodel grid: $lamda_dir not found; a generated rotor stands in"
fi
lines=$("$ltemodel" -T 20 --csv "$input" | tail -n +2 | wc -l)
temps=$("$ltemodel" -T 2:500:0.5 --partition --csv "$input" | tail -n +2 | wc -l)

now_us() {
  if [ -n "${EPOCHREALTIME:-}" ]; then
    local t=$EPOCHREALTIME
    echo $(( 10#${t%.*} * 1000000 + 10#${t#*.} ))
  else
    echo $(( $(date +%s%N) / 1000 ))
  fi
}
median_ms() {
  tr ' ' '\n' <<<"$1" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                              printf "%.1f", m / 1000 }'
}
instructions() {
  local out=$work/callgrind.ltemodel.out
  valgrind --tool=callgrind --callgrind-out-file="$out" "$ltemodel" "$@" >/dev/null 2>&1
  grep -E '^(summary|totals):' "$out" | head -1 | awk '{ print $2 }'
}
have_valgrind=false
command -v valgrind >/dev/null && have_valgrind=true

echo "ltemodel grid: $(basename "$input"), $lines lines x $temps temperatures (-T 2:500:0.5), median of $runs runs"
printf '%-26s %12s %16s %14s\n' case "median wall" instructions "per line x T"
for opts in "" "--csv -N 1e16" "-N 1e16" "--csv -N 1e20"; do
  # shellcheck disable=SC2086
  set -- $opts
  times=
  for ((i = 0; i < runs; i++)); do
    t0=$(now_us)
    "$ltemodel" -T 2:500:0.5 "$@" "$input" >/dev/null
    t1=$(now_us)
    times+="$((t1 - t0)) "
  done
  ir_text=n/a per_text=n/a
  if $have_valgrind; then
    grid=$(instructions -T 2:500:0.5 "$@" "$input")
    one=$(instructions -T 2 "$@" "$input")
    ir_text=$(sed -e ':a' -e 's/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/' -e 'ta' <<<"$grid")
    per_text=$(( (grid - one) / (lines * (temps - 1)) ))
  fi
  label=${opts:-(table, thin only)}
  printf '%-26s %9s ms %16s %14s\n' "$label" "$(median_ms "$times")" "$ir_text" "$per_text"
done
echo "(-N 1e20 makes most lines thick: W then needs the quadrature, not the series.)"
