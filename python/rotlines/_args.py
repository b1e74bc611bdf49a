"""Arguments checked the same way by every function."""

import numpy as np

from . import _core


def molecule(mol):
    if not isinstance(mol, _core.Molecule):
        raise TypeError(f"expected a rotlines.Molecule (from rotlines.read), "
                        f"not {type(mol).__name__}")
    return mol


def threads(n):
    """0 (every core) for None, else a whole number of 1 or more."""
    if n is None:
        return 0
    if isinstance(n, bool) or not isinstance(n, (int, np.integer)):
        raise TypeError(f"threads must be None or a whole number, not {type(n).__name__}")
    if n < 1:
        raise ValueError(f"threads must be 1 or more, not {n}")
    return int(n)
