#!/usr/bin/env bash
# Proof that a change leaves every output as it was: runs the programs of
# two build folders on one generated corpus and compares, byte for byte,
# everything each run produces.
#
#   bash bench/corpus_compare.sh BEFORE_BUILD AFTER_BUILD [CASES] [SEED]
#
# BEFORE_BUILD and AFTER_BUILD are CMake build folders (the programs are
# BUILD/linepop/linepop and BUILD/rotlad/rotlad).  CASES (default 2000)
# random cases are generated from SEED (default 13), after a fixed set of
# edge cases; the same CASES and SEED always give the same corpus.
#
# A case is a working folder (a transition data file or a constants file,
# sometimes an earlier output file or a sub-folder) and the answers given
# on standard input.  The corpus holds:
#   linepop  data files of 0 to 51 levels and 0 to beyond 1225 transitions
#            (the capacity edges exactly), numbers in every form the reader
#            takes (E and D exponents, commas, tabs, signs), CRLF and
#            CR-only line ends, labels of odd bytes, and files that end in
#            a failure: bad level numbers, upward transitions, values that
#            are not numbers or out of range, null values, truncated files;
#            answers with temperatures of every sign and size, names with
#            blanks, missing files and folders, an earlier report to
#            replace, answers that end too soon;
#   rotlad   constants files of every layout (one value a record with
#            comments, all on one record, blank records, commas, CRLF),
#            highest J below, at and above the table, constants of any
#            size (fields of asterisks, infinities), too few or bad values,
#            and the same kinds of answers.
#
# For every case both builds run in their own copy of the folder; their
# exit status, standard output, standard error, the list of files left in
# the folder (names, types, modes, sizes) and every file's bytes must be
# identical.  Prints a summary and the first differences; exits 1 when any
# case differs.  Environment: CORPUS_DIR keeps the corpus and the runs
# there (default: a temporary folder, removed afterwards).
#
# For a change that alters some outputs on purpose, EXPECT names a file
# of rules (see bench/expected_issue11.sh) that defines
# `expected_difference BEFORE_RUN AFTER_RUN`, printing why a case may
# differ, or nothing.  Cases that differ for such a reason are counted by
# reason; any other difference still fails.
set -euo pipefail
export LC_ALL=C

usage="usage: corpus_compare.sh BEFORE_BUILD AFTER_BUILD [CASES] [SEED]"
before=$(cd "${1:?$usage}" && pwd)
after=$(cd "${2:?$usage}" && pwd)
cases=${3:-2000}
seed=${4:-13}
programs=(linepop rotlad)
for b in "$before" "$after"; do
  for p in "${programs[@]}"; do
    [ -x "$b/$p/$p" ] || { echo "corpus_compare: $b/$p/$p is missing; build it first" >&2; exit 2; }
  done
done

if [ -n "${CORPUS_DIR:-}" ]; then
  work=$CORPUS_DIR
  rm -rf "$work"
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/corpus-compare-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi
corpus=$work/corpus
mkdir -p "$corpus"

# The corpus: one folder per case, holding `prog` (the program's name),
# `stdin` (the answers), `files/` (the working folder's content) and
# `mkdirs` (sub-folders to make in it).  The generator carries its own
# random number generator (Park and Miller's), so that every awk gives
# the same corpus.
awk -v cases="$cases" -v seed="$seed" -v dir="$corpus" '
function rnd() { state = (state * 16807) % 2147483647; return state / 2147483647 }
function ri(a, b) { return a + int(rnd() * (b - a + 1)) }
function chance(p) { return rnd() < p }
function pick(list,   n, parts) { n = split(list, parts, "|"); return parts[ri(1, n)] }
function spaces(n,   s) { s = ""; while (n-- > 0) s = s " "; return s }
function repeat(t, n,   s) { s = ""; while (n-- > 0) s = s t; return s }

# A real number in one of the forms the free-form reader takes.
function real(x,   f, s) {
  f = ri(1, 9)
  if (f == 1) s = sprintf("%.9g", x)
  else if (f == 2) s = sprintf("%.4E", x)
  else if (f == 3) { s = sprintf("%.6E", x); sub(/E/, "D", s) }
  else if (f == 4) s = sprintf("%.3e", x)
  else if (f == 5) { s = sprintf("%.5f", x); if (x >= 0 && chance(0.5)) s = "+" s }
  else if (f == 6) { s = sprintf("%.2e", x); sub(/e/, "d", s) }
  else if (f == 7) s = sprintf("%.17g", x)
  else if (f == 8) s = sprintf("%g", x)
  else s = sprintf("%.8G", x)
  return s
}
function separator() { return pick("  |  |   | |,| , |\t| \t|, ") }
function label(   n, s, i, c) {
  n = ri(0, 14); s = ""
  for (i = 0; i < n; i++) {
    c = ri(1, 40)
    if (c <= 3) s = s sprintf("%c", ri(128, 255))
    else if (c <= 4) s = s sprintf("%c", ri(1, 8))
    else s = s substr(" J=0123456789abcKaXYZ_-+()v,.", ri(1, 29), 1)
  }
  return s
}
# A value that the reader refuses, or that is out of its range.
function bad_value() {
  return pick("abc|1.2.3|5x|1e400|1E39|-1e39|3*1.0|/|1,,2|++1|.|e5|1d|0x10|" \
              repeat("7", 5000) "|1e-400|nan|inf")
}

