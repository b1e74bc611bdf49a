"""rotlines.read: the three kinds of file, their lines and labels as
ltemodel prints them, Q(T) as `ltemodel --partition` gives it, pickling,
and the errors and warnings of reading."""
import pickle
import warnings

import numpy as np
import pytest

import rotlines
from helpers import column, read_csv, same

# (file, partition table, kind, number of lines)
FILES = [
    ("co.lamda", None, "lamda", 7),
    ("cs.dat", None, "data", 4),
    ("hfx.cat", "hfx_partition.txt", "catalogue", 8),
    ("nh3.cat", "nh3_q.txt", "catalogue", 13),
]


def _read(examples, name, table):
    return rotlines.read(str(examples / name),
                         partition_table=None if table is None else str(examples / table))


def _table_args(examples, table):
    return [] if table is None else ["--partition-table", examples / table]


@pytest.mark.parametrize("name,table,kind,count", FILES)
def test_lines_are_those_ltemodel_prints(examples, program, tmp_path, name, table, kind, count):
    mol = _read(examples, name, table)
    assert mol.kind == kind
    assert len(mol) == count
    assert mol.path == str(examples / name)
    rows = read_csv(program("ltemodel", "-T", 20, "-N", 1e14, "--csv",
                            *_table_args(examples, table), examples / name, cwd=tmp_path).stdout)
    assert mol.labels == [r["label"] for r in rows]
    for key in ("freq_ghz", "eu_k", "gu", "aul"):
        assert same(getattr(mol.lines, key), column(rows, key)), key
        assert same(mol.lines[key], column(rows, key)), key
    for key in ("upper", "lower"):
        levels = column(rows, key)
        expected = np.zeros(count, dtype=int) if kind == "catalogue" else levels.astype(int)
        assert mol.lines[key].dtype.kind in "iu", key
        assert np.array_equal(mol.lines[key], expected), key
    assert np.all(mol.lines.el_k < mol.lines.eu_k)


@pytest.mark.parametrize("name,table,kind,count", FILES)
def test_partition_is_ltemodels_and_vectorised(examples, program, tmp_path, name, table, kind,
                                              count):
    mol = _read(examples, name, table)
    temperatures = [5, 9.375, 12.5, 20, 37.5, 75, 150]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", rotlines.RotlinesWarning)  # CO's 8 levels above 25 K
        rows = read_csv(program("ltemodel", "-T", ",".join(map(str, temperatures)), "--partition",
                                "--csv", *_table_args(examples, table), examples / name,
                                cwd=tmp_path).stdout)
        q = column(rows, "q")
        scalar = mol.partition(20.0)
        grid = mol.partition(np.array(temperatures).reshape(7, 1) * np.ones((1, 2)))
    assert isinstance(scalar, float)
    assert scalar == q[3]
    assert grid.shape == (7, 2)
    assert same(grid[:, 0], q) and same(grid[:, 1], q)


def test_levels_of_each_kind(examples):
    co = rotlines.read(str(examples / "co.lamda"))
    assert co.name and co.name in repr(co)
    assert co.levels.energy_k.shape == co.levels.weight.shape == (8,)
    assert co.levels.energy_k[0] == 0 and co.levels.weight[1] == 3
    # A line's lower energy is its lower level's.
    assert same(co.lines.el_k, co.levels.energy_k[co.lines.lower - 1])
    assert same(co.lines.eu_k, co.levels.energy_k[co.lines.upper - 1])
    cs = rotlines.read(str(examples / "cs.dat"))
    assert cs.levels.energy_k[1] == 2.351189
    hfx = rotlines.read(str(examples / "hfx.cat"), str(examples / "hfx_partition.txt"))
    assert hfx.levels is None
    assert abs(hfx.tag) == 99001
    assert hfx.labels[3] == "2,2 - 1,2"


