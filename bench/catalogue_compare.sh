#!/usr/bin/env bash
# Proof that a change to the catalogue reader leaves every output as it
# was: runs ltemodel of two build folders on one corpus of catalogue files
# and compares, byte for byte, the status, standard output and standard
# error of each run.
#
#   bash bench/catalogue_compare.sh BEFORE_BUILD AFTER_BUILD [CASES] [SEED]
#
# BEFORE_BUILD and AFTER_BUILD are CMake build folders holding
# ltemodel/ltemodel.  The corpus, made anew each time (the same CASES and
# SEED give the same files):
#   - the generated catalogue of bench/make_catalogue.cpp (20,000 cards);
#   - the catalogue fixtures of the tests (tests/molfile/catalogue,
#     tests/ltemodel, tests/rotdiag);
#   - the real JPL/CDMS files of the shared field folder, read where they
#     lie (FIELD_DIR, default ../shared/field/cdms beside the checkout,
#     then /work/shared/field/cdms), never copied;
#   - CASES (default 3000) files of cards taken from all those and mutated
#     (SEED, default 7): blank fields, letter codes, negative values,
#     fields that touch or are shifted, other decimals, short, long (95
#     columns) and cut lines, CR LF, tabs, blank lines, repeated cards, a
#     card in cm^-1 (ERR negative, "-0.0000"), another species' tag, bad
#     QNFMT, a JPL query header and closing note, '#' and HTML lines,
#     bytes that are not ASCII, cards out of order.
# Each file is run four ways with a two-column partition table: the text
# table, --csv, -N with --csv, and --fmin/--fmax.  Prints a summary and the
# first differences; exits 1 when any run differs.  CORPUS_DIR keeps the
# corpus and the outputs there (default: a temporary folder, removed).
set -euo pipefail
export LC_ALL=C

usage="usage: catalogue_compare.sh BEFORE_BUILD AFTER_BUILD [CASES] [SEED]"
before=$(cd "${1:?$usage}" && pwd)
after=$(cd "${2:?$usage}" && pwd)
cases=${3:-3000}
seed=${4:-7}
root=$(cd "$(dirname "$0")/.." && pwd)
for b in "$before" "$after"; do
  [ -x "$b/ltemodel/ltemodel" ] || { echo "catalogue_compare: $b/ltemodel/ltemodel is missing; build it first" >&2; exit 2; }
done
command -v python3 >/dev/null || { echo "catalogue_compare: python3 is needed to make the corpus" >&2; exit 2; }

if [ -n "${CORPUS_DIR:-}" ]; then
  work=$CORPUS_DIR
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
corpus=$work/corpus
rm -rf "$corpus" "$work/out"
mkdir -p "$corpus/seeds" "$work/out"

