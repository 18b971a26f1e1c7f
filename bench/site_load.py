#!/usr/bin/env python3
"""Helpers of scripts/bench for the site's figures on PostgreSQL, standard library only:

  site_load.py rps FILE            requests per second of a wrk report
  site_load.py latency FILE        "p50 p99" in microseconds of a wrk --latency report
  site_load.py statements LOG OFFSET DATABASE
                                   statements the server logged for DATABASE after byte OFFSET of
                                   its log (log_statement = all, log_line_prefix '%d|'), leaving
                                   out transaction control
  site_load.py cookie URL          waits until URL answers and prints its session cookie
"""
import re
import sys
import time
import urllib.request

UNITS = {"us": 1.0, "ms": 1000.0, "s": 1000000.0}
CONTROL = re.compile(r"^(BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE|START TRANSACTION|END)\b", re.I)


def rps(path):
    for line in open(path):
        if line.startswith("Requests/sec:"):
            return float(line.split()[1])
    raise SystemExit(f"site_load: no requests per second in {path}")


def latency(path):
    found = {}
    for line in open(path):
        match = re.match(r"^\s+(50|99)(?:\.0+)?%\s+([\d.]+)(us|ms|s)\s*$", line)
        if match:
            found[match.group(1)] = float(match.group(2)) * UNITS[match.group(3)]
    if "50" not in found or "99" not in found:
        raise SystemExit(f"site_load: no latency distribution in {path}")
    return found["50"], found["99"]


def statements(log, offset, database):
    count = 0
    with open(log, "rb") as text:
        text.seek(int(offset))
        for raw in text.read().decode("utf-8", "replace").splitlines():
            prefix = database + "|LOG:  "
            if not raw.startswith(prefix):
                continue
            entry = raw[len(prefix):]
            match = re.match(r"^(?:statement|execute [^:]*): (.*)$", entry)
            if match and not CONTROL.match(match.group(1).strip()):
                count += 1
    return count


def cookie(url):
    for _ in range(300):
        try:
            with urllib.request.urlopen(url, timeout=5) as answer:
                return answer.headers["Set-Cookie"].split(";")[0]
        except OSError:
            time.sleep(0.1)
    raise SystemExit(f"site_load: {url} did not answer")


def main():
    command, *args = sys.argv[1:]
    if command == "rps":
        print(rps(args[0]))
    elif command == "latency":
        print(*latency(args[0]))
    elif command == "statements":
        print(statements(*args))
    elif command == "cookie":
        print(cookie(args[0]))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
