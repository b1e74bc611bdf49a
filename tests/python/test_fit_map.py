"""rotlines.fit_map on a generated 64 x 64 map: each pixel's W is
rotlines.lte's at a known T and N (rotlines.lte is ltemodel's W to the
last bit, test_lte.py), with Gaussian noise of a known σ drawn with a fixed
seed.  The recovered T and N must lie within their own σ as often as
Gaussian errors do: within 1σ in 64 % to 73 % of the pixels (68.3 %
expected; with 4096 pixels a fraction's own scatter is 0.7 %), which fails
when σ is too small or too large, and within 2.5σ in at least 95 % (98.8 %
expected).  Within 1σ in 95 % of the pixels no honest σ gives; within 2σ
(95.4 % expected) a right σ would fail one noise draw in four.  Also: bad
pixels masked, never raising; the same maps on 1 and 2 threads; each
pixel rotlines.fit's answer to the last bit."""
import numpy as np
import pytest

import rotlines

LINES = ["1 - 0", "2 - 1", "3 - 2", "4 - 3", "5 - 4"]
MAPS = ["t_k", "t_sigma_k", "n_cm2", "n_sigma_cm2"]

# (method, width, the range of N): the diagram where the lines are thin
# (τ₀ below 10⁻³), the exact model where they are not (τ₀ up to 5).
METHODS = [("diagram", None, (1e12, 1e13)), ("lte", 1.0, (3e15, 3e16))]


def make_map(co, width, n_range, ny=64, nx=64, seed=27):
    """W of LINES over a map whose T runs 10..20 K along x and N over
    n_range along y (logarithmically), with noise of σ = 3 % of W + a
    floor; gives (T, N, w, sigma) with w and sigma of shape (5, ny, nx).
    The floor is 10⁻⁵ K km/s for the thin lines (W from 10⁻⁴), 0.002 for
    the thick ones (W from 0.5): the diagram's ln W is near Gaussian only
    where W is well above its σ (with a floor of 2·10⁻⁴, where the weakest
    lines have W/σ of 1 to 3, T lies within 2σ in only 93 % of the pixels)."""
    t = np.linspace(10.0, 20.0, nx)[np.newaxis, :] * np.ones((ny, 1))
    n = np.geomspace(*n_range, ny)[:, np.newaxis] * np.ones((1, nx))
    w_true = rotlines.lte(co, t, n, width=1.0 if width is None else width, lines=LINES)["w_kkms"]
    w_true = np.moveaxis(w_true, -1, 0)
    sigma = 0.03 * w_true + (1e-5 if width is None else 0.002)
    w = w_true + sigma * np.random.default_rng(seed).standard_normal(w_true.shape)
    return t, n, w, sigma


@pytest.mark.parametrize("method,width,n_range", METHODS)
def test_recovers_t_and_n_within_their_sigma(co, method, width, n_range):
    t, n, w, sigma = make_map(co, width, n_range)
    got = rotlines.fit_map(co, LINES, w, sigma, method=method, width=width)
    for key in MAPS:
        assert got[key].shape == (64, 64) and got[key].dtype == np.float64, key
    assert got["converged"].dtype == np.bool_ and got["converged"].all()
    for value, truth, sigma_key in (("t_k", t, "t_sigma_k"), ("n_cm2", n, "n_sigma_cm2")):
        off = np.abs(got[value] - truth) / got[sigma_key]
        within_1, within_2_5 = np.mean(off <= 1), np.mean(off <= 2.5)
        assert 0.64 <= within_1 <= 0.73, (value, within_1)
        assert within_2_5 >= 0.95, (value, within_2_5)


