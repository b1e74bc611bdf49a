#!/usr/bin/env python3
"""Reference values of the curve of growth of a Gaussian opacity profile,

    G(tau) = (1/sqrt(pi)) * integral over all x of (1 - exp(-tau exp(-x^2))),

by mpmath's adaptive quadrature at 40 significant digits, the interval split
where the integrand steps from 1 to 0 (x = sqrt(ln tau + s)).  Writes
growth_reference.txt: one "tau G" pair per line, 20 digits.

    python3 growth_reference.py > growth_reference.txt
"""
import mpmath as mp

mp.mp.dps = 40


def growth(tau):
    tau = mp.mpf(tau)
    f = lambda x: -mp.expm1(-tau * mp.exp(-x * x))
    ell = mp.log(tau)
    points = {mp.mpf(0)}
    for s in (-8, -4, -2, -1, 0, 1, 2, 4, 8, 16, 30, 60):
        if ell + s > 0:
            points.add(mp.sqrt(ell + s))
    points = sorted(points) + [mp.inf]
    return 2 / mp.sqrt(mp.pi) * mp.quad(f, points)


taus = ["1e-12", "1e-6", "0.001", "0.1", "0.5", "1", "1.5", "1.999", "2", "2.001",
        "2.5", "3", "4", "5", "7", "10", "15", "20", "30", "50", "100", "300",
        "1000", "1e4", "1e5", "1e6", "1e8", "1e10", "1e15", "1e20", "1e30",
        "1e50", "1e100", "1e200", "1e300"]
for t in taus:
    print(t, mp.nstr(growth(t), 20))
