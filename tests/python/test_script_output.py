"""`orvane script` writes indented JSON for a person at a terminal, one line with --compact, and
one line to a pipe (tested with the program's other command lines in the unit tests)."""
import json
import os
import pty
import subprocess

from conftest import PROGRAM

SCRIPT = b'{"steps": [{"new": "Orvane.Helper", "as": "h"}]}'


def on_a_terminal(*arguments):
    """What the program writes to a terminal, as the terminal's lines."""
    leader, follower = pty.openpty()
    try:
        subprocess.run([PROGRAM, *arguments], input=SCRIPT, stdout=follower, check=True)
    finally:
        os.close(follower)
    written = b""
    while True:
        try:
            chunk = os.read(leader, 4096)
        except OSError:  # the terminal reports its far end closed
            break
        if not chunk:
            break
        written += chunk
    os.close(leader)
    return written.decode().replace("\r\n", "\n").splitlines()


def test_a_terminal_gets_indented_results_unless_compact():
    indented = on_a_terminal("script", "-")
    assert len(indented) > 1 and indented[1].startswith("  ")
    compact = on_a_terminal("script", "--compact", "-")
    assert len(compact) == 1
    assert json.loads("\n".join(indented)) == json.loads(compact[0])
