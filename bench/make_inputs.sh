#!/usr/bin/env bash
# Writes the benchmark inputs into the folder given as $1:
#
#   full.dat     the largest transition data file linepop takes by default:
#                50 levels and a transition for every pair of them
#                (50 * 49 / 2 = 1225), the upper level named first
#   rotor.const  a molecular constants file asking for J = 0 .. 20
#                (carbon monoxide)
#   linepop.in   the answers to linepop's three questions
#   rotlad.in    the answers to rotlad's two questions
#
# Usage: bash bench/make_inputs.sh FOLDER [LEVELS]
set -euo pipefail

dir=${1:?usage: make_inputs.sh FOLDER [LEVELS]}
levels=${2:-50}
mkdir -p "$dir"

# Energies rise with the level number: E(i) = 1.6 i (i-1) K, so the
# highest level sits at 3920 K and the highest frequency at about
# 81700 GHz; both fit the report's columns.  Degeneracy 2i-1 and a
# different A coefficient for every pair.
awk -v n="$levels" 'BEGIN {
  print " Number of levels: "
  print " " n
  print " Level labels: "
  for (i = 1; i <= n; i++) printf "  L = %d\n", i - 1
  print " J+1  Level energy (K)   degeneracy : "
  for (i = 1; i <= n; i++) printf " %d  %.9g  %d\n", i, 1.6 * i * (i - 1), 2 * i - 1
  print " Ji+1   Jf+1   A(Ji-Jf) (s-1) "
  for (u = 2; u <= n; u++)
    for (l = 1; l < u; l++)
      printf " %d   %d   %.9E\n", u, l, 1.0e-7 * u * u * u / (u - l)
}' > "$dir/full.dat"

cat > "$dir/rotor.const" <<'CONST'
20           highest J computed
0.11011      dipole moment, debye
57635.968    c1, MHz
0.1835       c2, MHz
1.7E-7       c3, MHz
0            c4, MHz
0            c5, MHz
CONST

printf 'full.dat\n20\nfull_20K.txt\n' > "$dir/linepop.in"
printf 'rotor.const\nrotor.dat\n' > "$dir/rotlad.in"
