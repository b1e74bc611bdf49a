#!/usr/bin/env python3
"""The rotation diagram of two hyperfine groups of nh3.cat worked out by hand,
independently of the programs: rotdiag's window test compares with it.

The measured file (no line width given, T_bg = 2.725 K):

    label,fmin_ghz,fmax_ghz,w_kkms,sigma_kkms
    (1;1),23.6915,23.6975,2.5,0.1
    (2;2),23.7195,23.7257,0.6,0.05

Each card gives A from its intensity at 300 K (JPL's definition):

    I = c^2 / (8 pi nu^2) A g_u (exp(-E_l/300 K) - exp(-E_u/300 K)) / Q(300 K)

with I = 10^LGINT nm^2 MHz = 10^LGINT 1e-8 cm^2 Hz.  A thin line l gives
W_l = N_u,l / u_l(T), u_l(T) = 8 pi k nu^2 / (h c^3 A) 1e5 J(T)/(J(T) - J(T_bg)),
and in a window whose velocity axis is about its centre nu_ref, nu_l/nu_ref
W_l.  A group's point: E* = sum w_l E_l, w_l proportional to
(nu_l/nu_ref) g_l / u_l exp(-E_l/T), and y = ln W - ln S(T),
S(T) = sum (nu_l/nu_ref) g_l / u_l exp(-(E_l - E*)/T).  Two points give
T = -1/slope; ln(N/Q(T)) is the intercept, Q(T) from nh3_q.txt as a power
law between its neighbours.  T is iterated until it settles.

    python3 nh3_groups_reference.py
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
h, k, c = 6.62607015e-27, 1.380649e-16, 2.99792458e10
c2 = h * c / k  # K cm

table = [tuple(map(float, l.split())) for l in open(os.path.join(HERE, "nh3_q.txt"))
         if l.strip() and not l.startswith("#")]


def q_at(t):
    for (t0, q0), (t1, q1) in zip(table, table[1:]):
        if t0 <= t <= t1:
            s = math.log(q1 / q0) / math.log(t1 / t0)
            return q0 * math.exp(s * math.log(t / t0))
    raise ValueError(t)


lines = []
for card in open(os.path.join(HERE, "nh3.cat")):
    nu = float(card[0:13]) * 1e6
    lgint = float(card[21:29])
    elo = float(card[31:41])
    gu = float(card[41:44])
    el = elo * c2
    eu = (elo + nu / c) * c2
    i_cgs = 10 ** lgint * 1e-8
    a = i_cgs * 8 * math.pi * nu ** 2 * q_at(300.0) / (
        c ** 2 * gu * (math.exp(-el / 300.0) - math.exp(-eu / 300.0)))
    lines.append((nu, eu, gu, a))


def j(nu, t):
    x = h * nu / k
    return x / math.expm1(x / t) if t > 0 else 0.0


def point(lo, hi, w, t):
    ref = 0.5 * (lo + hi)
    group = [l for l in lines if lo <= l[0] <= hi]
    terms = []
    for nu, eu, gu, a in group:
        u = 8 * math.pi * k * nu ** 2 / (h * c ** 3 * a) * 1e5 * j(nu, t) / (j(nu, t) - j(nu, 2.725))
        terms.append(((nu / ref) * gu / u, eu))
    weights = [m * math.exp(-e / t) for m, e in terms]
    e_star = sum(wt * e for wt, (m, e) in zip(weights, terms)) / sum(weights)
    s = sum(m * math.exp(-(e - e_star) / t) for m, e in terms)
    return e_star, math.log(w) - math.log(s)


t = 20.0
for _ in range(200):
    x1, y1 = point(23.6915e9, 23.6975e9, 2.5, t)
    x2, y2 = point(23.7195e9, 23.7257e9, 0.6, t)
    slope = (y2 - y1) / (x2 - x1)
    t = -1.0 / slope
intercept = y1 - slope * x1
print("T = %.12g K, E*(1,1) = %.12g K, E*(2,2) = %.12g K" % (t, x1, x2))
print("ln(N/Q(T)) = %.12g, N = %.12g cm-2" % (intercept, math.exp(intercept) * q_at(t)))
