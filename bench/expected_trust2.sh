# Differences that the second round of trust fixes (after 00439f4) makes
# on purpose, for bench/corpus_compare.sh:
#
#   EXPECT=bench/expected_trust2.sh bash bench/corpus_compare.sh BEFORE AFTER
#
# expected_difference BEFORE_RUN AFTER_RUN CASE prints why the two runs of
# a case may differ, or nothing when the difference is not one of these.
# Each rule names what it lets change and checks that the change is the
# one it names, nothing more.  A case whose run before was accepted with a
# finite output may change only through a rule that says so: a new warning
# line, a label cut at a UTF-8 boundary, or a refusal of an input that is
# now refused on purpose (a frequency of 0 or below or beyond a double, an
# A beyond single precision that an option used to drop before it was
# checked).  A refusal writes nothing: the working folder must be as the
# case left it.  Rules that concern runs that failed or were refused
# before as well say so in their reason ("refused before").

_same() { cmp -s "$1/$3" "$2/$3"; }
_same_files() { _same "$1" "$2" tree && diff -r -q --no-dereference "$1/work" "$2/work" >/dev/null 2>&1; }
_err_has() { grep -qE "$2" "$1/stderr"; }
_not_finite() { grep -rqE 'NaN|Inf' "$1/stdout" "$1/work" 2>/dev/null; }

# The case's arguments, one a line (molconv), and its input: the operand
# before the last, a file of the case or, for -, standard input.
_input_of() {
  local case=$1 input
  input=$(tail -n 2 "$case/args" | head -n 1)
  if [ "$input" = - ]; then echo "$case/stdin"; else echo "$case/files/$input"; fi
}

# Whether the run's folder AFTER_RUN/work is the case's folder as it was
# made, untouched: the same names, types, modes, sizes and bytes.
_untouched() {
  local run=$1 case=$2 fresh name target
  fresh=$(mktemp -d)
  cp -R "$case/files/." "$fresh/"
  while IFS= read -r d; do mkdir -p "$fresh/$d"; done <"$case/mkdirs"
  if [ -f "$case/links" ]; then
    while IFS=$'\t' read -r name target; do ln -s "$target" "$fresh/$name"; done <"$case/links"
  fi
  local ok=yes
  cmp -s <(cd "$fresh" && find . -mindepth 1 -printf '%P %y %m %s\n' | sort) "$run/tree" || ok=no
  diff -r -q --no-dereference "$fresh" "$run/work" >/dev/null 2>&1 || ok=no
  rm -rf "$fresh"
  [ "$ok" = yes ]
}

# molconv's new warnings (item: frequencies checked against the energies;
# a file cut in its last value).  A line is taken as one only when it says
# what it should: a frequency that differs from the one printed by more
# than the least slack (1 part in 10^4), or a file that does end without
# a newline, in the value named.
_freq_warning='^molconv: .+:[0-9]+: warning: the frequency of transition [0-9]+, ([^ ]+) GHz, is not the ([^ ]+) GHz that its levels'"'"' energies give$'
_cut_warning='^molconv: .+:[0-9]+: warning: the file ends in this line, without a newline, just after "(.*)"; if the file was cut short, that value is wrong$'

