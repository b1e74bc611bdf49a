#!/usr/bin/env python3
"""Adds Gaussian noise to a spectrum computed by ltespec, for ltefit's
worked examples (examples/co_blend_observed.csv, the NH3 example of
docs/ltefit.md):

    ltespec --model co_blend_truth.toml | python3 add_noise.py 0.03 26 > co_blend_observed.csv

Each channel's brightness is drawn from a normal distribution of sigma
SIGMA K about the model's (Python's random.gauss, seeded by SEED); the
output has the columns freq_ghz and tb_k.
"""
import csv
import random
import sys

if len(sys.argv) != 3:
    sys.exit("usage: add_noise.py SIGMA SEED < spectrum.csv > observed.csv")
sigma = float(sys.argv[1])
random.seed(int(sys.argv[2]))
rows = list(csv.DictReader(sys.stdin))
print(f"# an ltespec spectrum with noise: sigma {sys.argv[1]} K per channel")
print(f"# (examples/add_noise.py, seed {sys.argv[2]}).")
print("freq_ghz,tb_k")
for r in rows:
    tb = float(r["tb_k"]) + sigma * random.gauss(0.0, 1.0)
    print(f"{r['freq_ghz']},{tb:.4f}")
