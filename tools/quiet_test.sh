#!/usr/bin/env bash
# Configures, builds everything and runs the test suite with the output of
# each step kept in a log in the build folder: on a terminal one progress
# line, elsewhere only the steps' final lines; the run ends with the
# summary "N passed, N failed".  When configuration or the build fails its
# log is shown; when tests fail, what they printed.
#
#   bash tools/quiet_test.sh BUILD_DIR JOBS [-- CMAKE_ARG...]
#
# Status 0 when every test passed, 1 when one failed, 2 when the suite
# could not be built (or a library it needs is missing: the line that
# says what to install is shown).
set -uo pipefail

usage="usage: quiet_test.sh BUILD_DIR JOBS [-- CMAKE_ARG...]"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
dir=$1
jobs=$2
shift 2
[ $# -gt 0 ] && { [ "$1" = -- ] || { echo "$usage" >&2; exit 2; }; shift; }
cmake_args=("$@")

mkdir -p "$dir" || exit 2
build_log=$dir/build.log
test_log=$dir/test.log
: >"$build_log" && : >"$test_log" || exit 2

tty=false
[ -t 1 ] && tty=true
clear_line() { $tty && printf '\r\033[K'; return 0; }

# Everything but make's progress lines: what a failed build has to say.
show_build_log() {
  grep -Ev '^\[ *[0-9]+%\] |^Consolidate compiler generated dependencies|^g?make(\[[0-9]+\])?: (Entering|Leaving) directory|^-- ' \
    "$build_log" >&2
}

# Copies a step's output into its log; on a terminal the lines matching
# PATTERN are shown, shortened by EDIT (a sed script), on one line.
follow() {
  local log=$1 what=$2 pattern=$3 edit=$4 line
  if $tty; then
    while IFS= read -r line; do
      printf '%s\n' "$line" >>"$log"
      if [[ $line =~ $pattern ]]; then
        printf '\r\033[K%s %s' "$what" "$(printf '%s' "$line" | sed -E "$edit")"
      fi
    done
  else
    cat >>"$log"
  fi
}

if ! cmake -S . -B "$dir" "${cmake_args[@]}" >>"$build_log" 2>&1; then
  show_build_log
  echo "Configuring $dir/: failed (log: $build_log)" >&2
  exit 2
fi
if [ -f "$dir/tests-missing.txt" ]; then
  cat "$dir/tests-missing.txt" >&2
  exit 2
fi

what="Building the programs and tests in $dir/"
started=$SECONDS
if ! cmake --build "$dir" -j "$jobs" 2>&1 | follow "$build_log" "$what" '^\[ *[0-9]+%\]' 's/^(\[ *[0-9]+%\]).*/\1/'; then
  clear_line
  show_build_log
  echo "$what: failed (log: $build_log)" >&2
  exit 2
fi
clear_line
echo "$what: done in $((SECONDS - started)) s (log: $build_log)"

what="Testing"
started=$SECONDS
ctest --test-dir "$dir" --output-on-failure -j "$jobs" 2>&1 |
  follow "$test_log" "$what" '^ *[0-9]+/[0-9]+ Test +#' 's/^ *([0-9]+\/[0-9]+) Test +#[0-9]+: ([^ ]+).*/\1 \2/'
clear_line

passed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed ' "$test_log")
failed=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* (\*\*\*|Failed|Exception|Not Run|Timeout)' "$test_log")
if ! grep -qE '^[0-9]+% tests passed' "$test_log"; then
  cat "$test_log" >&2
  echo "Testing: ctest did not finish (log: $test_log)" >&2
  exit 2
fi
if [ "$failed" -gt 0 ]; then
  # What the failed tests printed, without the lines of those that passed.
  grep -vE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed |^ *Start +[0-9]+: ' "$test_log" >&2
fi
echo "$passed passed, $failed failed in $((SECONDS - started)) s (log: $test_log)"
[ "$failed" -eq 0 ]
