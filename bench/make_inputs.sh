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
#   rotor.lamda  a LAMDA file of the shape and size of the largest one of
#                the LAMDA collection in use (CO: 41 levels, 40 lines,
#                two collision partners with 820 transitions at 25
#                temperatures each, about 450 KB), with made-up values;
#                molconv reads only its first 93 lines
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

# A rigid rotor with B = 1.92 cm-1; the rates are invented, only their
# number and layout matter.
awk 'BEGIN {
  n = 41
  print "!MOLECULE"; print "XY"; print "!MOLECULAR WEIGHT"; print "28.0"
  print "!NUMBER OF ENERGY LEVELS"; print n
  print "!LEVEL + ENERGIES(cm^-1) + WEIGHT + J"
  for (j = 0; j < n; j++) printf "%5d %15.9f %6.1f %6d\n", j + 1, 1.92 * j * (j + 1), 2 * j + 1, j
  print "!NUMBER OF RADIATIVE TRANSITIONS"; print n - 1
  print "!TRANS + UP + LOW + EINSTEINA(s^-1) + FREQ(GHz) + E_u(K)"
  for (j = 1; j < n; j++)
    printf "%5d %5d %5d %11.3e %15.7f %10.2f\n", j, j + 1, j, 7.2e-8 * j * j * j, 2 * 1.92 * j * 29.9792458, 2.76 * j * (j + 1)
  print "!NUMBER OF COLL PARTNERS"; print 2
  for (p = 2; p <= 3; p++) {
    print "!COLLISIONS BETWEEN"; printf "%d XY-H2 invented rates\n", p
    print "!NUMBER OF COLL TRANS"; print n * (n - 1) / 2
    print "!NUMBER OF COLL TEMPS"; print 25
    print "!COLL TEMPS"
    for (t = 1; t <= 25; t++) printf " %7.1f", 2 + 119.9 * (t - 1)
    printf "\n"
    print "!TRANS + UP + LOW + COLLRATES(cm^3 s^-1)"
    k = 0
    for (u = 2; u <= n; u++)
      for (l = 1; l < u; l++) {
        printf "%5d %5d %5d", ++k, u, l
        for (t = 1; t <= 25; t++) printf " %9.3e", 1e-11 * (1 + t / 25) / (u - l)
        printf "\n"
      }
  }
}' > "$dir/rotor.lamda"
