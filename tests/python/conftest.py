"""What the tests of the Python module share: where the programs and the
examples are, running a program in a temporary folder, reading its CSV.

CTest sets the environment (tests/python/CMakeLists.txt): PYTHONPATH to
the built package, ROTLINES_EXAMPLES to the examples folder of the
source tree, ROTLINES_SOURCE to the source tree (read only: nothing is
ever written there), and ROTLINES_LTEMODEL, ROTLINES_LTESPEC and
ROTLINES_ROTDIAG to the built programs.
"""
import os
import pathlib
import subprocess

import pytest

import rotlines


def _path_from_env(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set: run the tests through CTest (make test)")
    return pathlib.Path(value)


@pytest.fixture(scope="session")
def examples():
    return _path_from_env("ROTLINES_EXAMPLES")


@pytest.fixture(scope="session")
def source_dir():
    return _path_from_env("ROTLINES_SOURCE")


@pytest.fixture(scope="session")
def program():
    """program("ltemodel", *args, cwd=...) runs a built program and gives
    what it ended with (.stdout, .stderr); a status other than 0 fails the
    test unless `status` says what to expect."""
    def run(name, *args, cwd, status=0):
        exe = _path_from_env("ROTLINES_" + name.upper())
        done = subprocess.run([str(exe), *map(str, args)], cwd=cwd, capture_output=True,
                              text=True, errors="replace", env={**os.environ, "LC_ALL": "C"},
                              timeout=120)
        assert done.returncode == status, f"{name} {' '.join(map(str, args))}: {done.stderr}"
        return done
    return run


@pytest.fixture(scope="session")
def co(examples):
    return rotlines.read(str(examples / "co.lamda"))
