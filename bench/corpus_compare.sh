#!/usr/bin/env bash
# Proof that a change leaves every output as it was: runs the programs of
# two build folders on one generated corpus and compares, byte for byte,
# everything each run produces.
#
#   bash bench/corpus_compare.sh BEFORE_BUILD AFTER_BUILD [CASES] [SEED]
#
# BEFORE_BUILD and AFTER_BUILD are CMake build folders (the programs are
# BUILD/linepop/linepop, BUILD/rotlad/rotlad and BUILD/molconv/molconv).
# CASES (default 2000) random cases are generated from SEED (default 13),
# after a fixed set of edge cases; the same CASES and SEED always give the
# same corpus.
#
# A case is a working folder (a transition data file, a constants file or
# a LAMDA file, sometimes an earlier output file, a sub-folder or a
# symbolic link), the arguments (molconv) and what standard input holds
# (the answers, or a LAMDA file).  The corpus holds:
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
#            and the same kinds of answers;
#   molconv  LAMDA files of 1 to 400 levels: energies, weights, A and
#            frequencies in every form the reader takes, with and without
#            frequencies and upper energies, frequencies that their levels
#            do not give, of 0, below 0 or beyond a double in Hz, A of 0,
#            tiny (at single precision's lower edge) and huge; labels of
#            quantum numbers quoted, commented, long, with control bytes,
#            invalid UTF-8 and UTF-8 characters across their 10th byte;
#            comments, blank lines, tabs, CRLF and CR-only line ends,
#            collision rates and notes after the transitions (some beyond
#            the first part read), no newline at the end, files cut short,
#            counts too large, too small or absurd; --max-levels and
#            --max-energy; each file converted twice, into a file (an
#            earlier one, a sub-folder, a missing folder, the input itself,
#            a link to it, a folder through a link) and onto standard
#            output, the input named or on standard input.  They come
#            after the others from their own stream (seed SEED), CASES/2
#            files after a fixed set of edge cases, so that the linepop and
#            rotlad cases are those of a corpus without them.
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
# `expected_difference BEFORE_RUN AFTER_RUN CASE`, printing why a case may
# differ, or nothing (CASE is the case's folder in the corpus: prog, args,
# stdin, files/, mkdirs, links).  Cases that differ for such a reason are
# counted by reason; any other difference still fails.
set -euo pipefail
export LC_ALL=C

usage="usage: corpus_compare.sh BEFORE_BUILD AFTER_BUILD [CASES] [SEED]"
before=$(cd "${1:?$usage}" && pwd)
after=$(cd "${2:?$usage}" && pwd)
cases=${3:-2000}
seed=${4:-13}
programs=(linepop rotlad molconv)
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
# `stdin` (the answers), `files/` (the working folder's content),
# `mkdirs` (sub-folders to make in it), and for some `args` (the
# arguments, one a line) and `links` (symbolic links to make: name, tab,
# target).  The generator carries its own random number generator (Park
# and Miller's), so that every awk gives the same corpus.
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
function put_args(text) { printf "%s", text > (cdir "/args"); close(cdir "/args") }
function make_link(name, target) {
  printf "%s\t%s\n", name, target > (cdir "/links"); close(cdir "/links")
}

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

# ---- molconv: LAMDA files ----

function ch(n) { return sprintf("%c", n) }
function blanks() { return pick(" |  |    |\t|   \t| \t ") }

# A real number in one of the forms the LAMDA reader takes.
function lnum(x,   f, s) {
  f = ri(1, 10)
  if (f == 1) s = sprintf("%.9f", x)
  else if (f == 2) s = sprintf("%.6E", x)
  else if (f == 3) { s = sprintf("%.7e", x); sub(/e/, "D", s) }
  else if (f == 4) s = sprintf("%.4e", x)
  else if (f == 5) s = sprintf("%.17g", x)
  else if (f == 6) s = sprintf("%.4f", x)
  else if (f == 7) { s = sprintf("%.10g", x); if (x >= 0 && chance(0.3)) s = "+" s }
  else if (f == 8) { s = sprintf("%.6G", x); sub(/E/, "d", s) }
  else if (f == 9) { s = sprintf("%.6f", x); sub(/^0\./, ".", s) }
  else s = sprintf("%.12g", x)
  return s
}
# A weight: 3, 3.0, 3., 3.000E+00 (or, rarely, not a whole number).
function lweight(g) {
  if (chance(0.03)) return lnum(g + 0.5)
  return pick(g "|" g ".0|" g ".|" sprintf("%.3E", g) "|" g ".0")
}
# A count, sometimes not the one the lines bear out.
function lcount(n, bad) {
  if (!bad || !chance(0.3)) return n
  return pick((n + 1) "|" (n - 1) "|0|-1|2147483647|99999999999|" n " " n "|abc|" n ".0|" (n + 1000000))
}

