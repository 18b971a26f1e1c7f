"""Shared fixtures of the Python module's tests.

ctest runs them with Debian's python3, PYTHONPATH naming the build folder and ORVANE_PROGRAM the
built orvane program; by hand, the same variables run them against any build.
"""
import itertools
import os
import pathlib
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("ORVANE_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
PROGRAM = os.environ.get("ORVANE_PROGRAM", str(SOURCE_DIR / "build" / "orvane"))


@pytest.fixture
def new_sample(tmp_path):
    """Makes a new sample database in the test's folder at each call; its connection string."""
    numbers = itertools.count(1)

    def make():
        path = tmp_path / f"sample{next(numbers)}.db"
        subprocess.run([PROGRAM, "init-db", "--db", f"sqlite:{path}", "--sample"], check=True,
                       capture_output=True)
        return f"sqlite:{path}"

    return make


@pytest.fixture
def sample(new_sample):
    """The connection string of a new sample database."""
    return new_sample()


def database_path(connection_string):
    return connection_string.removeprefix("sqlite:")
