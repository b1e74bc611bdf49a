"""Benchmark of the Python module rotlines (bench/run.sh runs it where the
module is built; by hand: PYTHONPATH=build/python /usr/bin/python3
bench/python_bench.py [MOLFILE], by default examples/co.lamda).

1. rotlines.lte over a 1000 x 1000 map of (T, N) for the first 10 lines
   of CO (from rotlad's co.dat, which run.sh writes; examples/co.lamda
   holds 7), against numpy doing the same in the same run: the partition
   function from the file's levels, tau_0, T_R and the exact W, the
   integral of (J(Tex) - J(Tbg)) (1 - exp(-tau(v))) over the Gaussian
   profile by a fixed Gauss-Legendre quadrature.  Prints both times, the
   ratio, and the largest relative difference of tau, T_R and W.
2. rotlines.fit_map (method diagram) over a 512 x 512 map of 5 lines:
   pixels per second on 1 and on 2 threads.
3. The cost of a call with one value (the binding's overhead), in us.

It prints figures and asserts nothing about times.
"""
import os
import pathlib
import resource
import sys
import time
import timeit
import warnings

import numpy as np

import rotlines

# The exact SI values of 2019, in cgs, as docs/physics.md gives them.
H = 6.62607015e-27
K = 1.380649e-16
C = 2.99792458e10
FWHM_AREA = np.sqrt(np.pi / (4.0 * np.log(2.0)))  # 1.0645: the Gaussian's area over its FWHM

# The quadrature of the profile: x = 2 sqrt(ln 2) v / dv runs from 0 to
# where tau_0 exp(-x^2) has fallen below 1e-16 (below 1e-16 of the line for
# a thin one): nodes of Gauss-Legendre on two panels, the saturated core
# and the wing, fixed for every line and pixel.  NODES per panel is the
# fewest that holds W to 1e-10 over the map's opacities (24 give 4e-10,
# 28 give 3e-11), so that numpy does no more work than the goal needs.
NODES = 28
NODE_X, NODE_W = np.polynomial.legendre.leggauss(NODES)


def timed(call):
    """(wall seconds, processor seconds of the whole process, what call
    gives): on a machine that runs other work the processor time is the
    steadier figure."""
    def processor():
        r = resource.getrusage(resource.RUSAGE_SELF)
        return r.ru_utime + r.ru_stime
    c0, t0 = processor(), time.perf_counter()
    result = call()
    return time.perf_counter() - t0, processor() - c0, result


def numpy_lte(energy_k, weight, eu_k, el_k, gu, aul, freq_ghz, tex, column, width_kms, tbg):
    """tau_0, T_R and W (K km/s) of each line, arrays of shape tex.shape +
    (n_lines,), tex and column of one shape."""
    t = tex[..., np.newaxis]
    n = column[..., np.newaxis]
    q = (weight * np.exp(-energy_k / t)).sum(axis=-1, keepdims=True)
    nu = freq_ghz * 1e9
    dv = width_kms * 1e5
    tau = (C**3 * aul * n * gu * (np.exp(-el_k / t) - np.exp(-eu_k / t))
           / (8.0 * np.pi * nu**3 * FWHM_AREA * dv * q))
    h_nu_k = H * nu / K
    contrast = h_nu_k / np.expm1(h_nu_k / t) - (h_nu_k / np.expm1(h_nu_k / tbg) if tbg > 0 else 0.0)
    tr = contrast * -np.expm1(-tau)
    # W: twice the integral over x >= 0 of 1 - exp(-tau exp(-x^2)), times
    # dv / (2 sqrt(ln 2)); the core ends at x_c = sqrt(ln tau) (0 for tau <= 1).
    core = np.sqrt(np.log(np.maximum(tau, 1.0)))
    end = np.sqrt(np.log(np.maximum(tau, 1.0)) + 37.0)
    total = np.zeros_like(tau)
    for lo, hi in ((np.zeros_like(core), core), (core, end)):
        half = 0.5 * (hi - lo)
        x = (lo + half)[..., np.newaxis] + half[..., np.newaxis] * NODE_X
        f = -np.expm1(-tau[..., np.newaxis] * np.exp(-x * x))
        total += half * (f @ NODE_W)
    w = contrast * total * width_kms / np.sqrt(np.log(2.0))
    return tau, tr, w