# The sources the mutations start from.
"${CXX:-c++}" -std=c++20 -O2 -o "$work/make_catalogue" "$root/bench/make_catalogue.cpp"
"$work/make_catalogue" 20000 "$corpus/seeds/generated.cat"
for f in "$root"/tests/molfile/catalogue/* "$root"/tests/ltemodel/*.cat "$root"/tests/rotdiag/*.cat; do
  [ -f "$f" ] && cp "$f" "$corpus/seeds/$(basename "$(dirname "$f")")_$(basename "$f")"
done
field=${FIELD_DIR:-}
for d in "$root/../shared/field/cdms" /work/shared/field/cdms; do
  [ -z "$field" ] && [ -d "$d" ] && field=$d
done
real=()
if [ -n "$field" ]; then
  for f in "$field"/*; do
    case $f in *.md) ;; *) real+=("$f") ;; esac
  done
fi

python3 - "$corpus" "$cases" "$seed" "${real[@]}" <<'EOF'
import os, random, sys
corpus, cases, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
real = sys.argv[4:]
rng = random.Random(seed)
seeds = sorted(os.path.join(corpus, "seeds", f) for f in os.listdir(os.path.join(corpus, "seeds")))
cards = []   # card lines of every source, without line ends
for path in seeds + real:
    with open(path, "rb") as fh:
        for line in fh.read().split(b"\n"):
            line = line.rstrip(b"\r")
            if len(line) >= 55 and line[:13].strip(b" ").replace(b".", b"").replace(b"-", b"").isdigit():
                cards.append(line)
generated = [c for c in cards if b"18503" in c[44:51]] or cards
others = [c for c in cards if c not in generated] or cards
fields = [(0, 13), (13, 8), (21, 8), (29, 2), (31, 10), (41, 3), (44, 7), (51, 4)] + \
         [(55 + 2 * k, 2) for k in range(12)]

def put(card, first, width, text):
    card = card.ljust(first + width)
    return card[:first] + text.rjust(width)[:width] + card[first + width:]

def mutate_card(c):
    kind = rng.randrange(24)
    f, w = rng.choice(fields)
    if kind == 0: return put(c, f, w, b"")                      # blank field
    if kind == 1: return put(c, f, w, bytes([rng.choice(b"AZaz")]) + b"9" * (w - 1))
    if kind == 2:                                                # negative value
        t = c[f:f + w].strip()
        return put(c, f, w, b"-" + t.lstrip(b"-"))
    if kind == 3: return c[:rng.randrange(0, len(c) + 1)]        # short line
    if kind == 4: return c.ljust(80) + b" " * rng.randrange(0, 20)
    if kind == 5: return put(c, 13, 8, rng.choice([b"-0.0000", b"-0.0001", b"-.0500", b"-1.0"]))
    if kind == 6: return put(c, 0, 13, rng.choice([b"1.5", b"12345678.123", b"0.0000", b"-5.0000",
                                                    b"1e5", b"1.5D3", b"  1 .5", b"9999999999999",
                                                    b".", b"-.", b"5.", b".5", b"1234567890.12"]))
    if kind == 7: return put(c, f, w, rng.choice([b"05", b"-0", b"0", b"5 ", b" -", b"+5", b"A", b"a0", b"z9", b"Z9"]))
    if kind == 8: return put(c, 51, 4, rng.choice([b"1407", b"1400", b"-101", b"  10", b"  16", b"1416", b"1 01"]))
    if kind == 9: return put(c, 41, 3, rng.choice([b"0", b"-1", b"A23", b"a1", b"999", b"  ", b"1 2"]))
    if kind == 10: return put(c, 31, 10, rng.choice([b"-0.0000", b"-1.0000", b"0.", b"123456.7891", b"1e3"]))
    if kind == 11:                                               # a byte changed
        i = rng.randrange(len(c)) if c else 0
        return c[:i] + bytes([rng.choice(b" \t.-0123456789Aa#<\xc3\xff")]) + c[i + 1:]
    if kind == 12:                                               # 95 columns, 20 a state
        c = c.ljust(80)
        return c[:55] + c[55:67].ljust(20) + c[67:79].ljust(20)
    if kind == 13: return put(c, 44, 7, rng.choice([b"-" + c[44:51].strip().lstrip(b"-"), b"99999", b"0", b"-0"]))
    if kind == 14: return put(c, 29, 2, rng.choice([b"", b"-1", b"A", b"9"]))
    if kind == 15:                                               # touching fields
        return put(c, 13, 8, b"10.1234") if len(c) > 21 else c
    if kind == 16: return put(c, 21, 8, rng.choice([b"-99.9999", b"-1", b"0", b"", b"-18.12345"]))
    if kind == 17: return put(c, 0, 13, c[:13].strip() + b"0")  # a fifth decimal
    if kind == 18: return c.replace(b" ", b"\t", 1)
    if kind == 19: return put(c, 13, 8, b"0.0000")
    if kind == 20: return put(c, 0, 13, b"%.4f" % (rng.random() * 10 ** rng.randrange(0, 9)))
    return c

def one_file(i):
    pool = generated if rng.random() < 0.5 else others
    n = rng.choice([1, 2, 3, 5, 10, 30])
    start = rng.randrange(len(pool))
    lines = [pool[(start + k) % len(pool)] for k in range(n)]
    # cards of one species, mostly
    tag = lines[0][44:51]
    lines = [l[:44] + tag + l[51:] if len(l) >= 51 and rng.random() < 0.9 else l for l in lines]
    for _ in range(rng.choice([0, 0, 1, 1, 2, 4])):
        k = rng.randrange(len(lines))
        lines[k] = mutate_card(lines[k])
    r = rng.random()
    if r < 0.08: lines.insert(rng.randrange(len(lines) + 1), lines[rng.randrange(len(lines))])  # repeated card
    elif r < 0.12: lines.insert(0, b"28001  CO")
    elif r < 0.16: lines.append(b"THIS form is currently limited to %d lines." % len(lines))
    elif r < 0.18: lines.insert(rng.randrange(len(lines) + 1), b"# note")
    elif r < 0.20: lines.insert(0, b"<html><pre>")
    elif r < 0.24: lines.insert(rng.randrange(len(lines) + 1), rng.choice([b"", b"   ", b"\t"]))
    elif r < 0.28: rng.shuffle(lines)
    elif r < 0.30: lines = list(reversed(lines))
    eol = b"\r\n" if rng.random() < 0.15 else b"\n"
    text = eol.join(lines)
    if rng.random() < 0.85: text += eol
    with open(os.path.join(corpus, "case%05d.cat" % i), "wb") as fh:
        fh.write(text)

for i in range(cases):
    one_file(i)
EOF

printf '# T (K) and Q, for every species of the corpus\n9.375 10\n300 3000\n1000 20000\n' > "$corpus/q.txt"
inputs=("$corpus"/seeds/* "${real[@]}" "$corpus"/case*.cat)

# Runs one build's ltemodel on one file four ways into OUT, a folder.
run_all() {
  local prog=$1 file=$2 out=$3 k=0
  mkdir -p "$out"
  local ways=("-T 20" "-T 20 --csv" "-T 20,150 -N 1e14,1e16 --csv" "-T 30 -N 1e15 --fmin 100 --fmax 400")
  for way in "${ways[@]}"; do
    k=$((k + 1))
    # shellcheck disable=SC2086
    (cd "$corpus" && "$prog" $way --partition-table q.txt "$file" >"$out/$k.out" 2>"$out/$k.err"; echo $? >"$out/$k.status") || true
  done
}

differ=0
runs=0
first_diffs=()
for f in "${inputs[@]}"; do
  name=$(basename "$f")
  # The file named as it is found; the same name for both builds.
  case $f in "$corpus"/*) arg=${f#"$corpus"/} ;; *) arg=$f ;; esac
  run_all "$before/ltemodel/ltemodel" "$arg" "$work/out/before/$name"
  run_all "$after/ltemodel/ltemodel" "$arg" "$work/out/after/$name"
  runs=$((runs + 4))
  if ! diff -r "$work/out/before/$name" "$work/out/after/$name" >/dev/null; then
    differ=$((differ + 1))
    [ ${#first_diffs[@]} -lt 10 ] && first_diffs+=("$name")
  fi
done

refused=$(grep -lx 1 "$work"/out/before/*/2.status | wc -l)
echo "catalogue corpus: ${#inputs[@]} files (${#real[@]} real, from ${field:-nowhere}), $runs runs of each build; $refused files refused"
if [ "$differ" -ne 0 ]; then
  echo "catalogue corpus: $differ files give other outputs:"
  for n in "${first_diffs[@]}"; do
    echo "== $n"
    diff -r "$work/out/before/$n" "$work/out/after/$n" | head -20 || true
  done
  exit 1
fi
echo "catalogue corpus: every output identical (status, standard output, standard error)"
