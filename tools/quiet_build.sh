#!/usr/bin/env bash
# Configures and builds some targets with the build's own output kept in a
# log: on a terminal the progress stays on one line, elsewhere nothing is
# shown but the final line; when anything fails the log is shown in full.
#
#   bash tools/quiet_build.sh BUILD_DIR JOBS TARGET... [-- CMAKE_ARG...]
set -uo pipefail

usage="usage: quiet_build.sh BUILD_DIR JOBS TARGET... [-- CMAKE_ARG...]"
[ $# -ge 3 ] || { echo "$usage" >&2; exit 2; }
dir=$1
jobs=$2
shift 2
targets=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  targets+=("$1")
  shift
done
[ $# -gt 0 ] && shift
cmake_args=("$@")

mkdir -p "$dir" || exit 2
log=$dir/build.log
: >"$log" || exit 2

# Everything but make's progress lines: what a failed build has to say.
show_log() {
  grep -Ev '^\[ *[0-9]+%\] |^Consolidate compiler generated dependencies|^g?make(\[[0-9]+\])?: (Entering|Leaving) directory|^-- ' "$log" >&2
}

names=${targets[*]}
what="Building ${names// / and } in $dir/"
if [ -t 1 ]; then
  progress() {
    local line
    while IFS= read -r line; do
      printf '%s\n' "$line" >>"$log"
      case $line in
        "["*"%]"*) printf '\r\033[K%s %s' "$what" "${line%%]*}]" ;;
      esac
    done
  }
else
  progress() { cat >>"$log"; }
fi

if ! cmake -S . -B "$dir" "${cmake_args[@]}" >>"$log" 2>&1; then
  show_log
  echo "$what: configuration failed (log: $log)" >&2
  exit 2
fi
if ! cmake --build "$dir" -j "$jobs" --target "${targets[@]}" 2>&1 | progress; then
  [ -t 1 ] && printf '\r\033[K'
  show_log
  echo "$what: failed (log: $log)" >&2
  exit 2
fi
[ -t 1 ] && printf '\r\033[K'
echo "$what: done (log: $log)"
