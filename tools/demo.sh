#!/usr/bin/env bash
# The carbon monoxide example end to end, shown as it looks at a terminal:
# rotlad on examples/co.const, linepop on its output at 20 K, the report.
# The runs happen in BUILD_DIR/demo with the programs of BUILD_DIR.
#
#   bash tools/demo.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: demo.sh BUILD_DIR}" && pwd)
examples=$(cd "$(dirname "$0")/../examples" && pwd)
mkdir -p "$build/demo"
cd "$build/demo"
cp "$examples/co.const" co.const

# Runs PROG with the ANSWERs on standard input and prints each answer
# after the question it answers, as a terminal would echo it.
dialogue() {
  local program=$1
  shift
  echo "\$ $program"
  printf '%s\n' "$@" | "$build/$program/$program" | {
    local line
    while IFS= read -r line; do
      printf '%s\n' "$line"
      if [ $# -gt 0 ]; then
        printf '%s\n' "$1"
        shift
      fi
    done
  }
}

dialogue rotlad co.const co.dat
dialogue linepop co.dat 20 co_20K.txt
echo "\$ cat co_20K.txt"
cat co_20K.txt
