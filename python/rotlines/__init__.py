"""rotlines: molecular lines in LTE — the engine of the rotlines programs
for numpy arrays.

    import rotlines
    co = rotlines.read("co.lamda")
    out = rotlines.lte(co, tex=[[10, 20], [30, 40]], column=1e16, width=1.0)
    out["w_kkms"].shape        # (2, 2, number of lines)

The functions call the same C++ code as ltemodel, ltespec and rotdiag, so
they give the same numbers.  Values are plain numbers in the units of the
command line (K, cm^-2, km/s, GHz, MHz) or astropy Quantities.  A refused
file or value raises ValueError, a wrong type TypeError; what the
programs say as a warning is a RotlinesWarning.
"""

import os
import numpy as np

from . import _core
from ._fit import FitResult, fit, fit_map
from ._args import molecule as _molecule, threads as _threads
from ._lines import Arrays
from ._spectrum import spectrum
from ._units import scalar, value
from ._warn import RotlinesWarning, warn_all

__all__ = ["read", "Molecule", "lte", "spectrum", "fit", "fit_map", "FitResult",
           "RotlinesWarning", "__version__"]
__version__ = _core.__version__

Molecule = _core.Molecule


def read(path, partition_table=None, format=None):
    """The molecule in `path`: a LAMDA file, a transition data file or a
    JPL/CDMS catalogue (which needs its `partition_table`).

    `format` forces the reading: "lamda", "data" or "cat"; None tells it
    from the content.  Raises OSError for a file that cannot be read and
    ValueError ("FILE:LINE: what") for one refused for what it holds.
    """
    path = _path(path, "path")
    if partition_table is not None:
        partition_table = _path(partition_table, "partition_table")
    if format is not None and not isinstance(format, str):
        raise TypeError(f"format must be a str or None, not {type(format).__name__}")
    mol, said = _core.read(path, partition_table, format)
    warn_all(said)
    return mol


def _path(p, what):
    try:
        p = os.fspath(p)
    except TypeError:
        raise TypeError(f"{what} must be a path, not {type(p).__name__}") from None
    if isinstance(p, bytes):
        p = os.fsdecode(p)
    if p == "-":
        raise ValueError(f"{what}: \"-\" (standard input) is not read here; name a file")
    return p


def _lines(self):
    """The lines, as arrays: freq_ghz, eu_k, el_k, gu, aul, upper, lower
    (level numbers; 0 for a catalogue)."""
    return Arrays(self._line_arrays())


def _levels(self):
    """The levels (arrays energy_k, weight), or None for a catalogue."""
    a = self._level_arrays()
    return None if a is None else Arrays(a)


def _partition(self, t):
    """Q(T) at `t` (K; a number, an array or a Quantity), as the programs
    take it: the level sum, or the catalogue's table."""
    t = value(t, "K", "t")
    q, said = self._partition(np.ascontiguousarray(t))
    warn_all(said)
    return float(q) if t.ndim == 0 else q


def _eq(self, other):
    if not isinstance(other, Molecule):
        return NotImplemented
    return self.path == other.path and self._bytes() == other._bytes()


def _repr(self):
    return f"<rotlines.Molecule {self.name!r}: {self.kind}, {len(self)} lines, from {self.path!r}>"


Molecule.lines = property(_lines)
Molecule.levels = property(_levels)
Molecule.partition = _partition
Molecule.__eq__ = _eq
Molecule.__hash__ = None
Molecule.__repr__ = _repr


def lte(mol, tex, column, width=1.0, tbg=2.725, lines=None, threads=None):
    """The lines of `mol` in LTE, as ltemodel gives them, at every pair of
    `tex` (K) and `column` (cm^-2) broadcast together.

    Returns a dict of arrays of shape broadcast(tex, column).shape +
    (lines,): tau (peak optical depth), tr_k (peak brightness above the
    background, K), w_kkms (integrated intensity, K km/s), flux_cgs (erg
    s-1 cm-2 sr-1), pop_u (N_u/N); and, one value per line, nu_per_w
    (N_u per W of a thin line, cm-2 per K km/s), freq_ghz, eu_k and
    labels.  `width` is the FWHM (km/s), `tbg` the background (K), `lines`
    picks lines as ltemodel --line does (labels "2 - 1" or level numbers
    "3-2").  A NaN in tex or column gives NaN in that place.
    """
    _molecule(mol)
    tex = value(tex, "K", "tex")
    column = value(column, "cm-2", "column")
    width = scalar(width, "km / s", "width")
    tbg = scalar(tbg, "K", "tbg")
    if isinstance(lines, str):
        lines = [lines]
    if lines is not None:
        lines = list(lines)
        if not all(isinstance(x, str) for x in lines):
            raise TypeError("lines must be a list of str")
    t, n = np.broadcast_arrays(tex, column)
    shape = t.shape
    out, said = _core.lte(mol, np.ascontiguousarray(t.ravel()), np.ascontiguousarray(n.ravel()),
                          width, tbg, lines, _threads(threads))
    warn_all(said)
    positions = out.pop("positions")
    result = {k: out[k].reshape(shape + (len(positions),))
              for k in ("tau", "tr_k", "w_kkms", "flux_cgs", "pop_u")}
    result["nu_per_w"] = out["nu_per_w"]
    arrays = mol._line_arrays()
    result["freq_ghz"] = arrays["freq_ghz"][positions]
    result["eu_k"] = arrays["eu_k"][positions]
    labels = mol.labels
    result["labels"] = [labels[i] for i in positions]
    return result


