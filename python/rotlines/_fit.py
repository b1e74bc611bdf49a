"""Fits of T and N to measured lines: rotdiag's three methods."""

import csv
import io
import math

import numpy as np

from . import _core
from ._args import molecule, threads as thread_count
from ._units import scalar, value
from ._warn import warn_all

# The measured file's columns that name a line or a window, as rotdiag
# reads them; "line" is taken as "label".
_naming = ("label", "upper", "lower", "freq_ghz", "fmin_ghz", "fmax_ghz", "vmin_kms",
           "vmax_kms", "rest_ghz")
_units = {"freq_ghz": "GHz", "fmin_ghz": "GHz", "fmax_ghz": "GHz", "rest_ghz": "GHz",
          "vmin_kms": "km / s", "vmax_kms": "km / s", "w_kkms": "K km / s",
          "sigma_kkms": "K km / s"}


def _number(x):
    """The shortest text that reads back as `x` exactly; NaN is blank."""
    x = float(x)
    return "" if math.isnan(x) else repr(x)


def _column(name, values, rows):
    if name in ("label",):
        items = [values] if isinstance(values, str) else list(values)
        if not all(isinstance(v, str) for v in items):
            raise TypeError(f"measured[{name!r}] must hold str")
        col = items
    elif name in ("upper", "lower"):
        a = np.asarray(values)
        if a.dtype.kind not in "iu":
            raise TypeError(f"measured[{name!r}] must hold whole numbers")
        col = [str(int(v)) for v in a.ravel()]
    else:
        a = value(values, _units.get(name, ""), f"measured[{name!r}]")
        col = [_number(v) for v in np.atleast_1d(a).ravel()]
    if rows is not None and len(col) != rows:
        raise ValueError(f"measured[{name!r}] has {len(col)} values, the other columns {rows}")
    return col


def measured_csv(measured):
    """The measured lines as the CSV text rotdiag reads."""
    if not hasattr(measured, "keys") or not hasattr(measured, "__getitem__"):
        raise TypeError("measured must be a mapping of arrays (a dict or a DataFrame)")
    keys = list(measured.keys())
    if "line" in keys and "label" in keys:
        raise ValueError("measured gives both 'line' and 'label'")
    names, cols, rows = [], [], None
    for key in ("line",) + _naming + ("w_kkms", "sigma_kkms"):
        if key not in keys:
            continue
        name = "label" if key == "line" else key
        col = _column(name, measured[key], rows)
        rows = len(col)
        names.append(name)
        cols.append(col)
    unknown = [k for k in keys if k not in ("line",) + _naming + ("w_kkms", "sigma_kkms")]
    if unknown:
        raise ValueError(f"measured: unknown column {unknown[0]!r}; the columns are line "
                         f"(or upper and lower, or freq_ghz), w_kkms and sigma_kkms")
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(names)
    for i in range(rows or 0):
        writer.writerow([c[i] for c in cols])
    return out.getvalue()


class FitResult:
    """What a fit found: t_k, t_sigma_k, n_cm2, n_sigma_cm2, covariance (of
    ln N and T), chi2_red, converged, iterations, method, why (empty when
    converged), used (lines taken), lines (per-line arrays) and, with
    Monte-Carlo redraws, monte_carlo.  Values are NaN when not converged."""

    def __init__(self, values):
        self.__dict__.update(values)
        self.__dict__.setdefault("monte_carlo", None)
        self.__dict__.setdefault("lines", None)
        self.__dict__.setdefault("uncertainty", None)

    def __repr__(self):
        if not self.converged:
            return f"<FitResult ({self.method}): not converged: {self.why}>"
        return (f"<FitResult ({self.method}): T = {self.t_k:.6g} ± {self.t_sigma_k:.3g} K, "
                f"N = {self.n_cm2:.6g} ± {self.n_sigma_cm2:.3g} cm-2, "
                f"chi2_red = {self.chi2_red:.4g}, {self.used} lines>")


def _settings(method, width, tbg, match_mhz):
    if not isinstance(method, str):
        raise TypeError("method must be \"diagram\", \"opacity\" or \"lte\"")
    width = 0.0 if width is None else scalar(width, "km / s", "width")
    return method, width, scalar(tbg, "K", "tbg"), scalar(match_mhz, "MHz", "match_mhz")


def fit(mol, measured, method="lte", width=None, tbg=2.725, monte_carlo=0, seed=None,
        match_mhz=1.0):
    """T and N fitted to `measured` lines of `mol` by rotdiag's `method`
    ("diagram", "opacity" or "lte"; the last two need `width`, the FWHM in
    km/s).

    `measured` maps column names to arrays: `line` (labels as the file
    gives them) or `upper` and `lower` (level numbers) or `freq_ghz`;
    `w_kkms`; optionally `sigma_kkms`.  `monte_carlo` redraws W from
    sigma that many times (`seed`: the redraws' seed, 1 as rotdiag's).
    Returns a FitResult; one whose fit ended without an answer has
    converged False and says why.
    """
    molecule(mol)
    method, width, tbg, match_mhz = _settings(method, width, tbg, match_mhz)
    if isinstance(monte_carlo, bool) or not isinstance(monte_carlo, (int, np.integer)):
        raise TypeError("monte_carlo must be a whole number")
    if seed is None:
        seed = 1
    if isinstance(seed, bool) or not isinstance(seed, (int, np.integer)) or seed < 0:
        raise TypeError("seed must be None or a whole number of 0 or more")
    out, said = _core.fit(mol, measured_csv(measured), method, width, tbg, match_mhz,
                          int(monte_carlo), int(seed))
    warn_all(said)
    return FitResult(out)


def fit_map(mol, lines, w, sigma, method="diagram", width=None, tbg=2.725, threads=None,
            match_mhz=1.0):
    """The fit in every pixel of a map: `w` and `sigma` (K km/s) have the
    shape (len(lines), ...), `lines` names the lines as `fit`'s `line`
    does.  Returns maps of the shape w.shape[1:]: t_k, t_sigma_k, n_cm2,
    n_sigma_cm2, chi2_red (NaN where not fitted), used (lines taken) and
    converged (bool).  A pixel takes its lines whose w is finite and whose
    sigma is finite and above 0; a pixel without an answer is masked,
    never an exception.  All cores work on it (`threads` to choose), the
    GIL released; the result does not depend on the threads.
    """
    molecule(mol)
    method, width, tbg, match_mhz = _settings(method, width, tbg, match_mhz)
    if isinstance(lines, str):
        raise TypeError("lines must be a list of line names, not one str")
    lines = list(lines)
    w = value(w, "K km / s", "w")
    sigma = value(sigma, "K km / s", "sigma")
    if w.ndim < 1 or w.shape[0] != len(lines):
        raise ValueError(f"w must have the shape (len(lines), ...) = ({len(lines)}, ...), "
                         f"not {w.shape}")
    if sigma.shape != w.shape:
        raise ValueError(f"sigma must have the shape of w {w.shape}, not {sigma.shape}")
    shape = w.shape[1:]
    names = measured_csv({"line": lines, "w_kkms": np.ones(len(lines)),
                          "sigma_kkms": np.ones(len(lines))})
    flat = (len(lines), int(np.prod(shape, dtype=np.int64)))
    out = _core.fit_map(mol, names, np.ascontiguousarray(w.reshape(flat)),
                        np.ascontiguousarray(sigma.reshape(flat)), method, width, tbg,
                        match_mhz, thread_count(threads))
    return {k: v.reshape(shape) for k, v in out.items()}
