#!/usr/bin/env bash
# ltefit on a 4,000-channel spectrum (100 to 104 GHz, 1 MHz) of one gas
# holding three made-up species with 20 lines between them (8, 7 and 5),
# made by ltespec plus Gaussian noise: N of each species, T_ex, v and the
# width fitted (six values) from starts a factor 3 to 10 off.
#
# Prints the median wall time of a fit, its model evaluations (from its
# JSON), the time per evaluation, and the wall time of one ltespec run of
# the same spectrum: one evaluation should cost about what that run costs
# less its start-up and reading (the files are read once by ltefit).
#
# Usage: bash bench/ltefit_bench.sh [BUILD_DIR]
# Environment: FIT_RUNS (default 3).
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
ltefit=$build/ltefit/ltefit
ltespec=$build/ltespec/ltespec
work=$build/bench/ltefit
runs=${FIT_RUNS:-3}
[ -x "$ltefit" ] && [ -x "$ltespec" ] || {
  echo "bench: $ltefit or $ltespec is missing; build first (make build)" >&2
  exit 1
}
mkdir -p "$work"
cd "$work"

# A species in the LAMDA layout: line i (at the frequencies given, GHz;
# A = 1e-5 s-1) from its own upper level to its own lower level, the
# lower levels 10 cm-1 (14 K) apart, so that the lines' upper energies
# spread over 5 to 120 K and the temperature is seen.
species() {
  local name=$1
  shift
  awk -v name="$name" -v list="$*" 'BEGIN {
    n = split(list, f, " ")
    c = 29.9792458  # GHz per cm-1
    print "!MOLECULE"; print name; print "!MOLECULAR WEIGHT"; print "30.0"
    print "!NUMBER OF ENERGY LEVELS"; print 2 * n
    print "!LEVEL + ENERGIES(cm^-1) + WEIGHT + J"
    for (i = 1; i <= n; i++) {
      printf "%5d %15.9f %6.1f %6d\n", 2 * i - 1, 10 * (i - 1), 3, 2 * i - 1
      printf "%5d %15.9f %6.1f %6d\n", 2 * i, 10 * (i - 1) + f[i] / c, 5, 2 * i
    }
    print "!NUMBER OF RADIATIVE TRANSITIONS"; print n
    print "!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)"
    for (i = 1; i <= n; i++)
      printf "%5d %5d %5d %11.3e %15.7f %10.2f\n", i, 2 * i, 2 * i - 1, 1e-5, f[i],
             (10 * (i - 1) + f[i] / c) * 1.438776877
    print "!NUMBER OF COLL PARTNERS"; print 0
  }' > "$name.lamda"
}
species alpha 100.21 100.64 101.05 101.52 102.13 102.77 103.31 103.86
species beta 100.37 100.92 101.44 101.98 102.58 103.12 103.69
species gamma 100.81 101.71 102.45 103.02 103.55

model() {  # column densities, T_ex, v, width as numbers or tables
  cat <<TOML
[spectrum]
$1

[[component]]
name = "gas"
tex_k = $5
vlsr_kms = $6
fwhm_kms = $7

[[component.species]]
file = "alpha.lamda"
column_cm2 = $2

[[component.species]]
file = "beta.lamda"
column_cm2 = $3

[[component.species]]
file = "gamma.lamda"
column_cm2 = $4
TOML
}
model 'band = "100:104"
channel = 1' 3e14 1e14 5e14 15 3.0 4.0 > truth.toml
model 'observed = "observed.csv"' \
  '{ start = 1e15, min = 1e10, max = 1e18 }' '{ start = 1e13, min = 1e10, max = 1e18 }' \
  '{ start = 1e14, min = 1e10, max = 1e18 }' '{ start = 10, min = 3, max = 300 }' \
  '{ start = 1, min = -20, max = 20 }' '{ start = 2, min = 0.3, max = 20 }' > fit.toml
"$ltespec" --model truth.toml -o truth.csv 2>/dev/null
awk -F, 'BEGIN { srand(4000) }
  NR == 1 { print "freq_ghz,tb_k"; next }
  { u = rand(); v = rand(); z = sqrt(-2 * log(1 - u)) * cos(6.283185307179586 * v)
    printf "%s,%.5f\n", $1, $2 + 0.02 * z }' truth.csv > observed.csv

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
wall() { local t; t=$( { TIMEFORMAT='%R'; time "$@" >/dev/null 2>&1; } 2>&1 ); echo "$t"; }
fits=() ltespec_runs=()
for ((i = 0; i < runs; i++)); do
  fits+=("$(wall "$ltefit" --model fit.toml --json fit.json)")
  ltespec_runs+=("$(wall "$ltespec" --model truth.toml -o model.csv)")
done
"$ltefit" --model fit.toml --json fit.json >/dev/null 2>&1 || {
  echo "bench: ltefit did not converge on the benchmark spectrum" >&2
  exit 1
}
channels=$(($(wc -l < observed.csv) - 1))
evaluations=$(sed -n 's/^  "evaluations": \([0-9]*\),*$/\1/p' fit.json)
fit_s=$(median "${fits[@]}")
ltespec_s=$(median "${ltespec_runs[@]}")
echo "ltefit: $channels channels, 3 species, 20 lines, 6 free values"
awk -v f="$fit_s" -v e="$evaluations" -v s="$ltespec_s" 'BEGIN {
  printf "  fit: %.3f s wall (median of runs), %d model evaluations, %.3f ms per evaluation\n", f, e, 1000 * f / e
  printf "  one ltespec run of the same spectrum: %.3f s wall (reading, start-up and writing included)\n", s
}'