def _spoiled(co, width=None, n_range=METHODS[0][2]):
    t, n, w, sigma = make_map(co, width, n_range, ny=8, nx=8)
    w[:, 0, 0] = np.nan               # no line
    w[:4, 0, 1] = np.nan              # one line left
    w[2, 0, 2] = np.nan               # four lines left
    sigma[1, 0, 3] = 0.0              # a σ of 0: the line is passed over
    sigma[1, 0, 4] = np.nan
    w[3, 0, 5] = np.inf
    sigma[:, 0, 6] = np.nan           # no σ anywhere: masked
    w[:, 0, 7] = [1.0, 10.0, 100.0, 1000.0, 10000.0]  # no positive temperature fits
    return w, sigma


def test_bad_pixels_masked(co):
    w, sigma = _spoiled(co)
    got = rotlines.fit_map(co, LINES, w, sigma)
    masked = [(0, 0), (0, 1), (0, 6), (0, 7)]
    for y, x in masked:
        assert not got["converged"][y, x]
        for key in MAPS:
            assert np.isnan(got[key][y, x]), (key, y, x)
    assert got["converged"].sum() == 64 - len(masked)
    assert np.isfinite(got["t_k"][got["converged"]]).all()


@pytest.mark.parametrize("method,width,n_range", METHODS)
def test_each_pixel_is_fits_answer(co, method, width, n_range):
    w, sigma = _spoiled(co, width, n_range)
    got = rotlines.fit_map(co, LINES, w, sigma, method=method, width=width)
    for y, x in [(0, 2), (0, 3), (0, 4), (0, 5), (0, 7), (3, 3), (7, 7)]:
        ok = np.isfinite(w[:, y, x]) & np.isfinite(sigma[:, y, x]) & (sigma[:, y, x] > 0)
        one = rotlines.fit(co, {"line": [l for l, k in zip(LINES, ok) if k],
                                "w_kkms": w[ok, y, x], "sigma_kkms": sigma[ok, y, x]},
                           method=method, width=width)
        assert got["converged"][y, x] == one.converged
        for key in MAPS:
            assert np.array_equal(got[key][y, x], getattr(one, key), equal_nan=True), (key, y, x)


@pytest.mark.parametrize("method,width,n_range", METHODS)
def test_same_maps_on_one_and_two_threads(co, method, width, n_range):
    _, _, w, sigma = make_map(co, width, n_range)
    w[:, 5, :7] = np.nan
    one = rotlines.fit_map(co, LINES, w, sigma, method=method, width=width, threads=1)
    two = rotlines.fit_map(co, LINES, w, sigma, method=method, width=width, threads=2)
    every = rotlines.fit_map(co, LINES, w, sigma, method=method, width=width)
    for key in MAPS + ["converged"]:
        assert np.array_equal(one[key], two[key], equal_nan=True), key
        assert np.array_equal(one[key], every[key], equal_nan=True), key


@pytest.mark.parametrize("shape", [(7,), (3, 4), (2, 3, 4), ()])
def test_map_shapes(co, shape):
    w = np.ones((5,) + shape) * np.array([0.5, 1.0, 0.8, 0.3, 0.1]).reshape((5,) + (1,) * len(shape))
    got = rotlines.fit_map(co, LINES, w, 0.1 * w + 0.01)
    for key in MAPS + ["converged"]:
        assert got[key].shape == shape, key
    assert got["converged"].all()


@pytest.mark.parametrize("lines,w_shape,sigma_shape,kwargs", [
    (LINES, (5, 4), (5, 3), {}),            # w and σ of different shapes
    (LINES[:4], (5, 4), (5, 4), {}),        # one name short
    (LINES[:4] + ["9 - 8"], (5, 4), (5, 4), {}),  # a line CO lacks
    (LINES, (5, 4), (5, 4), {"method": "lte"}),   # no width
    (LINES, (5, 4), (5, 4), {"threads": 0}),
])
def test_refused(co, lines, w_shape, sigma_shape, kwargs):
    with pytest.raises(ValueError):
        rotlines.fit_map(co, lines, np.ones(w_shape), np.ones(sigma_shape), **kwargs)
