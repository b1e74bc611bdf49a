"""rotlines.lte against `ltemodel --csv`: the same numbers to the last bit
(the CSV writes the shortest text that reads back as the same double),
over a grid of T and N broadcast as a map; line selection, NaN pixels,
refused values, astropy quantities and the partition warning."""
import warnings

import numpy as np
import pytest

import rotlines
from helpers import column, read_csv, same

TEX = [5.0, 20.0, 37.5, 150.0]
COLUMN = [0.0, 1e12, 1e16, 1e19]
KEYS = ["tau", "tr_k", "w_kkms", "flux_cgs", "pop_u"]

# (file, partition table, width in km/s, background in K)
CASES = [
    ("co.lamda", None, 1.0, 2.725),
    ("co.lamda", None, 2.5, 0.0),
    ("cs.dat", None, 0.3, 2.725),
    ("hfx.cat", "hfx_partition.txt", 0.6, 2.725),
    ("nh3.cat", "nh3_q.txt", 1.7, 10.0),
]


def _read(examples, name, table):
    return rotlines.read(str(examples / name),
                         partition_table=None if table is None else str(examples / table))


def _ltemodel(program, examples, tmp_path, name, table, *args):
    extra = [] if table is None else ["--partition-table", examples / table]
    return read_csv(program("ltemodel", "--csv", *args, *extra, examples / name,
                            cwd=tmp_path).stdout)


@pytest.mark.parametrize("name,table,width,tbg", CASES)
def test_map_equals_ltemodel(examples, program, tmp_path, name, table, width, tbg):
    mol = _read(examples, name, table)
    rows = _ltemodel(program, examples, tmp_path, name, table,
                     "-T", ",".join(map(repr, TEX)), "-N", ",".join(map(repr, COLUMN)),
                     "-w", width, "--tbg", tbg)
    n = len(mol)
    assert len(rows) == len(TEX) * len(COLUMN) * n
    tex = np.array(TEX).reshape(-1, 1)
    col = np.array(COLUMN).reshape(1, -1)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", rotlines.RotlinesWarning)
        got = rotlines.lte(mol, tex, col, width=width, tbg=tbg)
    shape = (len(TEX), len(COLUMN), n)
    for key in KEYS:
        assert got[key].shape == shape, key
        assert same(got[key], column(rows, key).reshape(shape)), key
    assert got["nu_per_w"].shape == (n,)
    assert same(got["nu_per_w"], column(rows, "nu_per_w")[:n])
    assert same(got["freq_ghz"], column(rows, "freq_ghz")[:n])
    assert same(got["eu_k"], column(rows, "eu_k")[:n])
    assert list(got["labels"]) == [r["label"] for r in rows[:n]]


@pytest.mark.parametrize("tex_shape,column_shape,shape", [
    ((), (), ()),
    ((3,), (), (3,)),
    ((), (2, 3), (2, 3)),
    ((4, 1), (1, 5), (4, 5)),
    ((2, 1, 3), (4, 1), (2, 4, 3)),
])
def test_broadcast_shapes(co, tex_shape, column_shape, shape):
    tex = np.full(tex_shape, 20.0)
    col = np.full(column_shape, 1e15)
    got = rotlines.lte(co, tex, col)
    one = rotlines.lte(co, 20.0, 1e15)
    for key in KEYS:
        assert got[key].shape == shape + (len(co),), key
        assert same(got[key], np.broadcast_to(one[key], shape + (len(co),))), key
    assert got["nu_per_w"].shape == (len(co),)


def test_lines_selected_as_ltemodel_selects(examples, program, tmp_path, co):
    chosen = ["4-3", "2 - 1", "2-1"]  # levels 4-3 (3 - 2), a label, levels 2-1 (1 - 0)
    args = [a for line in chosen for a in ("--line", line)]
    rows = _ltemodel(program, examples, tmp_path, "co.lamda", None,
                     "-T", 20, "-N", 1e16, "-w", 1.5, *args)
    got = rotlines.lte(co, 20, 1e16, width=1.5, lines=chosen)
    assert list(got["labels"]) == [r["label"] for r in rows] == ["1 - 0", "2 - 1", "3 - 2"]
    for key in KEYS + ["nu_per_w", "freq_ghz"]:
        assert same(got[key], column(rows, key)), key
    with pytest.raises(ValueError, match="9 - 8"):
        rotlines.lte(co, 20, 1e16, lines=["2 - 1", "9 - 8"])


def test_nan_pixel_gives_nan(co):
    tex = np.array([[20.0, np.nan], [30.0, 20.0]])
    col = np.array([[1e16, 1e16], [np.nan, 1e14]])
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", rotlines.RotlinesWarning)
        got = rotlines.lte(co, tex, col)
    for key in KEYS:
        assert np.all(np.isnan(got[key][0, 1])) and np.all(np.isnan(got[key][1, 0])), key
        assert same(got[key][0, 0], rotlines.lte(co, 20.0, 1e16)[key]), key
        assert same(got[key][1, 1], rotlines.lte(co, 20.0, 1e14)[key]), key
    assert np.all(np.isfinite(got["nu_per_w"]))


@pytest.mark.parametrize("args,kwargs", [
    ((0.0, 1e16), {}),
    ((-5.0, 1e16), {}),
    ((np.array([20.0, 0.0]), 1e16), {}),
    ((20.0, -1.0), {}),
    ((20.0, np.array([[1e16], [-1e10]])), {}),
    ((20.0, 1e16), {"width": 0.0}),
    ((np.ones(3) * 20, np.ones(4) * 1e16), {}),  # shapes that do not broadcast
])
def test_refused_values(co, args, kwargs):
    with pytest.raises(ValueError):
        rotlines.lte(co, *args, **kwargs)


@pytest.mark.parametrize("args,kwargs", [
    (("co.lamda", 20.0, 1e16), {}),
    ((None, 20.0, 1e16), {}),
    (("MOL", "hot", 1e16), {}),
    (("MOL", 20.0, {"n": 1e16}), {}),
    (("MOL", 20.0, 1e16), {"lines": [21]}),
])
def test_wrong_types(co, args, kwargs):
    mol = co if args[0] == "MOL" else args[0]
    with pytest.raises(TypeError):
        rotlines.lte(mol, *args[1:], **kwargs)


def test_partition_warning_once_a_call(co):
    # CO's file holds 8 levels: above about 20 K the highest holds more than 0.1 %.
    with pytest.warns(rotlines.RotlinesWarning) as caught:
        rotlines.lte(co, np.array([30.0, 40.0, 60.0, 100.0]), 1e16)
    said = [w for w in caught if issubclass(w.category, rotlines.RotlinesWarning)]
    assert len(said) == 1 and "highest level" in str(said[0].message)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        rotlines.lte(co, 10.0, 1e16)


def test_astropy_quantities(co):
    u = pytest.importorskip("astropy.units")
    plain = rotlines.lte(co, 20.0, 1e16, width=1.5, tbg=2.725)
    got = rotlines.lte(co, 20 * u.K, 1e16 * u.cm**-2, width=1500 * u.m / u.s, tbg=2.725 * u.K)
    for key in KEYS:
        assert np.allclose(got[key], plain[key], rtol=1e-15, atol=0), key
    tex = np.array([[20.0, 30.0]]) * u.K
    assert rotlines.lte(co, tex, 1e4 * u.m**-2)["tau"].shape == (1, 2, len(co))
    with pytest.raises(u.UnitConversionError):
        rotlines.lte(co, 20 * u.km, 1e16)
    with pytest.raises(u.UnitConversionError):
        rotlines.lte(co, 20.0, 1e16, width=1 * u.K)
