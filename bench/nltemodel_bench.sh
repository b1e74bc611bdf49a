#!/usr/bin/env bash
# nltemodel's speed: processor time per model of CO (41 levels, two
# partners) over a 10^4-model grid with one job; the wall time of a
# 10^5-model grid on all cores; peak memory for 10^3 and 10^5 models
# (the models stream to the output: it does not grow); and time per model
# against the number of levels: the largest LAMDA file of
# ../shared/field/lamda, and generated files of 100 and 300 levels.
# Uses ../shared/field/lamda/co.dat where that folder is there.
# Usage: bash bench/nltemodel_bench.sh BUILD_DIR
set -euo pipefail
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
prog=$build/nltemodel/nltemodel
work=$build/bench/nltemodel
mkdir -p "$work"
field=$root/../shared/field/lamda
[ -x "$prog" ] || { echo "nltemodel bench: $prog is missing" >&2; exit 1; }

# Processor time (user + system, s) and wall time of a run, output dropped.
measure() {
  /usr/bin/time -f "%U %S %e %M" -o "$work/time.txt" "$@" > /dev/null 2> "$work/err.txt" || true
  read -r user sys wall rss < "$work/time.txt"
  echo "$user $sys $wall $rss"
}

# A rotor of N levels with one partner, rates of an invented law.
generate() {
  python3 - "$1" > "$2" <<'PY'
import sys
n = int(sys.argv[1])
b = 1.9  # cm-1
print("!MOLECULE\nROTOR%d\n!MOLECULAR WEIGHT\n30.0\n!NUMBER OF ENERGY LEVELS\n%d" % (n, n))
print("!LEVEL + ENERGIES(cm^-1) + WEIGHT + J")
for j in range(n):
    print("%d %.6f %.1f %d" % (j + 1, b * j * (j + 1), 2 * j + 1, j))
print("!NUMBER OF RADIATIVE TRANSITIONS\n%d" % (n - 1))
for j in range(1, n):
    nu = 2 * b * j * 29.9792458
    print("%d %d %d %.4e %.7f" % (j, j + 1, j, 1e-7 * j ** 3, nu))
temps = [10, 20, 50, 100, 200, 500]
ncol = n * (n - 1) // 2
print("!NUMBER OF COLL PARTNERS\n1\n!COLLISIONS BETWEEN\n1 ROTOR-H2\n!NUMBER OF COLL TRANS\n%d" % ncol)
print("!NUMBER OF COLL TEMPS\n%d\n!COLL TEMPS\n%s" % (len(temps), " ".join(map(str, temps))))
k = 0
for u in range(2, n + 1):
    for l in range(1, u):
        k += 1
        rate = 5e-11 / (u - l) ** 1.5
        print("%d %d %d %s" % (k, u, l, " ".join("%.3e" % (rate * (t / 50.0) ** 0.1) for t in temps)))
PY
}

co=$field/co.dat
if [ ! -f "$co" ]; then
  generate 41 "$work/co41.dat"
  co=$work/co41.dat
  echo "(../shared/field is not there: a generated rotor of 41 levels stands in for CO)"
fi
partners="-n pH2=1e2:1e6:x1.2 -n oH2=1e3"
if [ "$co" = "$work/co41.dat" ]; then partners="-n H2=1e2:1e6:x1.2"; fi

echo "nltemodel on CO (41 levels, two partners), -T 10:100:10 x 51 densities x -N 1e13:1e18:x10^0.25 (10^4 models):"
read -r u s w r <<< "$(measure "$prog" -j 1 --csv -T 10:100:10 $partners -N 1e13:1e18:x1.7782794100389228 "$co")"
models=$((10 * 51 * 21))
awk -v u="$u" -v s="$s" -v m="$models" 'BEGIN { t = u + s; printf "  %d models, -j 1: %.2f s of processor time, %.1f us per model, %.0f models/s\n", m, t, 1e6 * t / m, m / t }'

echo "10^5 models, -j $(nproc):"
read -r u s w r <<< "$(measure "$prog" --csv -T 10:100:1 $partners -N 1e13:1e18:x1.7782794100389228 "$co")"
models=$((91 * 51 * 21))
awk -v w="$w" -v u="$u" -v s="$s" -v m="$models" -v r="$r" 'BEGIN { printf "  %d models: %.2f s wall, %.2f s processor, peak memory %d kB\n", m, w, u + s, r }'
read -r u s w r <<< "$(measure "$prog" --csv -T 10 $partners -N 1e13:1e18:x1.7782794100389228 "$co")"
echo "  $((51 * 21)) models: peak memory $r kB (the grid's size does not change it)"

echo "time per model against the number of levels (-j 1, 200 models each):"
largest=$(ls -S "$field"/*.dat 2>/dev/null | head -1 || true)
generate 100 "$work/rotor100.dat"
generate 300 "$work/rotor300.dat"
for f in $largest "$work/rotor100.dat" "$work/rotor300.dat"; do
  [ -f "$f" ] || continue
  levels=$(awk 'NR > 1 && !/^!/ { c++; if (c == 3) { print $1; exit } }' "$f")
  p=$(awk '/PARTNER|COLLISIONS BETWEEN/ { getline; print $1; exit }' "$f")
  case $p in 1) n="-n H2=1e4:1e5:x1.0116";; 2) n="-n pH2=1e4:1e5:x1.0116";; *) n="-n H2=1e4:1e5:x1.0116";; esac
  read -r u s w r <<< "$(measure "$prog" -j 1 --csv -T 50 $n -N 1e14 "$f")"
  awk -v u="$u" -v s="$s" -v f="$(basename "$f")" -v l="$levels" 'BEGIN { printf "  %-14s %4d levels: %.3f ms per model\n", f, l, 1000 * (u + s) / 200 }'
done
