#!/usr/bin/env python3
"""Writes examples/co_measured.csv: carbon monoxide's lines "measured" from a
model with noise added, for rotdiag's worked example.

The model: ltemodel on examples/co.lamda at T = 20 K, N = 5e16 cm-2, a
Gaussian line of FWHM 2 km/s against the 2.725 K background:

    ltemodel -T 20 -N 5e16 -w 2 --csv examples/co.lamda | python3 examples/co_measured.py

The noise: each line's sigma is 5 % of its W plus 0.1 K km/s, and the
measured W is drawn from a normal distribution about the model's W with
that sigma (Python's random.gauss, seed 18).
"""
import csv
import random
import sys

random.seed(18)
rows = list(csv.DictReader(sys.stdin))
print("# CO (examples/co.lamda) from ltemodel -T 20 -N 5e16 -w 2 (T_bg 2.725 K),")
print("# with noise: sigma = 5 % of W + 0.1 K km/s, W drawn about the model's")
print("# (examples/co_measured.py, seed 18).")
print("label,freq_ghz,w_kkms,sigma_kkms")
for r in rows:
    w = float(r["w_kkms"])
    sigma = 0.05 * w + 0.1
    measured = w + sigma * random.gauss(0.0, 1.0)
    print(f"{r['label']},{r['freq_ghz']},{measured:.3f},{sigma:.3f}")