@pytest.mark.parametrize("name,table,kind,count", FILES)
def test_pickle_round_trip(examples, name, table, kind, count):
    mol = _read(examples, name, table)
    back = pickle.loads(pickle.dumps(mol))
    assert back == mol
    assert back.labels == mol.labels and same(back.lines.aul, mol.lines.aul)
    assert back.partition(33.0) == mol.partition(33.0)
    other = rotlines.read(str(examples / "cs.dat"))
    assert (other == mol) == (name == "cs.dat")


def test_format_forced(examples):
    assert rotlines.read(str(examples / "co.lamda"), format="lamda").kind == "lamda"
    assert rotlines.read(str(examples / "cs.dat"), format="data").kind == "data"
    with pytest.raises(ValueError):
        rotlines.read(str(examples / "co.lamda"), format="data")
    with pytest.raises(ValueError, match="xml"):
        rotlines.read(str(examples / "co.lamda"), format="xml")


# Files refused: the message is ltemodel's after "ltemodel: ".
REFUSED = {
    "no_levels.dat": "CS\nx\n",
    "bad_level.dat": "CS\n2\nLevel labels\nJ=0\nJ=1\nLevel Energy Degeneracy\n1 0.0 1\n2 abc 3\n"
                     "Upper Lower A\n2 1 1e-6\n",
    "bad_card.cat": "   93172.9500  0.0050 -3.0216 2    0.0000  3 -990011202 1 1         0 1\n"
                    "   93173.7000  0.0050 -2.5657 2    x.0000  5 -990011202 1 2         0 1\n",
}


@pytest.mark.parametrize("name", sorted(REFUSED))
def test_refused_file_is_value_error_with_its_line(examples, program, tmp_path, name):
    path = tmp_path / name
    path.write_text(REFUSED[name])
    table = "hfx_partition.txt" if name.endswith(".cat") else None
    done = program("ltemodel", "-T", 20, *_table_args(examples, table), path, cwd=tmp_path,
                   status=1)
    message = done.stderr.splitlines()[-1]
    assert message.startswith("ltemodel: " + str(path) + ":")
    with pytest.raises(ValueError) as refused:
        _read(examples, path, table)
    assert str(refused.value) == message[len("ltemodel: "):]


def test_missing_file_and_missing_table(examples, tmp_path):
    with pytest.raises((OSError, ValueError)):
        rotlines.read(str(tmp_path / "absent.lamda"))
    # A value that cannot go with the file: not an error of the system.
    with pytest.raises(ValueError):
        rotlines.read(str(examples / "hfx.cat"))  # a catalogue needs its table
    with pytest.raises(ValueError):
        rotlines.read(str(examples / "co.lamda"), partition_table=str(examples / "nh3_q.txt"))


@pytest.mark.parametrize("args", [(42,), (None,), ("co.lamda", 3), ("co.lamda", None, 1)])
def test_wrong_argument_type_is_type_error(examples, args):
    path = str(examples / args[0]) if isinstance(args[0], str) else args[0]
    with pytest.raises(TypeError):
        rotlines.read(path, *args[1:])


def test_reading_warning_is_rotlines_warning(program, tmp_path):
    # A transition written twice in a data file: the second is left out.
    path = tmp_path / "twice.dat"
    path.write_text("CS\n3\nLevel labels\nJ=0\nJ=1\nJ=2\nLevel Energy Degeneracy\n"
                    "1 0.0 1\n2 2.351189 3\n3 7.053559 5\nUpper Lower A\n"
                    "2 1 1.749E-06\n3 2 1.679E-05\n2 1 1.749E-06\n")
    said = program("ltemodel", "-T", 20, path, cwd=tmp_path).stderr
    assert "written twice" in said
    with pytest.warns(rotlines.RotlinesWarning) as caught:
        mol = rotlines.read(str(path))
    assert issubclass(rotlines.RotlinesWarning, UserWarning)
    assert len(mol) == 2
    texts = [str(w.message) for w in caught if issubclass(w.category, rotlines.RotlinesWarning)]
    assert len(texts) == 1 and "written twice" in texts[0] and texts[0] in said
