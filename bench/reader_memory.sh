#!/usr/bin/env bash
# Peak memory per input byte of the readers of molecule files, on inputs
# of about 20 MB written here: molconv and ltemodel reading LAMDA files,
# ltemodel reading transition data files, each
#   - with counts that are right and the shortest lines the layout
#     allows (the most levels and lines per byte a file can hold), and
#   - with a count of 10^9 that the lines after it do not bear out (a
#     megabyte of empty label lines, or of short level lines): the reader
#     must store nothing for it.
# For each: the peak resident set size, the program's own start-up peak
# (--version), and the difference divided by the input's size.
#
# Usage: bash bench/reader_memory.sh [BUILD_DIR]
# Environment: MEMORY_MB (default 20), the size of each input.
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${BUILD_DIR:-$root/build}}" && pwd)
molconv=$build/molconv/molconv
ltemodel=$build/ltemodel/ltemodel
work=$build/bench/memory
mkdir -p "$work"
for p in "$molconv" "$ltemodel"; do
  [ -x "$p" ] || { echo "bench: $p is missing; build first (make build)" >&2; exit 1; }
done
mb=${MEMORY_MB:-20}
bytes=$((mb * 1000000))

# Peak resident set size in KiB of a command with standard input from
# /dev/null: GNU time, or a small wrapper around getrusage.
rss_tool=
if /usr/bin/time -f %M true >/dev/null 2>&1; then
  rss_tool=time
else
  for cc in "${CC:-cc}" gcc clang; do
    if command -v "$cc" >/dev/null && "$cc" -O2 -o "$work/peak_rss" "$root/bench/peak_rss.c" 2>/dev/null; then
      rss_tool=wrapper
      break
    fi
  done
fi
[ -n "$rss_tool" ] || { echo "bench: no way to measure peak memory (GNU time or a C compiler)"; exit 0; }
peak_kib() {
  case $rss_tool in
    time) /usr/bin/time -f %M -o "$work/rss" "$@" </dev/null >/dev/null 2>&1 || true
          tail -1 "$work/rss" ;;
    wrapper) "$work/peak_rss" /dev/null "$@" 2>/dev/null ;;
  esac
}

# The inputs, once.  Levels i = 1 .. n at i cm^-1 (or K), weight 1; a
# line from each level to the one below it, A = 0.
if [ ! -s "$work/valid.lamda" ] || [ "$(wc -c <"$work/valid.lamda")" -lt $((bytes / 2)) ]; then
  awk -v b="$bytes" 'BEGIN {
    n = int(b / 36)
    print "!M"; print "XY"; print "!W"; print "30"; print "!N"; print n; print "!L"
    for (i = 1; i <= n; i++) printf "%d %d 1\n", i, i
    print "!T"; print n - 1
    for (i = 1; i < n; i++) printf "%d %d %d 0\n", i, i + 1, i
  }' >"$work/valid.lamda"
  awk -v b="$bytes" 'BEGIN {
    n = int(b / 11.5)
    print "!M"; print "XY"; print "!W"; print "30"; print "!N"; print 1000000000; print "!L"
    for (i = 1; i <= n; i++) printf "%d 0 1\n", i
  }' >"$work/count.lamda"
  awk -v b="$bytes" 'BEGIN {
    n = int(b / 27)
    print " t"; print " " n; print " labels"
    for (i = 1; i <= n; i++) print ""
    print " levels"
    for (i = 1; i <= n; i++) printf "1 %d 1\n", i
    print " transitions"
    for (i = 1; i < n; i++) printf "%d %d 0\n", i + 1, i
  }' >"$work/valid.dat"
  awk -v b="$bytes" 'BEGIN {
    print " t"; print " 1000000000"; print " labels"
    for (i = 1; i <= b; i++) print ""
  }' >"$work/count.dat"
fi

start_molconv=$(peak_kib "$molconv" --version)
start_ltemodel=$(peak_kib "$ltemodel" --version)
echo "Peak memory per input byte of the molecule file readers (inputs of about $mb MB;"
echo "beyond the program's own start-up: molconv $start_molconv KiB, ltemodel $start_ltemodel KiB)"
printf '%-46s %10s %12s %9s\n' run "input" "peak RSS" "per byte"
measure() {  # NAME INPUT START COMMAND...
  local name=$1 input=$2 start=$3
  shift 3
  local size rss
  size=$(wc -c <"$input")
  rss=$(peak_kib "$@")
  awk -v n="$name" -v s="$size" -v r="$rss" -v b="$start" 'BEGIN {
    printf "%-46s %7.1f MB %8d KiB %9.2f\n", n, s / 1e6, r, (r - b) * 1024 / s }'
}
measure "molconv, LAMDA, counts right" "$work/valid.lamda" "$start_molconv" \
  "$molconv" "$work/valid.lamda" /dev/null
measure "molconv, LAMDA, level count 10^9 (refused)" "$work/count.lamda" "$start_molconv" \
  "$molconv" "$work/count.lamda" /dev/null
measure "ltemodel --partition, LAMDA, counts right" "$work/valid.lamda" "$start_ltemodel" \
  "$ltemodel" --partition -T 20 "$work/valid.lamda"
measure "ltemodel, data file, counts right" "$work/valid.dat" "$start_ltemodel" \
  "$ltemodel" --partition -T 20 "$work/valid.dat"
measure "ltemodel, data file, level count 10^9 (refused)" "$work/count.dat" "$start_ltemodel" \
  "$ltemodel" --partition -T 20 "$work/count.dat"
echo "(molconv reads the LAMDA file in parts as far as it needs, its buffer doubling,"
echo "and refuses one of more levels than linepop takes after reading it: the figure"
echo "is the reading's.  The input itself is 1 per byte.)"