# Quantum-number text after the weight of a level, in one of the kinds the
# files hold, or one that tests the 10-byte cut.
function qlabel(i, kind,   s, p, k) {
  if (kind < 0) kind = ri(0, 11)
  if (kind == 0) return ""
  if (kind == 1) return (i - 1) ""
  if (kind == 2) return "\" " sprintf("%02d", i - 1) " \""
  if (kind == 3) return (i - 1) blanks() ri(0, 3) blanks() ri(0, 3)
  if (kind == 4) return ri(0, 5) "_" pick("P|S|D") "_" ri(0, 4) pick("|  ! 2S+1 L J|!c")
  if (kind == 5) return pick("v=0,J=" (i - 1) ",F=" (i - 1) ".5|" ri(0, 9) "_" ri(0, 9) "_-1_" ri(0, 9) "_extra_text|0.5|J_Ka_Kc=" i "_" ri(0, 9) "_" ri(0, 9))
  if (kind == 6 || kind == 7) {
    # a UTF-8 character that starts at byte 7 to 11 of the label
    s = substr("J=" (i - 1) "abcdefghijkl", 1, ri(6, 10))
    k = ri(2, 4)
    if (k == 2) s = s pick(ch(195) ch(169) "|" ch(206) ch(148) "|" ch(194) ch(176))
    else if (k == 3) s = s pick(ch(226) ch(128) ch(178) "|" ch(226) ch(134) ch(146) "|" ch(239) ch(191) ch(189))
    else s = s pick(ch(240) ch(157) ch(156) ch(136) "|" ch(240) ch(159) ch(152) ch(128))
    if (chance(0.5)) s = s pick("x|" ch(195) ch(169) "|yz|")
    return s
  }
  if (kind == 8) {
    # bytes that are no UTF-8: lone leads, lone continuations, cut sequences
    s = substr("J=" (i - 1) "abcdefgh", 1, ri(5, 10))
    for (p = ri(1, 4); p > 0; p--) s = s ch(ri(128, 255))
    return s pick("|a|bc")
  }
  if (kind == 9) return "J" ch(ri(1, 8)) (i - 1) pick("|" ch(127) "x|" ch(27) "[0m")
  if (kind == 10) return "\"" (i - 1) " ! not a comment\" ! a comment"
  return (i - 1) pick("| 0 0|    ")
}

function lname() {
  if (chance(0.8)) return pick("CO|13CO|HCN|HCO+|p-NH3|o-H2CO|C+|O|SiO|CS (hyperfine)|CH3OH-E")
  return pick("|  padded name" spaces(60) "|" ch(206) ch(177) "-molecule|tab" ch(9) "name|ctl" ch(7) "x|" label())
}

