#!/usr/bin/env bash
# molfile's catalogue reader on a generated file of 10^6 cards
# (bench/make_catalogue.cpp: an asymmetric top with touching fields,
# letter codes, laboratory tags, cards in cm^-1), held in memory.
#
# Prints the median time of a read of the 10^6 cards (wall, and the
# processor time of the process, which a busy machine does not inflate),
# the processor time per card, the memory the cards take per card, and,
# where valgrind is installed, the instructions per card of the reader
# itself (callgrind on 10^5 cards, counting inside read_catalogue only).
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

per_card=n/a
if command -v valgrind >/dev/null; then
  out=$work/callgrind.catalogue.out
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='molfile::read_catalogue*' "$work/catalogue_read" "$small" 1 >/dev/null 2>&1
  ir=$(grep -E '^(summary|totals):' "$out" | head -1 | awk '{ print $2 }')
  per_card=$(( ir / (cards / 10) ))
fi

echo "catalogue reader: ${got[cards]} cards generated ($(basename "$big"), ${got[file_mib]} MiB), median of $runs reads in memory"
printf '  wall %s ms, processor %s ms (%s ns per card); memory %s bytes per card;\n' \
  "${got[wall_ms]}" "${got[cpu_ms]}" "${got[cpu_ns_per_card]}" "${got[bytes_per_card]}"
printf '  instructions per card (read_catalogue, callgrind on %s cards): %s\n' "$((cards / 10))" "$per_card"
echo "  (aim: at most 700 instructions per card and 0.3 s of processor time for 10^6 cards;"
echo "   a change to the reader is checked output for output by bench/catalogue_compare.sh)"
