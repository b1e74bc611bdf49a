"""Values in the units of the command line, from plain numbers or astropy
Quantities."""

import numpy as np


def value(x, unit, what):
    """`x` as a float or a float64 array in `unit` (an astropy unit string).

    A Quantity is converted (a unit that does not convert raises astropy's
    UnitConversionError); a plain number is taken as already in `unit`.
    """
    if hasattr(x, "unit") and hasattr(x, "to_value"):
        x = x.to_value(unit)
    if isinstance(x, (str, bytes)) or x is None:
        raise TypeError(f"{what} must be a number or an array of numbers, not {type(x).__name__}")
    try:
        a = np.asarray(x, dtype=np.float64)
    except (TypeError, ValueError):
        raise TypeError(f"{what} must be a number or an array of numbers, "
                        f"not {type(x).__name__}") from None
    return a


def scalar(x, unit, what):
    """`x` as one float in `unit`."""
    a = value(x, unit, what)
    if a.ndim != 0:
        raise TypeError(f"{what} must be one number, not an array of shape {a.shape}")
    return float(a)