# A LAMDA file.  `shape` picks a fixed edge case or, 0, a random one; the
# global lopts receives the options to convert it with.  The edge cases:
#   1 a CO ladder of 8 levels with collision rates; 2-4 labels with a
#   UTF-8 character of 2, 3 or 4 bytes across their 10th byte, 5 one that
#   ends on it; 6, 7 a frequency of 0, below 0; 8 an A of 0, 9 of 1e-45
#   (a single subnormal); 10, 11 an A beyond single precision on a
#   transition that --max-levels 2 drops; 12 an A of 1e-46 (0 in single
#   precision); 13 a frequency of 1e300 GHz; 14 no transitions; 15 a
#   weight written with 5000 characters; 16 a frequency 1 % off its
#   levels; 17 51 levels (one beyond linepop), with or without
#   --max-levels 60; 18, 19 300 levels, beyond the first part read, with
#   --max-levels 50 or --max-energy (19: an A beyond single precision
#   among the dropped, and many collision rates after); 20 CRLF; 21 CR
#   alone (and read from standard input); 22 no newline at the end (and
#   onto standard output from standard input); 23 cut inside its last
#   value; 24-30 outputs: the input itself, a link to it, through a link
#   to a folder, "out.dat/", "sub/", a link to a new file in a folder, a
#   link to nothing; 31 labels of bytes that are no UTF-8, 32 of control
#   bytes, 33 quoted; 34, 35 level and transition counts of 2147483647;
#   36 an empty file; 37 comments alone; 38, 39 a level or transition
#   count one too small; 40 no newline after the upper energy.
function lamda_file(shape,   n, bad, nt, i, k, t, e, b, step, kind, lab, u, l, used, a, av, f, fr, freq_kind, eup, tail, end_kind, rec) {
  bad = shape == 0 && chance(0.15)
  lopts = ""
  n = ri(2, 12)
  if (shape == 0 && chance(0.15)) n = ri(13, 50)
  if (shape == 0 && chance(0.04)) n = pick("1|50|51|52")
  if (shape == 0 && chance(0.05)) n = ri(100, 400)
  if (shape == 1) n = 8
  if (shape == 17) n = 51
  if (shape == 18 || shape == 19) n = 300
  kind = chance(0.5) ? ri(0, 11) : -1
  if (shape == 1) kind = 1
  if (shape == 31) kind = 8
  if (shape == 32) kind = 9
  if (shape == 33) kind = 2
  if (shape == 36) return ""
  if (shape == 37) return "! nothing but comments\n!\n\n"
  t = pick("!MOLECULE|!Molecule|! MOLECULE|!molecule name") "\n" lname() "\n"
  if (chance(0.05)) t = t "\n! a remark between the parts\n"
  t = t pick("!MOLECULAR WEIGHT|!Molecular weight") "\n" lnum(1 + rnd() * 60) "\n"
  t = t pick("!NUMBER OF ENERGY LEVELS|!Number of energy levels") "\n" \
      (shape == 34 ? "2147483647" : shape == 38 ? n - 1 : lcount(n, bad)) "\n"
  t = t "!LEVEL + ENERGIES(cm^-1) + WEIGHT + J" "\n"
  # rotor-like energies B J(J+1), or random steps
  b = 10 ^ (rnd() * 2.5 - 1)
  e = (chance(0.05) ? rnd() * 20 : 0)
  for (i = 1; i <= n; i++) {
    if (i > 1) {
      step = chance(0.6) ? 2 * b * (i - 1) : rnd() * 80 + 0.01
      if (bad && chance(0.03)) step = 0
      if (bad && chance(0.02)) step = -rnd() * 5
      e = e + step
    }
    E[i] = e
    G[i] = chance(0.8) ? 2 * i - 1 : ri(1, 40)
    rec = (chance(0.9) ? spaces(ri(0, 4)) : "") (bad && chance(0.02) ? i + 1 : i) blanks() lnum(e) blanks() lweight(G[i])
    lab = qlabel(i, kind)
    # a character across the 10th byte (2 to 4), or ending on it (5)
    if (shape >= 2 && shape <= 5) lab = substr("J=" (i - 1) "abcdefghij", 1, shape == 2 ? 9 : shape == 4 ? 7 : 8) \
      (shape == 3 ? ch(226) ch(128) ch(178) : shape == 4 ? ch(240) ch(159) ch(152) ch(128) : ch(195) ch(169)) "z"
    if (lab != "") rec = rec blanks() lab
    if (bad && chance(0.02)) rec = i blanks() pick("abc|1.2.3|1e999|0|-1|" repeat("1", 5000)) blanks() G[i]
    if (bad && chance(0.01)) rec = i
    if (shape == 15 && i == 2) rec = "    2    " lnum(e) "    3." repeat("0", 5000) "    1"
    t = t rec "\n"
    if (chance(0.01)) t = t "! a comment among the levels\n\n"
  }
  # transitions: the ladder, and some others
  nt = 0
  for (k in used) delete used[k]
  for (i = 2; i <= n; i++) { nt++; TU[nt] = i; TL[nt] = i - 1; used[i "," (i - 1)] = 1 }
  if ((shape == 0 || shape == 1) && chance(0.3)) {
    for (k = ri(1, 2 * n); k > 0; k--) {
      u = ri(1, n); l = ri(1, n)
      if (E[u] <= E[l] || (u "," l) in used) continue
      nt++; TU[nt] = u; TL[nt] = l; used[u "," l] = 1
    }
  }
  if (shape == 0 && n > 1 && chance(0.3)) {   # in any order: molconv keeps the order of the file
    for (k = 1; k <= nt; k++) { i = ri(1, nt); u = TU[k]; TU[k] = TU[i]; TU[i] = u; u = TL[k]; TL[k] = TL[i]; TL[i] = u }
  }
  if (bad && nt > 0 && chance(0.1)) { nt++; TU[nt] = TU[1]; TL[nt] = TL[1] }     # a repeat
  if (bad && nt > 0 && chance(0.1)) { u = TU[1]; TU[1] = TL[1]; TL[1] = u }         # upside down
  if (shape == 14) nt = 0
  t = t pick("!NUMBER OF RADIATIVE TRANSITIONS|!Number of radiative transitions") "\n" \
      (shape == 35 ? "2147483647" : shape == 39 ? nt - 1 : lcount(nt, bad)) "\n"
  t = t "!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)" "\n"
  freq_kind = chance(0.75) ? 1 : chance(0.5) ? 0 : 2        # all, none, some
  if (shape == 1 || (shape >= 6 && shape <= 13)) freq_kind = 1
  for (k = 1; k <= nt; k++) {
    u = TU[k]; l = TL[k]
    av = (chance(0.5) ? rnd() : 1) * 10 ^ ri(-12, 0)
    a = pick(sprintf("%.3e", av) "|" sprintf("%.4E", av) "|" sprintf("%.6g", av) "|" sprintf("%.17g", av) "|" lnum(av))
    if (a ~ /^[+]?0*\.?0*$/) a = sprintf("%.3e", av)   # no A of 0 by rounding
    if (shape == 0 && chance(0.04)) a = pick("0|0.0|-0|0.000E+00|1e-45|1.5e-45|7e-46|1e-46|3.4e38|3.41e38|3.5e38|1e39|1e300")
    if (bad && chance(0.03)) a = pick("-1e-5|abc|1e999|1e-999|-0.0|2.5D-3")
    if (shape == 8 && k == 1) a = "0"
    if (shape == 9 && k == 2) a = "1e-45"
    if (shape == 10 && k == 3) a = "1e39"
    if ((shape == 11 || shape == 19) && k == nt) a = "3.5e38"
    if (shape == 12 && k == 2) a = "1e-46"
    rec = spaces(ri(0, 4)) (bad && chance(0.02) ? k + 1 : k) blanks() u blanks() l blanks() a
    if (freq_kind == 1 || (freq_kind == 2 && chance(0.5))) {
      fr = (E[u] - E[l]) * 29.9792458
      if (chance(0.04)) fr = fr * (1 + (chance(0.5) ? 1 : -1) * (0.0005 + rnd() * 0.3))
      f = pick(sprintf("%.7f", fr) "|" sprintf("%.9g", fr) "|" sprintf("%.4E", fr) "|" sprintf("%.4f", fr) "|" sprintf("%.12g", fr))
      if (shape == 0 && chance(0.02)) f = pick("0|0.0|-0|-115.27|1e300|1e299|1e290|1e-300|-1e-3")
      if (shape == 6 && k == 2) f = "0"
      if (shape == 7 && k == 2) f = "-5.5"
      if (shape == 13 && k == 1) f = "1e300"
      if (shape == 16 && k == 1) f = sprintf("%.7f", fr * 1.01)
      rec = rec blanks() f
      if (shape == 40 || chance(0.7)) {
        eup = E[u] * 1.4387769
        rec = rec blanks() pick(sprintf("%.2f", eup) "|" sprintf("%.1f", eup) "|" sprintf("%.4e", eup))
        if (shape != 40 && chance(0.05)) rec = rec blanks() pick("extra|1 2 3|! note")
      }
    }
    t = t rec "\n"
  }
  # what follows the transitions
  tail = ri(1, 100)
  if (shape == 1 || shape == 18) tail = 50
  if (shape == 19) tail = 100
  if (shape >= 20 && shape <= 23 || shape == 40) tail = 1
  if (tail <= 35) { }
  else if (tail <= 75) t = t collisions(ri(1, 3), ri(1, 6))
  else if (tail <= 85) t = t "!NOTES\n! Rates from somewhere, 2005\n!! COLLISIONS BETWEEN\n! 1 2 3 4\n"
  else if (tail <= 88) t = t pick("1 2 3 4\n|" (nt + 1) " 2 1 1.0e-5\n|junk\n")
  else if (tail <= 94) t = t "\n\n"
  else t = t collisions(ri(3, 8), ri(20, 80))
  # line ends, a missing last newline, a cut
  end_kind = shape == 0 ? ri(1, 100) : 50
  if (shape == 20) end_kind = 1
  if (shape == 21) end_kind = 8
  if (shape == 22) end_kind = 12
  if (shape == 23) end_kind = 20
  if (shape == 40) end_kind = 12
  if (end_kind <= 6) gsub(/\n/, "\r\n", t)
  else if (end_kind <= 8) gsub(/\n/, "\r", t)
  if (end_kind > 8 && end_kind <= 20) sub(/\r?\n$/, "", t)
  if (end_kind > 16 && end_kind <= 20) t = substr(t, 1, length(t) - ri(1, 4))   # cut inside the last value
  if (end_kind > 96) t = substr(t, 1, ri(0, length(t)))
  # the options
  if (shape == 18) lopts = "--max-levels\n50\n"
  else if (shape == 19) lopts = "--max-energy\n" sprintf("%.3f", E[40] * 1.4387769) "\n"
  else if (shape == 10 || shape == 11) lopts = "--max-levels\n2\n"
  else if (shape == 17) lopts = pick("|--max-levels\n60\n")
  else if (shape == 0) lopts = molconv_options(n)
  return t
}

