#!/usr/bin/env bash
# rotdiag's matching of measured rows to a catalogue's lines: rows named
# by label (every distinct label of the catalogue, up to 2,000; the
# generator makes about 300) against a generated catalogue of 10^5 lines
# (bench/make_line_catalogue.cpp).  Each row finds its line through an
# index built once, so that the time grows with rows + lines, not with
# their product.  Prints the median wall time of a few runs of the whole
# program (reading, matching and the diagram's fit).
#
# Usage: bash bench/rotdiag_match.sh [BUILD_DIR]
# Environment: MATCH_RUNS (default 3), CXX.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
rotdiag=$build/rotdiag/rotdiag
ltemodel=$build/ltemodel/ltemodel
work=$build/bench
runs=${MATCH_RUNS:-3}
cxx=${CXX:-c++}
mkdir -p "$work"
for p in "$rotdiag" "$ltemodel"; do
  [ -x "$p" ] || { echo "bench: $p is missing; build first (make build)" >&2; exit 1; }
done

"$cxx" -std=c++20 -O2 -o "$work/make_line_catalogue" "$root/bench/make_line_catalogue.cpp"
cat=$work/match_100000.cat
if [ ! -s "$cat" ] || [ "$root/bench/make_line_catalogue.cpp" -nt "$cat" ]; then
  "$work/make_line_catalogue" 100000 80 1080 "$cat"
fi
# 2,000 lines by distinct labels (a label held by several lines names
# the first), measured with made-up W.
measured=$work/match_2000.csv
"$ltemodel" --csv -T 100 --partition-table "$cat.q" "$cat" > "$work/match_lines.csv"
# The label is the one quoted field of ltemodel's rows (it holds commas).
tail -n +2 "$work/match_lines.csv" | sed -n 's/^[^"]*"\([^"]*\)".*/\1/p' | sort -u |
  head -2000 |
  awk 'BEGIN { print "label,w_kkms,sigma_kkms" } { print "\"" $0 "\"," (100 + NR % 7) ",1" }' \
  > "$measured"

times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s.%N)
  "$rotdiag" --partition-table "$cat.q" "$cat" "$measured" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
rows=$(($(wc -l < "$measured") - 1))
printf 'rotdiag: %d rows matched by label against 100000 catalogue lines: %.3f s (median of %d)\n' \
  "$rows" "$median" "$runs"
