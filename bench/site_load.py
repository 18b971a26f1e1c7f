#!/usr/bin/env python3
"""Helpers of scripts/bench for the site's figures on PostgreSQL, standard library only:

  site_load.py rps FILE            requests per second of a wrk report
  site_load.py latency FILE        "p50 p99" in microseconds of a wrk --latency report
  site_load.py statements LOG OFFSET DATABASE
                                   statements the server logged for DATABASE after byte OFFSET of
                                   its log (log_statement = all, log_line_prefix '%d|'), leaving
                                   out transaction control
  site_load.py reads LOG OFFSET DATABASE
                                   the reading statements (SELECT) of those, one a line, each
                                   ended by ";", as pgbench takes a script
  site_load.py cookie URL          waits until URL answers and prints its session cookie
  site_load.py signin BASE USER    signs USER in at the site at BASE (the password is read from
                                   standard input) and prints the signed-in session's cookie
"""
import re
import sys
import time
import urllib.error
import urllib.parse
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


def logged(log, offset, database):
    """The statements the server logged for DATABASE after byte OFFSET, transaction control left
    out."""
    found = []
    with open(log, "rb") as text:
        text.seek(int(offset))
        for raw in text.read().decode("utf-8", "replace").splitlines():
            prefix = database + "|LOG:  "
            if not raw.startswith(prefix):
                continue
            entry = raw[len(prefix):]
            match = re.match(r"^(?:statement|execute [^:]*): (.*)$", entry)
            if match and not CONTROL.match(match.group(1).strip()):
                found.append(match.group(1).strip())
    return found


def statements(log, offset, database):
    return len(logged(log, offset, database))


def reads(log, offset, database):
    return [text.rstrip(";") + ";" for text in logged(log, offset, database)
            if re.match(r"^SELECT\b", text, re.I)]


def cookie(url):
    for _ in range(300):
        try:
            with urllib.request.urlopen(url, timeout=5) as answer:
                return answer.headers["Set-Cookie"].split(";")[0]
        except OSError:
            time.sleep(0.1)
    raise SystemExit(f"site_load: {url} did not answer")


class _NoRedirect(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None


def signin(base, user, password):
    cookie(base + "/login")
    with urllib.request.urlopen(base + "/login", timeout=5) as answer:
        session = answer.headers["Set-Cookie"].split(";")[0]
        form = answer.read().decode()
    token = re.search(r'name="_token" value="([0-9a-f]+)"', form)
    if not token:
        raise SystemExit(f"site_load: the sign-in form of {base} carries no token")
    body = urllib.parse.urlencode({"_token": token.group(1), "user": user, "password": password,
                                   "next": "/"}).encode()
    request = urllib.request.Request(base + "/login", data=body, headers={"Cookie": session})
    # A sign-in answers with a redirect that sets the renewed session's cookie.
    try:
        answer = urllib.request.build_opener(_NoRedirect).open(request, timeout=5)
    except urllib.error.HTTPError as redirect:
        answer = redirect
    signed_in = answer.headers.get("Set-Cookie", "").split(";")[0]
    if answer.status not in (302, 303) or not signed_in:
        raise SystemExit(f"site_load: {user} could not sign in at {base} ({answer.status})")
    return signed_in


def main():
    command, *args = sys.argv[1:]
    if command == "rps":
        print(rps(args[0]))
    elif command == "latency":
        print(*latency(args[0]))
    elif command == "statements":
        print(statements(*args))
    elif command == "reads":
        print("\n".join(reads(*args)))
    elif command == "cookie":
        print(cookie(args[0]))
    elif command == "signin":
        print(signin(args[0], args[1], sys.stdin.readline().rstrip("\n")))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
