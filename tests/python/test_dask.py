"""fit_map over a 512 x 512 map split into blocks by Dask: with the
threaded scheduler and with a LocalCluster of two worker processes (the
Molecule travels to them pickled), the maps equal those of one call to
the last bit."""
import os

import numpy as np
import pytest

import rotlines

da = pytest.importorskip("dask.array")

LINES = ["1 - 0", "2 - 1", "3 - 2", "4 - 3", "5 - 4"]
MAPS = ["t_k", "t_sigma_k", "n_cm2", "n_sigma_cm2", "converged"]


@pytest.fixture(scope="module")
def measured(examples):
    """CO's first five lines over 512 x 512 pixels, T 10..20 K and N
    10^12..10^14 cm^-2, noise of σ = 3 % of W + 0.002 K km/s; a strip of
    pixels blank, one with a single line."""
    co = rotlines.read(str(examples / "co.lamda"))
    t = np.linspace(10.0, 20.0, 512)[np.newaxis, :]
    n = np.geomspace(1e12, 1e14, 512)[:, np.newaxis]
    w = np.moveaxis(rotlines.lte(co, t, n, lines=LINES)["w_kkms"], -1, 0)
    sigma = 0.03 * w + 0.002
    w = w + sigma * np.random.default_rng(5).standard_normal(w.shape)
    w[:, 100:103, 200:260] = np.nan
    w[1:, 300, 300] = np.nan
    whole = rotlines.fit_map(co, LINES, w, sigma)
    # Masked: the blank pixels, and a few whose weak lines fit no
    # positive temperature.
    assert not whole["converged"][100:103, 200:260].any() and not whole["converged"][300, 300]
    assert whole["converged"].mean() > 0.95
    return co, w, sigma, whole


def blocks_fitted(co, w, sigma, chunk):
    """The lazy maps of fit_map over blocks of chunk x chunk pixels, stacked
    as one array (map, y, x)."""
    def fit_block(w_block, sigma_block):
        got = rotlines.fit_map(co, LINES, w_block, sigma_block, threads=1)
        return np.stack([got[key].astype(np.float64) for key in MAPS])

    w_d = da.from_array(w, chunks=(len(LINES), chunk, chunk))
    sigma_d = da.from_array(sigma, chunks=(len(LINES), chunk, chunk))
    return da.map_blocks(fit_block, w_d, sigma_d, dtype=np.float64,
                         chunks=((len(MAPS),),) + w_d.chunks[1:])


def check_same(stacked, whole):
    for i, key in enumerate(MAPS):
        assert np.array_equal(stacked[i], whole[key].astype(np.float64), equal_nan=True), key


def test_threaded_scheduler(measured):
    co, w, sigma, whole = measured
    check_same(blocks_fitted(co, w, sigma, 200).compute(scheduler="threads", num_workers=2), whole)


@pytest.mark.skipif(bool(os.environ.get("ROTLINES_SANITIZED")),
                    reason="worker processes do not start under the sanitizers' preloaded runtime")
def test_local_cluster_of_two_processes(measured):
    distributed = pytest.importorskip("distributed")
    co, w, sigma, whole = measured
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        stacked = client.compute(blocks_fitted(co, w, sigma, 128)).result()
    check_same(stacked, whole)