function new_case(prog) {
  ++n_case
  cdir = sprintf("%s/%05d", dir, n_case)
  system("mkdir -p \"" cdir "/files\"")
  printf "%s\n", prog > (cdir "/prog"); close(cdir "/prog")
  printf "" > (cdir "/mkdirs")
  stdin_text = ""
}
function end_case() {
  printf "%s", stdin_text > (cdir "/stdin"); close(cdir "/stdin")
  close(cdir "/mkdirs")
}
function put_file(name, text) {
  printf "%s", text > (cdir "/files/" name); close(cdir "/files/" name)
}
function make_dir(name) { print name > (cdir "/mkdirs") }

# Line ends, a missing last newline, a cut: applied to a whole file.
function finish_text(t,   r, cut) {
  r = rnd()
  if (r < 0.06) gsub(/\n/, "\r\n", t)
  else if (r < 0.075) gsub(/\n/, "\r", t)
  if (chance(0.05)) sub(/\r?\n$/, "", t)
  if (chance(0.04) && length(t) > 0) t = substr(t, 1, ri(0, length(t)))
  return t
}

# A transition data file.  `shape` picks a fixed edge case (1 ..) or, 0,
# a random one.
function data_file(shape,   n, t, i, e, g, m, u, l, a, pairs, k, bad, nt, rec, count, tries) {
  bad = shape == 0 && chance(0.15)
  if (shape == 1 || shape == 2 || shape == 3) n = 50
  else if (shape == 4) n = 51
  else if (shape == 5) n = 1
  else if (shape == 6) return ""
  else if (shape == 7) n = 2
  else if (chance(0.12)) n = pick("0|1|2|3|49|50|51|-1|-7")
  else n = ri(2, 50)
  t = pick(" Number of levels: | Number of levels:|| title " label() "|" label()) "\n"
  if (chance(0.05)) t = t "\n"
  t = t pick(" |  |") n pick("| |  extra|, 3|\t") "\n"
  t = t pick(" Level labels: |labels|") "\n"
  m = n > 60 ? 60 : n
  for (i = 1; i <= m; i++) t = t "  " label() "\n"
  t = t " J+1  Level energy (K)   degeneracy : \n"
  e = 0
  for (i = 1; i <= m; i++) {
    if (i > 1) {
      if (shape == 0 && chance(0.03)) e = e
      else if (shape == 0 && chance(0.02)) e = e - rnd() * 5
      else e = e + (chance(0.5) ? rnd() * 40 : 10 ^ (rnd() * 3 - 1))
    }
    E[i] = e
    g = chance(0.7) ? 2 * i - 1 : ri(1, 60)
    rec = " " (chance(0.9) ? i : ri(0, 99)) separator() (shape ? sprintf("%.9g", e) : real(e)) separator() \
          (chance(0.8) ? g : real(g))
    if (chance(0.05)) rec = rec pick("  tail| 1 2 3|, junk")
    if (bad && chance(0.03)) rec = " " i separator() bad_value() separator() g
    if (bad && chance(0.02)) rec = " " i separator() real(e)
    t = t rec "\n"
  }
  t = t pick(" Ji+1   Jf+1   A(Ji-Jf) (s-1) | Ji+1 Jf+1 A|") "\n"
  if (m < 1) m = 1
  if (shape >= 1 && shape <= 3) {
    count = shape == 1 ? 1225 : shape == 2 ? 1228 : 1224
    nt = 0
    for (u = 2; u <= 50 && nt < count; u++)
      for (l = 1; l < u && nt < count; l++) { t = t " " u "   " l "   " real(1e-7 * u * u / (u - l + 0.5)) "\n"; nt++ }
    for (; nt < count; nt++) t = t " 3 1 1.0E-5\n"
    return t
  }
  if (shape == 5) return t
  if (shape == 7) return t " 2 1 7.2031E-08 115.27120\n"
  if (chance(0.1)) nt = ri(m * (m - 1) / 2, m * (m - 1) / 2 + 4)
  else nt = ri(0, chance(0.5) ? 8 : 60)
  for (k = 0; k < nt; k++) {
    u = ri(1, m); l = ri(1, m); tries = 0
    while (E[u] <= E[l] && tries++ < 8) { u = ri(1, m); l = ri(1, m) }
    if (bad && chance(0.02)) u = pick("0|-1|" (m + 1) "|999")
    if (bad && chance(0.02)) { i = u; u = l; l = i }
    a = (chance(0.5) ? rnd() : 1) * 10 ^ ri(-12, 1)
    rec = " " u separator() l separator() real(a)
    if (chance(0.4)) rec = rec separator() real(rnd() * 1e6)
    if (bad && chance(0.02)) rec = " " u separator() l separator() bad_value()
    if (bad && chance(0.01)) rec = ""
    if (bad && chance(0.01)) rec = " " u
    t = t rec "\n"
  }
  if (chance(0.05)) t = t "\n"
  return finish_text(t)
}

