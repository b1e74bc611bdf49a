"""rotlines.fit against `rotdiag --json`: the three methods on the CO
example (examples/co.lamda, examples/co_measured.csv), the lines named by
label, by level numbers or by frequency, with and without σ, Monte-Carlo
redraws, and a fit that does not converge."""
import json
import warnings

import numpy as np
import pytest

import rotlines
from helpers import column, read_csv, same

VALUES = ["t_k", "t_sigma_k", "n_cm2", "n_sigma_cm2", "chi2_red"]


def _measured(examples, with_sigma=True):
    rows = read_csv("".join(l for l in (examples / "co_measured.csv").read_text().splitlines(True)
                            if not l.startswith("#")))
    measured = {"line": [r["label"] for r in rows], "w_kkms": column(rows, "w_kkms"),
                "freq_ghz": column(rows, "freq_ghz")}
    if with_sigma:
        measured["sigma_kkms"] = column(rows, "sigma_kkms")
    return measured


def _rotdiag(program, tmp_path, examples, method, width, measured, *extra):
    table = tmp_path / "measured.csv"
    keys = ["w_kkms"] + (["sigma_kkms"] if "sigma_kkms" in measured else [])
    table.write_text("label," + ",".join(keys) + "\n" + "".join(
        f"{label}," + ",".join(repr(float(measured[k][i])) for k in keys) + "\n"
        for i, label in enumerate(measured["line"])))
    args = ["-m", method] + ([] if width is None else ["-w", width])
    done = program("rotdiag", *args, "--json", *extra, examples / "co.lamda", table, cwd=tmp_path)
    return json.loads(done.stdout), "warning:" in done.stderr


def _fit(mol, measured, method, width, **kwargs):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = rotlines.fit(mol, measured, method=method, width=width, **kwargs)
    said = [w for w in caught if issubclass(w.category, rotlines.RotlinesWarning)]
    return result, said


@pytest.mark.parametrize("method,width", [("diagram", None), ("opacity", 2.0), ("lte", 2.0),
                                          ("diagram", 2.0)])
@pytest.mark.parametrize("with_sigma", [True, False])
def test_equals_rotdiag(examples, program, tmp_path, co, method, width, with_sigma):
    measured = _measured(examples, with_sigma)
    expected, warned = _rotdiag(program, tmp_path, examples, method, width, measured)
    measured.pop("freq_ghz")
    result, said = _fit(co, measured, method, width)
    assert result.converged and result.why == "" and result.method == method
    for key in VALUES:
        assert getattr(result, key) == expected[key], key
    assert same(result.covariance, np.array(expected["covariance"]))
    assert result.iterations == expected["iterations"]
    used = result.used if isinstance(result.used, int) else len(result.used)
    assert used == expected["lines_used"] == 7
    assert bool(said) == warned


@pytest.mark.parametrize("naming", ["line", "upper_lower", "freq_ghz", "line_compact"])
def test_lines_named_every_way(examples, co, naming):
    measured = _measured(examples)
    labels = measured.pop("line")
    freq = measured.pop("freq_ghz")
    reference, _ = _fit(co, {"line": labels, **measured}, "lte", 2.0)
    if naming == "upper_lower":
        measured["upper"] = np.arange(2, 9)
        measured["lower"] = np.arange(1, 8)
    elif naming == "freq_ghz":
        measured["freq_ghz"] = freq
    elif naming == "line_compact":
        measured["line"] = [label.replace(" ", "") for label in labels]  # "2-1", as rotdiag takes it
    else:
        measured["line"] = labels
    result, _ = _fit(co, measured, "lte", 2.0)
    for key in VALUES:
        assert getattr(result, key) == getattr(reference, key), key


def test_monte_carlo_equals_rotdiag(examples, program, tmp_path, co):
    measured = _measured(examples)
    expected, _ = _rotdiag(program, tmp_path, examples, "diagram", None, measured,
                           "--mc", 60, "--seed", 7)
    measured.pop("freq_ghz")
    result, _ = _fit(co, measured, "diagram", None, monte_carlo=60, seed=7)
    for key in ("t_k", "n_cm2"):
        assert same(result.monte_carlo[key], expected["monte_carlo"][key]), key
    assert result.monte_carlo["draws"] == 60


RISING = {"line": ["1 - 0", "2 - 1", "3 - 2", "4 - 3"], "w_kkms": [0.1, 1.0, 10.0, 100.0],
          "sigma_kkms": [0.01, 0.1, 1.0, 10.0]}


@pytest.mark.parametrize("method,width", [("diagram", None), ("opacity", 1.0), ("lte", 1.0)])
def test_not_converged(program, tmp_path, co, examples, method, width):
    # W rising tenfold a line: no positive temperature fits.
    table = tmp_path / "rising.csv"
    table.write_text("label,w_kkms,sigma_kkms\n" + "".join(
        f"{l},{w},{s}\n" for l, w, s in zip(*RISING.values())))
    args = ["-m", method] + ([] if width is None else ["-w", width])
    said = program("rotdiag", *args, examples / "co.lamda", table, cwd=tmp_path, status=1).stderr
    text = program("rotdiag", *args, "--json", examples / "co.lamda", table, cwd=tmp_path,
                   status=1).stdout
    assert text.startswith('{\n  "method"'), f"rotdiag --json wrote {text[:40]!r}"
    verdict = json.loads(text)
    result = rotlines.fit(co, RISING, method=method, width=width)
    assert result.converged is False or result.converged == False  # noqa: E712 (numpy bool too)
    assert result.why and said.rstrip().endswith(result.why)
    assert verdict["converged"] is False and verdict["reason"] == result.why
    assert verdict["method"] == result.method and verdict["iterations"] == result.iterations
    for key in VALUES:
        assert np.isnan(getattr(result, key)), key


@pytest.mark.parametrize("measured,method,width", [
    ({"line": ["1 - 0", "9 - 8"], "w_kkms": [1.0, 2.0]}, "diagram", None),  # a line CO lacks
    ({"line": ["1 - 0", "1 - 0", "2 - 1"], "w_kkms": [1.0, 1.0, 2.0]}, "diagram", None),  # twice
    ({"line": ["1 - 0", "2 - 1"], "w_kkms": [1.0, 2.0], "sigma_kkms": [0.1, 0.0]}, "diagram", None),
    ({"line": ["1 - 0", "2 - 1"], "w_kkms": [1.0]}, "diagram", None),  # lengths differ
    ({"w_kkms": [1.0, 2.0]}, "diagram", None),  # no line named
    ({"line": ["1 - 0", "2 - 1", "3 - 2"], "w_kkms": [1.0, 2.0, 1.0]}, "lte", None),  # no width
    ({"line": ["1 - 0", "2 - 1", "3 - 2"], "w_kkms": [1.0, 2.0, 1.0]}, "thin", None),
])
def test_refused(co, measured, method, width):
    with pytest.raises(ValueError):
        rotlines.fit(co, measured, method=method, width=width)


def test_wrong_types(co):
    with pytest.raises(TypeError):
        rotlines.fit(co, [1.0, 2.0])
    with pytest.raises(TypeError):
        rotlines.fit("co.lamda", RISING)