# Collision rates: `np` partners of `ncol` rates at a few temperatures.
function collisions(np, ncol,   t, p, k, j, nt) {
  t = "!NUMBER OF COLL PARTNERS\n" np "\n"
  for (p = 1; p <= np; p++) {
    nt = ri(1, 6)
    t = t "!COLLISIONS BETWEEN\n" p " CO-H2 from somewhere\n!NUMBER OF COLL TRANS\n" (ncol * 10) "\n!NUMBER OF COLL TEMPS\n" nt "\n!COLL TEMPS\n"
    for (j = 1; j <= nt; j++) t = t "  " (10 * j) ".0"
    t = t "\n!TRANS + UP + LOW + COLLRATES(cm^3 s^-1)\n"
    for (k = 1; k <= ncol * 10; k++) {
      t = t "  " k "  " ri(2, 40) "  " ri(1, 39)
      for (j = 1; j <= nt; j++) t = t sprintf(" %.3e", rnd() * 1e-10)
      t = t "\n"
    }
  }
  return t
}

function molconv_options(n,   r, k) {
  r = ri(1, 100)
  k = sprintf("%.6g", (rnd() * rnd()) * 2000)
  if (r <= 60) return n > 50 ? "--max-levels\n" ri(1, 50) "\n" : ""
  if (r <= 75) return "--max-levels\n" pick(ri(1, n) "|" ri(1, 60) "|1|" n "|" (n + 5)) "\n"
  if (r <= 85) return "--max-energy\n" pick(k "|0|1e-3|1e6|-5|" k) "\n"
  if (r <= 90) return "--max-levels=" ri(1, 60) "\n--max-energy=" k "\n"
  if (r <= 95) return pick("--max-levels=" ri(1, 50) "|--max-energy=" k) "\n"
  return pick("--max-levels\n0|--max-levels\n-3|--max-energy\nabc|--max-energy\ninf|--bogus|--max-levels\n2.5|--max-levels") "\n"
}

