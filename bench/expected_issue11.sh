# Differences that issue 11 (trust: statuses, refusals, warnings, finite
# numbers) makes on purpose, for bench/corpus_compare.sh:
#
#   EXPECT=bench/expected_issue11.sh bash bench/corpus_compare.sh BEFORE AFTER
#
# expected_difference BEFORE_RUN AFTER_RUN prints why the two runs of a
# case may differ, or nothing when the difference is not one of these.
# Each rule names what it lets change; a case whose before-run was accepted
# with a finite report may change only through a rule that says so (a
# refusal, a warning line, a label's control characters).  A refusal
# writes nothing, whatever the run before wrote (the tests check that it
# leaves the folder as it was).

_same() { cmp -s "$1/$3" "$2/$3"; }
_same_files() { _same "$1" "$2" tree && diff -r -q "$1/work" "$2/work" >/dev/null 2>&1; }
_err_has() { grep -qE "$2" "$1/stderr"; }

# The reports (and other files) of a run that hold NaN or Infinity.
_not_finite() { grep -rqE 'NaN|Inf' "$1/work" 2>/dev/null; }

expected_difference() {
  local b=$1 a=$2 bs as
  bs=$(cat "$b/status") as=$(cat "$a/status")

  # Warning lines on standard error are new (item 4: njmax reduced; item
  # 8: a forgotten transitions header, misnumbered levels): with them taken
  # out, the runs must agree, or differ by another rule below.
  local stripped=$a
  if grep -q ': warning: ' "$a/stderr"; then
    stripped=$(mktemp -d)
    cp -R "$a/." "$stripped/"
    grep -v ': warning: ' "$a/stderr" >"$stripped/stderr" || true
    if _same "$b" "$stripped" status && _same "$b" "$stripped" stdout &&
      _same "$b" "$stripped" stderr && _same_files "$b" "$stripped"; then
      rm -rf "$stripped"
      echo "warning lines on standard error (items 4, 8)"
      return
    fi
  fi
  a=$stripped
  local reason=""
  # Item 1: linepop's own messages about a data file end with status 1.
  if [ "$bs" = 0 ] && [ "$as" = 1 ] && _same "$b" "$a" stdout && _same "$b" "$a" stderr &&
    _same_files "$b" "$a" && grep -qE 'Error in molecular|Too many energy' "$b/stdout"; then
    reason="refused data file: status 1 (item 1)"
  # Item 2: values no molecule has.
  elif [ "$as" = 1 ] &&
    _err_has "$a" 'number of levels must be at least 1|degeneracy of level [0-9]+ must be above 0|A coefficient must be 0 or more'; then
    reason="level count, degeneracy or A refused (item 2)"
  # Item 3: a temperature of 0.
  elif [ "$as" = 2 ] && _err_has "$a" 'excitation temperature must not be 0'; then
    reason="temperature 0 refused (item 3)"
  # Item 4: a negative njmax.
  elif [ "$as" = 1 ] && _err_has "$a" 'highest J \(njmax\) must be 0 or more'; then
    reason="negative njmax refused (item 4)"
  # Item 5: the output is the input.
  elif [ "$as" = 2 ] && _err_has "$a" 'it is the file read as'; then
    reason="output naming the input refused (item 5)"
  # Item 6: names over 80 characters.
  elif [ "$as" = 2 ] && _err_has "$a" 'a file name may have at most 80'; then
    reason="name over 80 characters refused (item 6)"
  # Item 9: blank lines after the last transition, passed over now (the
  # run then goes on to whatever comes next), or a blank line that now
  # says so.
  elif _err_has "$b" 'the record holds 0 of the 3 values' &&
    ! _err_has "$a" 'the record holds 0 of the 3 values'; then
    reason="blank lines after the last transition passed over, or named empty (item 9)"
  # Item 11: a report that was not finite.
  elif [ "$bs" = 0 ] && _not_finite "$b"; then
    reason="a report with NaN or Infinity before (item 11)"
  # Item 10: control characters in labels, the only change in a report.
  elif [ "$bs" = 0 ] && [ "$as" = 0 ] && _same "$b" "$a" stdout && _same "$b" "$a" stderr; then
    local f ok=yes
    while IFS= read -r f; do
      cmp -s "$b/work/$f" "$a/work/$f" ||
        cmp -s <(LC_ALL=C tr '\001-\011\013-\037\177' ' ' <"$b/work/$f") "$a/work/$f" || ok=no
    done < <(cd "$b/work" && find . -type f)
    [ "$ok" = yes ] && reason="control characters in labels shown as blanks (item 10)"
  fi
  [ "$stripped" = "$2" ] || rm -rf "$stripped"
  echo "$reason"
}
