"""The Python example of the README runs as written and prints what its comments say."""
import re
import subprocess
import sys

from conftest import SOURCE_DIR


def readme_example():
    readme = (SOURCE_DIR / "README.md").read_text(encoding="utf-8")
    section = readme.split("## Using the library from Python", 1)[1]
    return re.search(r"```python\n(.*?)```", section, re.S).group(1)


def test_the_readme_example_prints_what_it_says():
    example = readme_example()
    expected = [line.split("  # ", 1)[1] for line in example.splitlines()
                if line.startswith("print(")]
    run = subprocess.run([sys.executable, "-c", example], capture_output=True, text=True,
                         check=True)
    assert run.stdout.splitlines() == expected