function temperature() {
  if (chance(0.75)) return real(10 ^ (rnd() * 4 - 1))
  if (chance(0.6))
    return pick("20|0|-5|-0.0|2.7|1e-3|300|1D3|1.5E+4|1e-30|1e300|5 junk|1,2|   42   |\n\n12|" \
                repeat("9", 300) ".5")
  return pick("abc|1e400|,5|3*2|/")
}

function linepop_case(shape,   data, name, answer, report, t) {
  new_case("linepop")
  data = "data.dat"
  if (shape == 8) {
    data = repeat("d", 76) ".dat"                  # 80 characters: the answer is cut there
    answer = data "xyz"
  } else {
    answer = chance(0.8) ? "data.dat" : "data.dat   "
    if (!shape && chance(0.04)) answer = pick("missing.dat|.|sub|  data.dat||data.dat\t")
  }
  put_file(data, data_file(shape))
  report = pick("report.txt|report.txt|report.txt|out put.txt|rep.txt   ")
  t = rnd()
  if (t < 0.3) put_file("report.txt", "an earlier report\n")
  else if (t < 0.35) { make_dir("sub"); report = "sub/report.txt" }
  else if (t < 0.38) report = "nosuch/report.txt"
  else if (t < 0.40) report = "data.dat"
  else if (t < 0.42) report = "/dev/null"
  else if (t < 0.44) { make_dir("sub"); report = "sub" }
  stdin_text = answer "\n" (shape ? "20" : temperature()) "\n" report "\n"
  if (chance(0.04)) stdin_text = substr(stdin_text, 1, ri(0, length(stdin_text)))
  end_case()
}

function constants_file(   t, v, i, layout, values, nv, s) {
  v[1] = chance(0.15) ? pick("0|1|-1|-3|20|21|25|100|2147483647") : ri(0, 22)
  v[2] = real(rnd() * 4)
  v[3] = real(chance(0.8) ? 1000 + rnd() * 400000 : 10 ^ (rnd() * 12 - 4))
  v[4] = real(chance(0.3) ? 0 : rnd() * 5)
  v[5] = chance(0.3) ? "0" : real(10 ^ (rnd() * 6 - 9))
  v[6] = chance(0.5) ? "0" : real((chance(0.5) ? -1 : 1) * 10 ^ (rnd() * 8 - 12))
  v[7] = chance(0.5) ? "0" : real(10 ^ (rnd() * 8 - 14))
  if (chance(0.05)) v[ri(2, 7)] = real(10 ^ ri(20, 37))
  nv = 7
  if (chance(0.06)) nv = ri(0, 6)
  if (chance(0.06)) v[ri(1, 7)] = bad_value()
  layout = chance(0.9) ? pick("1|1|3|5") : pick("2|4")
  t = ""
  for (i = 1; i <= nv; i++) {
    s = v[i]
    if (layout == 1) t = t s spaces(ri(1, 12)) pick("value|highest J computed|c1, MHz|") "\n"
    else if (layout == 2) t = t (i == 1 ? "" : pick(" |,| , |\t")) s (i == nv ? "\n" : "")
    else if (layout == 3) t = t repeat("\n", ri(0, 2)) " " s "\n"
    else if (layout == 4) t = t s (i % 2 ? " " : "\n")
    else t = t s "," "\n"
  }
  return finish_text(t)
}

