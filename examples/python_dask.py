"""rotlines.fit_map over a map too large for one call, split into blocks by
Dask: first with Dask's threaded scheduler on this machine, then with a
dask.distributed cluster — a LocalCluster of two worker processes here,
or the cluster whose scheduler address is given:

    PYTHONPATH=build/python /usr/bin/python3 examples/python_dask.py
    PYTHONPATH=build/python /usr/bin/python3 examples/python_dask.py tcp://scheduler:8786

(on a cluster every worker needs the package rotlines importable and
the same numpy).  Each block is one call of fit_map; the maps equal
those of a single call over the whole map, to the last bit.  It writes
nothing.
"""
import pathlib
import sys

import dask.array as da
import numpy as np

import rotlines

LINES = ["1 - 0", "2 - 1", "3 - 2", "4 - 3", "5 - 4"]
MAPS = ["t_k", "t_sigma_k", "n_cm2", "n_sigma_cm2", "converged"]


def measured_map(co, size=512):
    """W of CO's first five lines over size x size pixels (T 10..20 K, N
    1e12..1e14 cm^-2) with noise, and its sigma: arrays (5, size, size)."""
    t = np.linspace(10.0, 20.0, size)[np.newaxis, :]
    n = np.geomspace(1e12, 1e14, size)[:, np.newaxis]
    w = np.moveaxis(rotlines.lte(co, t, n, lines=LINES)["w_kkms"], -1, 0)
    sigma = 0.03 * w + 0.002
    return w + sigma * np.random.default_rng(3).standard_normal(w.shape), sigma


def fit_blocks(co, w, sigma, chunk):
    """The maps, lazily: fit_map on each block of chunk x chunk pixels (all
    the lines of a pixel in one block), stacked into one array (map, y, x).
    A block of 128 x 128 pixels of 5 lines holds 0.6 MiB each of W and sigma."""
    def fit_block(w_block, sigma_block):
        # One thread a block: Dask runs several blocks at once.
        got = rotlines.fit_map(co, LINES, w_block, sigma_block, method="diagram", threads=1)
        return np.stack([got[key].astype(np.float64) for key in MAPS])

    w_d = da.from_array(w, chunks=(len(LINES), chunk, chunk))
    sigma_d = da.from_array(sigma, chunks=(len(LINES), chunk, chunk))
    return da.map_blocks(fit_block, w_d, sigma_d, dtype=np.float64,
                         chunks=((len(MAPS),),) + w_d.chunks[1:])


def main():
    co = rotlines.read(pathlib.Path(__file__).resolve().parent / "co.lamda")
    w, sigma = measured_map(co)
    whole = rotlines.fit_map(co, LINES, w, sigma, method="diagram")
    expected = np.stack([whole[key].astype(np.float64) for key in MAPS])
    print(f"one call: {int(whole['converged'].sum())} of {whole['converged'].size} pixels fitted")

    # Dask's threaded scheduler: the blocks on this machine's cores (fit_map
    # lets go of the GIL).
    threaded = fit_blocks(co, w, sigma, 128).compute(scheduler="threads")
    same = np.array_equal(threaded, expected, equal_nan=True)
    print("threaded scheduler, 16 blocks: the same maps:", same)
    if not same:
        sys.exit(1)

    # dask.distributed: the blocks go to worker processes, the Molecule
    # pickled with them.  A scheduler address names a running cluster;
    # without one, a LocalCluster of two processes stands in for it.
    try:
        from distributed import Client, LocalCluster
    except ImportError:
        print("dask.distributed is not installed (python3-distributed): no cluster run")
        return
    if len(sys.argv) > 1:
        client = Client(sys.argv[1])
        cluster = None
    else:
        cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    with client:
        distributed = client.compute(fit_blocks(co, w, sigma, 256)).result()
    if cluster is not None:
        cluster.close()
    same = np.array_equal(distributed, expected, equal_nan=True)
    print("distributed, 4 blocks: the same maps:", same)
    if not same:
        sys.exit(1)


if __name__ == "__main__":  # worker processes import this file without running it
    main()