# Two cases from one LAMDA file: converted into a file, and onto standard
# output.
function molconv_cases(shape,   text, opts, input, output, t, in_args, from_stdin) {
  text = lamda_file(shape)
  opts = lopts
  input = "in.lamda"
  if (shape == 0 && chance(0.08)) input = pick("co lamda.dat|mol" ch(195) ch(169) ".lamda|-x.lamda|a" ch(1) "b.lamda")
  in_args = (input == "-x.lamda" ? "--\n" : "") input "\n"

  # into a file
  new_case("molconv")
  put_file(input, text)
  output = "out.dat"
  from_stdin = shape == 21 || (shape == 0 && chance(0.1))
  t = rnd()
  if (shape == 0 && chance(0.02)) { in_args = pick("nosuch.lamda|sub|") "\n"; make_dir("sub") }
  if (shape == 24) { output = input }
  else if (shape == 25) { make_link("out.dat", input) }
  else if (shape == 26) { make_dir("sub"); make_link("lnk", "sub"); output = "lnk/out.dat" }
  else if (shape == 27) { output = "out.dat/" }
  else if (shape == 28) { make_dir("sub"); output = "sub/" }
  else if (shape == 29) { make_link("out.dat", "sub/target.dat"); make_dir("sub") }
  else if (shape == 30) { make_link("out.dat", "gone.dat") }
  else if (shape == 0) {
    if (t < 0.3) put_file("out.dat", "an earlier file\n")
    else if (t < 0.34) { make_dir("sub"); output = "sub/out.dat" }
    else if (t < 0.36) output = "nosuch/out.dat"
    else if (t < 0.37) output = input
    else if (t < 0.38) output = "/dev/null"
    else if (t < 0.39) { make_dir("sub"); output = "sub" }
    else if (t < 0.40) { make_link("out.dat", input) }
    else if (t < 0.41) { make_dir("sub"); make_link("lnk", "sub"); output = "lnk/out.dat" }
    else if (t < 0.42) output = "o u t.dat"
  }
  if (from_stdin) { stdin_text = text; put_args(opts "-\n" output "\n") }
  else put_args(opts in_args output "\n")
  end_case()

  # onto standard output
  new_case("molconv")
  put_file(input, text)
  from_stdin = shape == 22 || (shape == 0 && chance(0.3))
  if (from_stdin) { stdin_text = text; put_args(opts "-\n-\n") }
  else put_args(opts in_args "-\n")
  end_case()
}