# Checks every warning line of AFTER_RUN's standard error; prints the kinds
# found (freq, cut), or fails when a line is not justified.
_check_warnings() {
  local a=$1 case=$2 line given expected input value kinds=""
  while IFS= read -r line; do
    if [[ $line =~ $_freq_warning ]]; then
      given=${BASH_REMATCH[1]} expected=${BASH_REMATCH[2]}
      awk -v g="$given" -v e="$expected" 'BEGIN {
        gsub(/[dD]/, "e", g); d = g - e; if (d < 0) d = -d; m = e < 0 ? -e : e
        exit !(d > 0.99999e-4 * m) }' || return 1
      kinds="$kinds freq"
    elif [[ $line =~ $_cut_warning ]]; then
      value=${BASH_REMATCH[1]}
      input=$(_input_of "$case")
      [ -f "$input" ] && [ -s "$input" ] && [ "$(tail -c 1 "$input" | od -An -tx1 | tr -d ' ')" != 0a ] ||
        return 1
      # The value named is where the file ends (values shown with \xNN
      # escapes are taken as they are).
      [[ $value == *\\x* ]] || [ "$(tail -c "${#value}" "$input")" = "$value" ] || return 1
      kinds="$kinds cut"
    else
      return 1
    fi
  done < <(grep ': warning: ' "$a/stderr" | grep '^molconv: ')
  echo "$kinds"
}

# Whether FILE_AFTER differs from FILE_BEFORE, a transition data file,
# only in labels cut at a UTF-8 boundary: the same lines, but for labels
# (lines 4 to 3 + the level count of line 2) of 10 bytes before, where the
# last 1 to 3 bytes are the start of a UTF-8 character longer than that
# (a lead byte and only continuation bytes), and which are shorter by just
# those bytes after.
_labels_cut_only() {
  LC_ALL=C awk -v other="$2" '
    BEGIN { for (i = 1; i < 256; i++) ord[sprintf("%c", i)] = i; cut = 0 }
    function lead_length(c) {
      if (c >= 194 && c <= 223) return 2
      if (c >= 224 && c <= 239) return 3
      if (c >= 240 && c <= 244) return 4
      return 0
    }
    {
      if ((getline a < other) <= 0) exit 1
      if (NR == 2) nlev = $1 + 0
      if (a == $0) next
      if (NR < 4 || NR > 3 + nlev || length($0) != 10) exit 1
      r = 10 - length(a)
      if (r < 1 || r > 3 || substr($0, 1, length(a)) != a) exit 1
      if (lead_length(ord[substr($0, length(a) + 1, 1)]) <= r) exit 1
      for (k = length(a) + 2; k <= 10; k++) {
        c = ord[substr($0, k, 1)]
        if (c < 128 || c > 191) exit 1
      }
      cut++
    }
    END { if ((getline a < other) > 0 || cut == 0) exit 1 }' "$1"
}

# Whether the runs differ only by labels cut at a UTF-8 boundary, in
# standard output or in the files written (whose sizes then differ).
_only_labels_cut() {
  local b=$1 a=$2 f any=no
  _same "$b" "$a" status && _same "$b" "$a" stderr || return 1
  cmp -s <(awk '{ print $1, $2, $3 }' "$b/tree") <(awk '{ print $1, $2, $3 }' "$a/tree") || return 1
  if ! _same "$b" "$a" stdout; then
    _labels_cut_only "$b/stdout" "$a/stdout" || return 1
    any=yes
  fi
  while IFS= read -r f; do
    cmp -s "$b/work/$f" "$a/work/$f" && continue
    _labels_cut_only "$b/work/$f" "$a/work/$f" || return 1
    any=yes
  done < <(cd "$b/work" && find . -type f)
  [ "$any" = yes ]
}

# molconv's new refusals, one line on standard error naming the file and
# line, nothing written (a frequency of 0 or below; one beyond a double in
# Hz; an A beyond single precision, refused by the reader for every
# transition, kept or not; a number written with more than 4096
# characters, which linepop refuses too).
_new_refusal() {
  local a=$1 line
  [ "$(wc -l <"$a/stderr")" = 1 ] || return 1
  line=$(cat "$a/stderr")
  local where='^molconv: .+:[0-9]+: '
  if [[ $line =~ ${where}the\ frequency\ of\ transition\ [0-9]+\ is\ .+\ GHz\;\ it\ must\ be\ above\ 0$ ]]; then
    echo "frequency of 0 or below refused"
  elif [[ $line =~ ${where}the\ frequency\ of\ transition\ [0-9]+\ \".*\"\ GHz\ is\ out\ of\ range$ ]]; then
    echo "frequency beyond a double in Hz refused"
  elif [[ $line =~ ${where}the\ A\ coefficient\ of\ transition\ [0-9]+\ is\ .+,\ beyond\ the\ single\ precision\ in\ which\ linepop\ reads\ it$ ]]; then
    echo "A beyond single precision refused by the reader (one rule for A)"
  elif [[ $line =~ ${where}.+\ is\ written\ with\ [0-9]+\ characters:\ more\ than\ the\ 4096\ a\ number\ may\ have$ ]]; then
    echo "a number of more than 4096 characters refused, as linepop refuses it"
  else
    return 1
  fi
}

expected_difference() {
  local b=$1 a=$2 case=$3 bs as prog
  bs=$(cat "$b/status") as=$(cat "$a/status")
  prog=$(cat "$case/prog")

  # New warning lines on standard error, each checked: with them taken
  # out, the runs must agree, or differ by another rule below.
  local stripped=$a warned=""
  if grep -q ': warning: ' "$a/stderr" && ! cmp -s <(grep ': warning: ' "$b/stderr") <(grep ': warning: ' "$a/stderr"); then
    [ "$prog" = molconv ] && ! grep -q ': warning: ' "$b/stderr" || return 0
    local kinds
    kinds=$(_check_warnings "$a" "$case") || return 0
    case $kinds in
      *freq*cut* | *cut*freq*) warned="warnings: a frequency its levels do not give, a file cut in its last value" ;;
      *freq*) warned="warning: a frequency its levels do not give" ;;
      *cut*) warned="warning: a file that may be cut in its last value" ;;
    esac
    stripped=$(mktemp -d)
    cp -R "$a/." "$stripped/"
    grep -v ': warning: ' "$a/stderr" >"$stripped/stderr" || true
    if _same "$b" "$stripped" status && _same "$b" "$stripped" stdout &&
      _same "$b" "$stripped" stderr && _same_files "$b" "$stripped"; then
      rm -rf "$stripped"
      echo "molconv, new $warned"
      return
    fi
  fi
  a=$stripped
  local reason="" why
  # Content refused ends with status 1 in every program: a value in a data
  # or constants file that cannot be read, a record short of values, a
  # file that ends too soon (linepop and rotlad said 2).  Standard input's
  # answers stay 2.
  if [ "$bs" = 2 ] && [ "$as" = 1 ] && _same "$b" "$a" stdout && _same "$b" "$a" stderr &&
    _same_files "$b" "$a" &&
    tail -n 1 "$a/stderr" | grep -qE '^(linepop|rotlad): [^:]+(:[0-9]+)?: (unexpected end of file after record|cannot read |the record holds |the line is empty|a comma with no value|a value of more than )' &&
    ! tail -n 1 "$a/stderr" | grep -qE '^(linepop|rotlad): standard input[:]'; then
    reason="$prog, content of a data or constants file refused: status 2 -> 1"
  # Labels cut at a UTF-8 boundary instead of at byte 10.
  elif [ "$prog" = molconv ] && [ "$bs" = 0 ] && _only_labels_cut "$b" "$a"; then
    reason="molconv, label cut before a UTF-8 character across byte 10"
  # molconv's new refusals.  Accepted before: a frequency refused now, or
  # an A beyond single precision on a transition an option dropped (it
  # was checked only among the transitions kept).  Refused or failed
  # before: the new check comes first.
  elif [ "$prog" = molconv ] && [ "$as" = 1 ] && [ ! -s "$a/stdout" ] && _untouched "$a" "$case" &&
    why=$(_new_refusal "$a"); then
    if [ "$bs" = 0 ]; then
      if [[ $why == A* ]] && ! grep -q ': kept the lowest ' "$b/stderr"; then
        why=""
      fi
      [ -n "$why" ] && ! _not_finite "$b" && reason="molconv, accepted before: $why"
    else
      reason="molconv, refused or failed before ($bs): $why"
    fi
  # A capacity refusal after --max-levels or --max-energy names the file's
  # level count and the number kept (e3b8811); refused before as well.
  elif [ "$prog" = molconv ] && [ "$bs" = 1 ] && [ "$as" = 1 ] && _same "$b" "$a" stdout &&
    _same_files "$b" "$a" &&
    cmp -s <(sed -E 's/: [0-9]+ levels, ([0-9]+ kept, more than linepop takes)/: \1/' "$a/stderr") \
      <(sed -E 's/: ([0-9]+) levels, (more than linepop takes)/: \1 kept, \2/' "$b/stderr") &&
    ! cmp -s "$a/stderr" "$b/stderr"; then
    reason="molconv, capacity refusal names the count of the file and the number kept (refused before)"
  # An output that is the input is refused by the record I/O's check of
  # the files read (through a link too), with its wording; failed before.
  elif [ "$prog" = molconv ] && [ "$bs" = 2 ] && [ "$as" = 2 ] && _same "$b" "$a" stdout &&
    _same_files "$b" "$a" && [ "$(wc -l <"$b/stderr")" = 1 ] && [ "$(wc -l <"$a/stderr")" = 1 ] &&
    _err_has "$b" '^molconv: .+: is the input file; it is not replaced$' &&
    _err_has "$a" '^molconv: cannot create ".+": it is the file read as ".+"$'; then
    reason="molconv, output that is the input refused with the record I/O's words (failed before)"
  # A name ending in a slash names a folder, never written: EISDIR where
  # the open said ENOENT or ENOTDIR; failed before.
  elif [ "$bs" = 2 ] && [ "$as" = 2 ] && _same "$b" "$a" stdout && _same_files "$b" "$a" &&
    cmp -s <(sed -E 's/^([a-z]+: cannot create ".*\/"): Is a directory$/\1: X/' "$a/stderr") \
      <(sed -E 's/^([a-z]+: cannot create ".*\/"): (No such file or directory|Not a directory)$/\1: X/' "$b/stderr") &&
    ! cmp -s "$a/stderr" "$b/stderr"; then
    reason="$prog, output name ending in a slash: a folder (failed before)"
  fi
  [ "$stripped" = "$2" ] || rm -rf "$stripped"
  if [ -n "$reason" ] && [ -n "$warned" ]; then reason="$reason; and new $warned"; fi
  echo "$reason"
}
