"""Every example of README runs as written against an installed tree.

A fenced block is an example by its tag: cpp (built through find_package with each cmake block of
README, and run), cmake (those CMakeLists.txt), sh (run by bash in a folder holding README's C++
example as app.cpp), python (run with the installed module) and json (a script run by the
installed `orvane script`, every step succeeding). Every example runs in a folder of its own that
holds the sample database `demo.db`, as `scripts/demo` leaves it. Blocks tagged console or text are commands and
output shown for reading and are not run; an untagged block is refused, so that every block says
which it is. `/opt/orvane`, README's example prefix, stands for the test's own. A line that prints
may end with a comment saying what it prints (`# O''Neil`, `// O''Neil`); the output must say it.
"""
import json
import os
import re
import subprocess
import sys

import pytest

from conftest import SOURCE_DIR

EXAMPLE_PREFIX = "/opt/orvane"
RUN = {"cpp", "cmake", "sh", "python", "json"}
READ_ONLY = {"console", "text"}


def readme_blocks():
    text = (SOURCE_DIR / "README.md").read_text(encoding="utf-8")
    blocks = []
    for match in re.finditer(r"^```(\S*)\n(.*?)^```$", text, re.S | re.M):
        line = text.count("\n", 0, match.start()) + 1
        blocks.append((line, match.group(1), match.group(2)))
    return blocks


BLOCKS = readme_blocks()


def first(tag):
    return next(body for _, kind, body in BLOCKS if kind == tag)


def printed(body, prints, comment):
    """What the printing lines of an example say they print, in order."""
    return [line.rsplit(comment, 1)[1].strip() for line in body.splitlines()
            if prints in line and comment in line]


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    """The build of this run installed under a prefix of its own."""
    prefix = tmp_path_factory.mktemp("installed")
    subprocess.run(["cmake", "--install", os.environ["ORVANE_BUILD_DIR"], "--prefix", str(prefix)],
                   check=True, capture_output=True)
    return prefix


def environment(prefix):
    """A user's shell after the install: the prefix's programs on PATH, nothing of the build."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("PYTHONPATH", "LD_LIBRARY_PATH", "PKG_CONFIG_PATH")}
    env["PATH"] = f"{prefix}/bin:{env['PATH']}"
    return env


def run(command, folder, env, **options):
    done = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True, **options)
    assert done.returncode == 0, f"{command}\n{done.stdout}\n{done.stderr}"
    return done.stdout


def test_every_block_says_whether_it_runs():
    untagged = [(line, kind) for line, kind, _ in BLOCKS if kind not in RUN | READ_ONLY]
    assert not untagged, ("README blocks at these lines are neither examples that the test runs "
                          f"({sorted(RUN)}) nor tagged console or text: {untagged}")


EXAMPLES = [block for block in BLOCKS if block[1] in RUN]


@pytest.mark.parametrize("line, kind, body", EXAMPLES, ids=[f"line{b[0]}-{b[1]}" for b in EXAMPLES])
def test_readme_block_runs_as_written(line, kind, body, prefix, tmp_path):
    body = body.replace(EXAMPLE_PREFIX, str(prefix))
    env = environment(prefix)
    run([str(prefix / "bin" / "orvane"), "init-db", "--db", "sqlite:demo.db", "--sample"],
        tmp_path, env)
    if kind in ("cpp", "cmake"):
        program = body if kind == "cpp" else first("cpp")
        makers = [body] if kind == "cmake" else [b for _, k, b in BLOCKS if k == "cmake"]
        for number, cmake_lists in enumerate(makers):
            folder = tmp_path / f"app{number}"
            folder.mkdir()
            (folder / "app.cpp").write_text(program)
            (folder / "CMakeLists.txt").write_text(cmake_lists)
            run(["cmake", "-S", ".", "-B", "build", f"-DCMAKE_PREFIX_PATH={prefix}"], folder, env)
            run(["cmake", "--build", "build"], folder, env)
            output = run([str(folder / "build" / "app")], folder, env)
            assert output.splitlines() == printed(program, "std::cout", "// ")
    elif kind == "sh":
        (tmp_path / "app.cpp").write_text(first("cpp"))
        output = run(["bash", "-euo", "pipefail", "-c", body], tmp_path, env)
        expected = printed(first("cpp"), "std::cout", "// ") if "./app" in body else None
        if expected is not None:
            assert output.splitlines() == expected
    elif kind == "python":
        module = next(prefix.glob("lib/python3*/dist-packages/orvane*.so"))
        env["PYTHONPATH"] = str(module.parent)
        output = run([sys.executable, "-c", body], tmp_path, env)
        assert output.splitlines() == printed(body, "print(", "  # ")
    elif kind == "json":
        output = run([str(prefix / "bin" / "orvane"), "script", "-"], tmp_path, env, input=body)
        failed = [r for r in json.loads(output)["results"] if not r["ok"]]
        assert not failed, failed


def test_every_local_link_and_picture_of_readme_exists():
    text = (SOURCE_DIR / "README.md").read_text(encoding="utf-8")
    targets = re.findall(r"\]\(([^)#\s]+)\)", text) + re.findall(r'src="([^"]+)"', text)
    local = [t for t in targets if "://" not in t]
    assert local, "README links to no file of the repository"
    missing = [t for t in local if not (SOURCE_DIR / t).exists()]
    assert not missing, f"README links to files that do not exist: {missing}"
