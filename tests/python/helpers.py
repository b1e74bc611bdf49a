"""Reading what the programs write, comparing numbers to the last bit."""
import csv
import io

import numpy as np


def read_csv(text):
    """The rows of a CSV text as dicts of strings."""
    return list(csv.DictReader(io.StringIO(text)))


def number(field):
    """A CSV field as the programs write it (shortest round trip); an empty
    field is NaN."""
    return float(field) if field != "" else float("nan")


def column(rows, name):
    return np.array([number(r[name]) for r in rows])


def same(got, expected):
    """Equal to the last bit, NaN where the other is NaN."""
    return np.array_equal(np.asarray(got, dtype=float), np.asarray(expected, dtype=float),
                          equal_nan=True)
