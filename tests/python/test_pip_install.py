"""`pip install .` puts the module and its library into a fresh virtual environment, offline, and
the module imports there from any folder without PYTHONPATH or LD_LIBRARY_PATH."""
import ast
import os
import pathlib
import subprocess
import sys

from conftest import SOURCE_DIR

PROBE = """
import orvane
loaded = {line.split()[-1] for line in open("/proc/self/maps") if "liborvane.so" in line}
print(orvane.__file__)
print(*loaded)
print(orvane.create("Orvane.Helper").returnSQLFriendlyString("O'Neil"))
"""


def clean_environment():
    """The environment of a user's shell: nothing pointing at the build tree."""
    return {key: value for key, value in os.environ.items()
            if key not in ("PYTHONPATH", "LD_LIBRARY_PATH")}


def test_pip_installs_the_module_with_its_library_into_a_venv(tmp_path):
    venv = tmp_path / "venv"
    # Debian's setuptools and wheel live in the system's packages, which --no-build-isolation uses.
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    python = venv / "bin" / "python"
    install = clean_environment()
    # The build of this test run is reused rather than made again.
    install["ORVANE_BUILD_DIR"] = os.environ["ORVANE_BUILD_DIR"]
    subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation", "--no-index",
                    "--no-cache-dir", "--quiet", str(SOURCE_DIR)],
                   check=True, env=install, cwd=tmp_path)

    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    run = subprocess.run([str(python), "-c", PROBE], capture_output=True, text=True, check=True,
                         env=clean_environment(), cwd=elsewhere)
    module, library, answer = run.stdout.splitlines()
    site = pathlib.Path(module).parent
    assert site.is_relative_to(venv) and site.name == "site-packages"
    assert pathlib.Path(library).parent == site
    assert answer == "O''Neil"
    # Editors complete class and member names from the stub beside the module.
    stub = ast.parse((site / "orvane.pyi").read_text())
    classes = {node.name: node for node in stub.body if isinstance(node, ast.ClassDef)}
    assert "LoadReport" in {node.name for node in classes["Report"].body
                            if isinstance(node, ast.FunctionDef)}
