#!/usr/bin/env python3
"""An independent reckoning of what ltemodel computes, at 40 digits.

    python3 lte_reference.py DATAFILE TEX N DV TBG

DATAFILE is a transition data file (levels: number, energy in K, weight;
transitions: upper, lower, A).  The constants are the programs' own, each
held in single precision.  The integrated intensity is the integral over
velocity of (J(Tex) - J(Tbg)) (1 - exp(-tau(v))), tau(v) = tau0 exp(-4 ln 2
v^2 / dv^2), done by mpmath's quadrature in velocity, with no change of
variable and no series.  Prints one line per transition:
upper lower q pop_u nu_per_w tau tr_k w_kkms flux_cgs, 17 digits each.
"""
import sys
import mpmath as mp

mp.mp.dps = 40

h = mp.mpf(6.626075692002776e-27)   # 6.626076e-27 held in single precision
k = mp.mpf(1.3806580130218952e-16)  # 1.380658e-16
c = mp.mpf(29979246592.0)           # 2.99792458e10


def read_data_file(path):
    lines = open(path).read().split("\n")
    n = int(lines[1].split()[0])
    levels = []
    for i in range(n):
        v = lines[4 + n + i][:120].split()
        levels.append((mp.mpf(float(v[1])), mp.mpf(float(v[2]))))
    transitions = []
    for text in lines[5 + 2 * n:]:
        if text.strip():
            v = text[:120].split()
            transitions.append((int(v[0]), int(v[1]), mp.mpf(float(v[2]))))
    return levels, transitions


def J(de, t):
    return de / mp.expm1(de / t) if t > 0 else mp.mpf(0)


def main():
    path, tex, column, dv_kms, tbg = sys.argv[1:6]
    tex, column, dv_kms, tbg = (mp.mpf(x) for x in (tex, column, dv_kms, tbg))
    levels, transitions = read_data_file(path)
    q = sum(g * mp.exp(-e / tex) for e, g in levels)
    dv = dv_kms * 10**5
    for u, l, a in transitions:
        eu, gu = levels[u - 1]
        el, gl = levels[l - 1]
        de = eu - el
        nu = de * k / h
        pop_u = gu * mp.exp(-eu / tex) / q
        nu_per_w = 8 * mp.pi * k * nu**2 * 10**5 / (h * c**3 * a)
        n_u = column * pop_u
        phi = mp.sqrt(mp.pi / (4 * mp.log(2)))
        tau = c**3 * a * n_u * mp.expm1(de / tex) / (8 * mp.pi * nu**3 * phi * dv)
        contrast = J(de, tex) - J(de, tbg)
        tr = contrast * -mp.expm1(-tau)
        profile = lambda v: -mp.expm1(-tau * mp.exp(-4 * mp.log(2) * v**2 / dv_kms**2))
        w = contrast * 2 * mp.quad(profile, [0, dv_kms, 3 * dv_kms, 6 * dv_kms, mp.inf])
        flux = 2 * k * nu**3 / c**3 * w * 10**5
        print(u, l, *(mp.nstr(x, 17) for x in (q, pop_u, nu_per_w, tau, tr, w, flux)))


main()
