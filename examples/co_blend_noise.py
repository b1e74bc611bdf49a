#!/usr/bin/env python3
"""Writes examples/co_blend_observed.csv: the spectrum of two CO components
(examples/co_blend_truth.toml, computed by ltespec) with noise added, for
ltefit's worked example.

    ltespec --model co_blend_truth.toml | python3 co_blend_noise.py > co_blend_observed.csv

The noise: each channel's brightness drawn from a normal distribution of
sigma 0.03 K about the model's (Python's random.gauss, seed 26).
"""
import csv
import random
import sys

random.seed(26)
rows = list(csv.DictReader(sys.stdin))
print("# CO 1-0 of two components (examples/co_blend_truth.toml, ltespec) with")
print("# noise: sigma 0.03 K per channel (examples/co_blend_noise.py, seed 26).")
print("freq_ghz,tb_k")
for r in rows:
    tb = float(r["tb_k"]) + 0.03 * random.gauss(0.0, 1.0)
    print(f"{r['freq_ghz']},{tb:.4f}")
