#!/usr/bin/env python3
"""An independent reckoning of one molecule's lines in LTE, at 40 digits.

    python3 lte_reference.py FILE TEX N DV TBG

FILE is a transition data file (levels: number, energy in K, weight;
transitions: upper, lower, A, and a fourth value that, when it reads as a
positive number, is the measured frequency in GHz) or a LAMDA file (told by
its first character, '!'; levels: number, energy in cm^-1, weight;
transitions: number, upper, lower, A, and the measured frequency in GHz
where given).  The constants are the exact SI values (2019), in cgs units.
Energies in cm^-1 become K through h c / k; a line's frequency is the
measured one where the file gives one, else (E_u - E_l) k / h.

    Q     = sum g exp(-E/Tex)
    tau0  = c^3 A N g_u (exp(-E_l/Tex) - exp(-E_u/Tex)) / (8 pi nu^3 phi dv Q)
    phi   = sqrt(pi / (4 ln 2))
    J(T)  = (h nu / k) / (exp(h nu / k T) - 1)
    T_R   = (J(Tex) - J(Tbg)) (1 - exp(-tau0))
    W     = integral over velocity of (J(Tex) - J(Tbg)) (1 - exp(-tau(v))),
            tau(v) = tau0 exp(-4 ln 2 v^2 / dv^2), by mpmath's quadrature in
            velocity, with no change of variable and no series
    flux  = 2 k nu^3 / c^3 W 1e5
    N_u/W = 8 pi k nu^2 1e5 / (h c^3 A)

Prints one line per transition:
upper lower q pop_u nu_per_w tau tr_k w_kkms flux_cgs, 17 digits each.
"""
import sys
import mpmath as mp

mp.mp.dps = 40

h = mp.mpf("6.62607015e-27")   # erg s, exact
k = mp.mpf("1.380649e-16")     # erg / K, exact
c = mp.mpf("2.99792458e10")    # cm / s, exact


def number(text):
    """A value as the programs read it: the double nearest the text."""
    return mp.mpf(float(text.replace("D", "e").replace("d", "e")))


def positive_number(text):
    try:
        v = float(text.replace("D", "e").replace("d", "e"))
    except ValueError:
        return None
    return mp.mpf(v) if v > 0 and v != float("inf") else None


def values(line):
    """The values of a LAMDA line: up to a '!', split on blanks."""
    return line.split("!")[0].split()


def read_lamda(path):
    lines = [l for l in open(path).read().split("\n")
             if l.strip() and not l.lstrip().startswith("!")]
    n = int(values(lines[2])[0])
    levels = []
    for i in range(n):
        v = values(lines[3 + i])
        levels.append((number(v[1]) * h * c / k, number(v[2])))
    m = int(values(lines[3 + n])[0])
    transitions = []
    for i in range(m):
        v = values(lines[4 + n + i])
        freq = positive_number(v[4]) if len(v) > 4 else None
        transitions.append((int(v[1]), int(v[2]), number(v[3]), freq))
    return levels, transitions


def read_data_file(path):
    lines = open(path).read().split("\n")
    n = int(lines[1].split()[0])
    levels = []
    for i in range(n):
        v = lines[4 + n + i][:120].replace(",", " ").split()
        levels.append((number(v[1]), number(v[2])))
    transitions = []
    for text in lines[5 + 2 * n:]:
        if text.strip():
            v = text[:120].split()
            freq = positive_number(v[3]) if len(v) > 3 else None
            transitions.append((int(v[0]), int(v[1]), number(v[2]), freq))
    return levels, transitions


def J(nu, t):
    t_nu = h * nu / k
    return t_nu / mp.expm1(t_nu / t) if t > 0 else mp.mpf(0)


def main():
    path, tex, column, dv_kms, tbg = sys.argv[1:6]
    tex, column, dv_kms, tbg = (mp.mpf(x) for x in (tex, column, dv_kms, tbg))
    lamda = open(path).read().lstrip().startswith("!")
    levels, transitions = read_lamda(path) if lamda else read_data_file(path)
    q = sum(g * mp.exp(-e / tex) for e, g in levels)
    dv = dv_kms * 10**5
    phi = mp.sqrt(mp.pi / (4 * mp.log(2)))
    for u, l, a, freq_ghz in transitions:
        eu, gu = levels[u - 1]
        el, gl = levels[l - 1]
        nu = freq_ghz * 10**9 if freq_ghz is not None else (eu - el) * k / h
        pop_u = gu * mp.exp(-eu / tex) / q
        nu_per_w = 8 * mp.pi * k * nu**2 * 10**5 / (h * c**3 * a)
        tau = (c**3 * a * column * gu * (mp.exp(-el / tex) - mp.exp(-eu / tex)) /
               (8 * mp.pi * nu**3 * phi * dv * q))
        contrast = J(nu, tex) - J(nu, tbg)
        tr = contrast * -mp.expm1(-tau)
        profile = lambda v: -mp.expm1(-tau * mp.exp(-4 * mp.log(2) * v**2 / dv_kms**2))
        w = contrast * 2 * mp.quad(profile, [0, dv_kms, 3 * dv_kms, 6 * dv_kms, mp.inf])
        flux = 2 * k * nu**3 / c**3 * w * 10**5
        print(u, l, *(mp.nstr(x, 17) for x in (q, pop_u, nu_per_w, tau, tr, w, flux)))


main()