def lte_against_numpy(co, size=1000, n_lines=10):
    n_lines = min(n_lines, len(co))
    lines = co.labels[:n_lines]
    rng = np.random.default_rng(1)
    tex = rng.uniform(5.0, 100.0, (size, size))
    column = 10.0 ** rng.uniform(12.0, 18.0, (size, size))
    width, tbg = 1.0, 2.725

    module_s, module_cpu, got = timed(
        lambda: rotlines.lte(co, tex, column, width=width, tbg=tbg, lines=lines))

    sel = np.arange(n_lines)
    args = (co.levels.energy_k, co.levels.weight.astype(float), co.lines.eu_k[sel],
            co.lines.el_k[sel], co.lines.gu[sel].astype(float), co.lines.aul[sel],
            co.lines.freq_ghz[sel])
    rows = 20000 // size or 1

    def by_numpy():
        parts = [numpy_lte(*args, tex[i:i + rows], column[i:i + rows], width, tbg)
                 for i in range(0, size, rows)]
        return [np.concatenate([p[k] for p in parts]) for k in range(3)]
    numpy_s, numpy_cpu, (tau, tr, w) = timed(by_numpy)

    def rel(a, b):
        return float(np.max(np.abs(a - b) / np.maximum(np.abs(b), 1e-300)))

    print(f"rotlines.lte over a {size} x {size} map of (T, N), CO's first {n_lines} lines "
          f"(T 5-100 K, N 1e12-1e18 cm-2, tau_0 up to {tau.max():.3g}):")
    print(f"  module {module_s:8.3f} s   numpy {numpy_s:8.3f} s   "
          f"module {numpy_s / module_s:.1f}x faster (goal: 5x on 2 cores)")
    print(f"  processor time: module {module_cpu:8.3f} s   numpy {numpy_cpu:8.3f} s   "
          f"ratio {numpy_cpu / module_cpu:.1f}")
    print(f"  largest relative difference: tau {rel(tau, got['tau']):.2e}, "
          f"T_R {rel(tr, got['tr_k']):.2e}, W {rel(w, got['w_kkms']):.2e} (goal: 1e-9)")


def fit_map_speed(co, size=512):
    lines = co.labels[:5]
    t = np.linspace(10.0, 20.0, size)[np.newaxis, :]
    n = np.geomspace(1e12, 1e14, size)[:, np.newaxis]
    w = np.moveaxis(rotlines.lte(co, t, n, lines=lines)["w_kkms"], -1, 0)
    sigma = 0.03 * w + 0.002
    w = w + sigma * np.random.default_rng(2).standard_normal(w.shape)
    print(f"rotlines.fit_map, method diagram, {size} x {size} pixels of {len(lines)} lines:")
    for threads in (1, 2):
        seconds, cpu, got = timed(
            lambda: rotlines.fit_map(co, lines, w, sigma, method="diagram", threads=threads))
        print(f"  {threads} thread{'s' if threads > 1 else ' '}: {seconds:7.3f} s, "
              f"{size * size / seconds:12,.0f} pixels/s, processor time {cpu:7.3f} s "
              f"({int(got['converged'].sum())} converged)")


def call_overhead(co):
    print("a call with one value (the binding's overhead):")
    for text, call in (("rotlines.lte(co, 20.0, 1e16)", lambda: rotlines.lte(co, 20.0, 1e16)),
                       ("co.partition(20.0)", lambda: co.partition(20.0))):
        repeats = 2000
        best = min(timeit.repeat(call, number=repeats, repeat=5)) / repeats
        print(f"  {text:32s} {best * 1e6:8.2f} us")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else \
        str(pathlib.Path(__file__).resolve().parent.parent / "examples" / "co.lamda")
    co = rotlines.read(path)
    print(f"Python module rotlines {rotlines.__version__}: {os.cpu_count()} cores, "
          f"numpy {np.__version__}, {path}")
    with warnings.catch_warnings():
        # CO's file holds 8 levels: Q is underestimated above 20 K, in both.
        warnings.simplefilter("ignore", rotlines.RotlinesWarning)
        lte_against_numpy(co)
        fit_map_speed(co)
        call_overhead(co)


if __name__ == "__main__":
    main()