BEGIN {
  state = seed % 2147483646 + 1
  for (s = 1; s <= 8; s++) linepop_case(s)
  for (c = 0; c < cases; c++) {
    if (c % 4 == 3) rotlad_case()
    else linepop_case(0)
  }
  # the cases of molconv from a stream of their own
  state = (seed * 7919 + 104729) % 2147483646 + 1
  for (s = 1; s <= 40; s++) molconv_cases(s)
  for (c = 0; c < int(cases / 2); c++) molconv_cases(0)
}'

# Runs the case `$1` with the programs of the build `$2` in the folder `$3`.
run_case() {
  local case=$1 build=$2 dest=$3 prog name target args=()
  prog=$(cat "$case/prog")
  mkdir -p "$dest/work"
  cp -R "$case/files/." "$dest/work/"
  while IFS= read -r d; do mkdir -p "$dest/work/$d"; done <"$case/mkdirs"
  if [ -f "$case/links" ]; then
    while IFS=$'\t' read -r name target; do ln -s "$target" "$dest/work/$name"; done <"$case/links"
  fi
  [ -f "$case/args" ] && mapfile -t args <"$case/args"
  local status=0
  (cd "$dest/work" &&
    exec timeout 60 "$build/$prog/$prog" "${args[@]}" <"$case/stdin" >"$dest/stdout" 2>"$dest/stderr") ||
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
  diff -r -q --no-dereference "$work/before/$id/work" "$work/after/$id/work" >/dev/null 2>&1 || ok=false
  if $ok; then
    same[$prog]=$(( ${same[$prog]:-0} + 1 ))
  elif [ -n "${EXPECT:-}" ] &&
    reason=$(expected_difference "$work/before/$id" "$work/after/$id" "$case") && [ -n "$reason" ]; then
    expected[$reason]=$(( ${expected[$reason]:-0} + 1 ))
  else
    differ+=("$id")
  fi
done

files=$(find "$work/before" -path '*/work/*' -type f | wc -l)
bytes=$(find "$work/before" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
n_cases=0
for p in "${programs[@]}"; do n_cases=$((n_cases + ${total[$p]:-0})); done
echo "corpus_compare: seed $seed, ${#total[@]} programs, $n_cases cases"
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
  diff -r --no-dereference "$work/before/$id/work" "$work/after/$id/work" | head -10 | sed 's/^/  /' || true
done
exit 1
