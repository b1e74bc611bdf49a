"""A walk through the Python module rotlines, cell by cell as in a notebook
(each "# %%" starts a cell): read a molecule, its lines over a map of T
and N, a spectrum, a fit of measured lines, and the fit of every pixel
of a map.

    PYTHONPATH=build/python /usr/bin/python3 examples/python_walkthrough.py

(after `make build`; once the package is installed, plain python3).  It
reads the files beside it and writes nothing.
"""
# %% Reading a molecule: a LAMDA file, a transition data file, or a
# catalogue with its partition table.
import csv
import pathlib
import warnings

import numpy as np

import rotlines

here = pathlib.Path(__file__).resolve().parent
co = rotlines.read(here / "co.lamda")
print(co.name, co.kind, len(co), "lines:", ", ".join(co.labels))
print("frequencies (GHz):", co.lines.freq_ghz[:3], "E_u (K):", co.lines.eu_k[:3])
print("Q(10, 20 K) =", co.partition(np.array([10.0, 20.0])))

hfx = rotlines.read(here / "hfx.cat", partition_table=here / "hfx_partition.txt")
print(hfx.name, hfx.kind, hfx.labels[:3])

# %% The lines over a map: T along one axis, N along the other, one call.
# The arrays have the map's shape plus one axis for the lines.
tex = np.linspace(8.0, 20.0, 100)[np.newaxis, :]        # K, 100 columns
column = np.geomspace(1e14, 1e17, 80)[:, np.newaxis]    # cm^-2, 80 rows
lines = rotlines.lte(co, tex, column, width=1.0, lines=["1 - 0", "2 - 1", "3 - 2"])
print("W shape:", lines["w_kkms"].shape, "for", list(lines["labels"]))
ratio = lines["w_kkms"][..., 1] / lines["w_kkms"][..., 0]   # W(2-1) / W(1-0) over the map
print(f"W(2-1)/W(1-0) from {ratio.min():.2f} to {ratio.max():.2f}")
thick = lines["tau"][..., 0] > 1
print(f"1 - 0 is thick (tau_0 > 1) in {thick.mean():.0%} of the map")

# %% A spectrum: CO 1-0 in channels of 250 kHz, then two clumps of the
# example molecule HFX+ side by side in a 27" beam (examples/hyperfine.toml).
freq, tb, tau = rotlines.spectrum(
    {"molecule": co, "column_cm2": 1e16, "tex_k": 20, "fwhm_kms": 1.5},
    band=(115.2695, 115.273), channel_mhz=0.25)
print(f"CO 1-0: {len(freq)} channels, peak {tb.max():.3f} K at {freq[tb.argmax()]:.6f} GHz")

clump = {"molecule": hfx}
freq, tb, tau = rotlines.spectrum(
    [{**clump, "name": "cold", "column_cm2": 1.5e13, "tex_k": 7, "fwhm_kms": 0.6,
      "size_arcsec": 15},
     {**clump, "name": "warm", "column_cm2": 3e13, "tex_k": 12, "fwhm_kms": 2.5,
      "vlsr_kms": 1.2, "size_arcsec": 18}],
    band=(93.1705, 93.1765), channel_mhz=0.02, beam_arcsec=27)
print(f"HFX+: tau has shape {tau.shape} (one row a component); peak {tb.max():.3f} K")

# %% A fit: T and N from measured lines (examples/co_measured.csv), by the
# three methods of rotdiag.  The lines are thick: the diagram reads them
# as thin and misses; the opacity correction and the exact model find the
# model's 20 K and 5e16 cm^-2 again.
with open(here / "co_measured.csv", newline="") as f:
    rows = list(csv.DictReader(line for line in f if not line.startswith("#")))
measured = {"line": [r["label"] for r in rows],
            "w_kkms": [float(r["w_kkms"]) for r in rows],
            "sigma_kkms": [float(r["sigma_kkms"]) for r in rows]}
for method in ("diagram", "opacity", "lte"):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", rotlines.RotlinesWarning)  # Q of 8 levels at 21 K
        r = rotlines.fit(co, measured, method=method, width=2.0)
    print(f"{method:8s} T = {r.t_k:.2f} ± {r.t_sigma_k:.2f} K, "
          f"N = {r.n_cm2:.3e} ± {r.n_sigma_cm2:.1e} cm^-2, chi2_red = {r.chi2_red:.2f}")
assert abs(r.t_k - 20) < 2 * r.t_sigma_k

# %% Every pixel of a map: W of five lines at each pixel (here made with
# rotlines.lte and noise), shape (lines, ny, nx); pixels without enough
# lines are masked, not an error.
names = co.labels[:5]
t_true = np.linspace(10.0, 20.0, 64)[np.newaxis, :] * np.ones((64, 1))
n_true = np.geomspace(1e12, 1e13, 64)[:, np.newaxis] * np.ones((1, 64))
w = np.moveaxis(rotlines.lte(co, t_true, n_true, lines=names)["w_kkms"], -1, 0)
sigma = 0.03 * w + 1e-5
w = w + sigma * np.random.default_rng(1).standard_normal(w.shape)
w[:, :4, :4] = np.nan                                   # a blank corner
maps = rotlines.fit_map(co, names, w, sigma, method="diagram")
good = maps["converged"]
off = np.abs(maps["t_k"] - t_true)[good] / maps["t_sigma_k"][good]
print(f"fit_map: {good.sum()} of {good.size} pixels fitted; "
      f"T within 2 sigma of the truth in {np.mean(off <= 2):.1%} of them")