function rotlad_case(   answer, out, t) {
  new_case("rotlad")
  put_file("mol.const", constants_file())
  answer = chance(0.95) ? pick("mol.const|mol.const   |mol.const") : pick("missing.const|.|")
  out = pick("out.dat|out.dat|co.dat   |o u t.dat")
  t = rnd()
  if (t < 0.3) put_file("out.dat", "an earlier file\n")
  else if (t < 0.34) { make_dir("sub"); out = "sub/out.dat" }
  else if (t < 0.37) out = "nosuch/out.dat"
  else if (t < 0.39) out = "mol.const"
  else if (t < 0.41) out = "/dev/null"
  stdin_text = answer "\n" out "\n"
  if (chance(0.03)) stdin_text = substr(stdin_text, 1, ri(0, length(stdin_text)))
  end_case()
}

BEGIN {
  state = seed % 2147483646 + 1
  for (s = 1; s <= 8; s++) linepop_case(s)
  for (c = 0; c < cases; c++) {
    if (c % 4 == 3) rotlad_case()
    else linepop_case(0)
  }
}'

# Runs the case `$1` with the programs of the build `$2` in the folder `$3`.
run_case() {
  local case=$1 build=$2 dest=$3 prog
  prog=$(cat "$case/prog")
  mkdir -p "$dest/work"
  cp -R "$case/files/." "$dest/work/"
  while IFS= read -r d; do mkdir -p "$dest/work/$d"; done <"$case/mkdirs"
  local status=0
  (cd "$dest/work" && exec timeout 60 "$build/$prog/$prog" <"$case/stdin" >"$dest/stdout" 2>"$dest/stderr") ||
    status=$?
  echo "$status" >"$dest/status"
  (cd "$dest/work" && find . -mindepth 1 -printf '%P %y %m %s\n' | sort) >"$dest/tree"
}

declare -A total=() same=() statuses=() expected=()
differ=()
if [ -n "${EXPECT:-}" ]; then
  # shellcheck source=/dev/null
  source "$EXPECT"
fi
for case in "$corpus"/*/; do
  case=${case%/}
  id=${case##*/}
  prog=$(cat "$case/prog")
  run_case "$case" "$before" "$work/before/$id"
  run_case "$case" "$after" "$work/after/$id"
  total[$prog]=$(( ${total[$prog]:-0} + 1 ))
  st=$(cat "$work/before/$id/status")
  statuses[$prog:$st]=$(( ${statuses[$prog:$st]:-0} + 1 ))
  ok=true
  for f in status stdout stderr tree; do
    cmp -s "$work/before/$id/$f" "$work/after/$id/$f" || ok=false
  done
  diff -r -q "$work/before/$id/work" "$work/after/$id/work" >/dev/null 2>&1 || ok=false
  if $ok; then
    same[$prog]=$(( ${same[$prog]:-0} + 1 ))
  elif [ -n "${EXPECT:-}" ] &&
    reason=$(expected_difference "$work/before/$id" "$work/after/$id") && [ -n "$reason" ]; then
    expected[$reason]=$(( ${expected[$reason]:-0} + 1 ))
  else
    differ+=("$id")
  fi
done

files=$(find "$work/before" -path '*/work/*' -type f | wc -l)
bytes=$(find "$work/before" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
echo "corpus_compare: seed $seed, ${#total[@]} programs, $((cases + 8)) cases"
echo "  before: $before"
echo "  after:  $after"
for p in "${programs[@]}"; do
  line="  $p: ${total[$p]:-0} cases, ${same[$p]:-0} identical; exit statuses"
  for key in $(printf '%s\n' "${!statuses[@]}" | grep "^$p:" | sort -t: -k2n); do
    line+=" ${key#*:}:${statuses[$key]}"
  done
  echo "$line"
done
echo "  compared: exit status, standard output, standard error, the folder's listing"
echo "            and $files files left in the folders ($bytes bytes in all, before)"
if [ ${#expected[@]} -gt 0 ]; then
  echo "  differing as expected ($EXPECT):"
  while IFS= read -r r; do
    printf '    %5d  %s\n' "${expected[$r]}" "$r"
  done < <(printf '%s\n' "${!expected[@]}" | sort)
fi
if [ ${#differ[@]} -eq 0 ]; then
  if [ ${#expected[@]} -gt 0 ]; then echo "  no other byte differs"; else echo "  no byte differs"; fi
  exit 0
fi
echo "  ${#differ[@]} cases DIFFER: ${differ[*]:0:20}"
for id in "${differ[@]:0:3}"; do
  echo "--- case $id ($(cat "$corpus/$id/prog")):"
  for f in status stdout stderr tree; do
    diff "$work/before/$id/$f" "$work/after/$id/$f" | head -5 | sed "s/^/  $f: /" || true
  done
  diff -r "$work/before/$id/work" "$work/after/$id/work" | head -10 | sed 's/^/  /' || true
done
exit 1
