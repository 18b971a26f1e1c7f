#!/usr/bin/env python3
"""Reads the results of one run of the benchmark programs and of the site's load test, prints one
line per figure ("ratio NAME VALUE TARGET pass|fail"), and writes the same table, the machine it
ran on and a plot of the scaling figures to bench/RESULTS.md and bench/scaling.svg.

Each figure is the median, over the repetitions of its benchmark, of a ratio of two timings taken
side by side in the same iterations (bench/side_by_side.hpp). Only the standard library is used.
"""

import argparse
import datetime
import json
import os
import platform
import statistics
import sys
from pathlib import Path

# name, what is compared, "max" (at most) or "min" (at least), target
FIGURES = [
    ("lookup_vs_bare_sqlite", "LookupValue of a point query (pooled, cached) against a bare "
     "prepared sqlite3 step of the same statement on the same file", "max", 1.3),
    ("pool_gain_sqlite", "LookupValue with pooling off against pooling on", "min", 20),
    ("address_form_vs_floor", "BuildAddress with every row, the finder and a 250-country list "
     "against the same statements run bare with sqlite3 in one read transaction", "max", 1.3),
    ("user_form_vs_floor", "BuildUser with every part against the same statements run bare with "
     "sqlite3 in one read transaction", "max", 1.3),
    ("address_form_pg_vs_libpq", "the same BuildAddress on PostgreSQL through ODBC against its "
     "statements there run bare through libpq, each prepared once", "max", 1.3),
    ("user_form_pg_vs_libpq", "the same BuildUser on PostgreSQL through ODBC against its "
     "statements there run bare through libpq, each prepared once", "max", 1.3),
    ("late_bound_vs_typed", "BuildAddress called by name through invoke against the typed call, "
     "SQLite", "max", 1.1),
    ("htmlencode_linear", "HtmlEncode of 16 MB against 1 MB of mixed text", "max", 18),
    ("md5_vs_openssl", "cMD5.md5 of 1 MB of ASCII text against OpenSSL's MD5 of the same bytes",
     "max", 1.2),
    ("merge_vs_floor", "BuildEmailText for 1,000 recipients with five merge fields found against "
     "the merge's statements run bare with sqlite3, each on its own as the merge runs them", "max",
     1.3),
    ("report_linear", "LoadReport of 40 page instances against 20, ten parameters each", "max",
     2.2),
    ("dedupe_scale", "search at 100,000 members against 10,000", "max", 3),
    ("likely_duplicates_scale", "every likely duplicate pair of a database of 100,000 people "
     "against one of 10,000", "max", 15),
    ("likely_duplicates_find_scale", "LikelyDuplicates.Find of 20 prospective people in a "
     "database of 100,000 people against one of 10,000", "max", 12),
    ("likely_duplicates_recall", "planted duplicate pairs found, of all planted, among 100,000 "
     "people", "min", 0.95),
    ("likely_duplicates_precision", "pairs found that are records of one person, of all pairs "
     "found", "min", 0.95),
    ("lookup_vs_bare_odbc", "LookupValue on PostgreSQL through ODBC against a bare prepared ODBC "
     "execute", "max", 1.3),
    ("pool_gain_odbc", "pooling off against on, PostgreSQL through ODBC", "min", 5),
    ("site_scaling", "requests per second of the reference site's address-form page with 4 client "
     "connections against 1", "min", 2.5),
    ("site_memory_growth", "resident memory of orvane serve after 100,000 requests against after "
     "10,000", "max", 1.1),
    ("statements_person_page", "statements the PostgreSQL server receives for one request of the "
     "person page by a browser holding its session (transaction control not counted)", "max", 20),
    ("statements_address_page", "the same for the address form page", "max", 10),
    ("alternating_pages", "requests per second of the person and address pages in turn against "
     "each page alone (the mean of their times), PostgreSQL, 16 connections", "min", 0.9),
    ("site_p99_vs_median", "99th percentile of the address page's latency against its median, "
     "PostgreSQL, 16 connections on 4 threads", "max", 5),
    ("site_processes", "person page: requests per second per process of min(4, cores/2) "
     "processes of 4 threads behind HAProxy against one process behind it, PostgreSQL", "min",
     0.8),
    ("pgbouncer_vs_direct", "the same processes through PgBouncer (transaction mode) against "
     "direct", "min", 0.5),
]

# Figures that are counts, not ratios of timings.
COUNTS = {"statements_person_page", "statements_address_page"}

# What a reader needs to know to read a figure.
NOTES = {
    "address_form_vs_floor": "the floor replays the statements recorded from the same form (its "
    "captions read by area, its settings in one statement) and reads every value as text; what "
    "is left over is the library's own work of building the form (the markup, an area's labels "
    "and the settings kept in one buffer with a hash index, the country list in one buffer, one "
    "check per call that the file is still the database's)",
    "user_form_vs_floor": "the same floor for the personal details form, whose 7 statements "
    "give some 60 rows (the three type lists, each sorted by SQLite, cost both sides most of "
    "their time): what is left over is the library's own work, about 7 microseconds a call, "
    "spread thin: one check per call that the file is still the database's (a stat of its "
    "path, about 1.4 of them), reading an area of 40 labels and the settings into what the call "
    "keeps, some 40 label look-ups, the markup of 10 rows and the three lists, and the "
    "salutation's template",
    "address_form_pg_vs_libpq": "both sides run in autocommit, as the form runs on PostgreSQL",
    "merge_vs_floor": "both sides run each statement in its own autocommit, as the merge does, "
    "and read every value; the floor keeps one statement prepared for each distinct text it "
    "replays (the recipients' numbers are written into the texts, so some 7,000), where the "
    "library prepares each query's shape once and binds the numbers it compares; what is left "
    "over is the library's own work (the numbers taken out of each text, one check per "
    "recipient that the file is still the database's, values as Variants, the merged text)",
    "site_scaling": "SQLite; one orvane serve --threads 8; a wrk thread per connection, each "
    "request with the cookie the site gave the browser; three rounds of 1, 2, 4 and 8 connections "
    "in turn, 3 s each, the median of the rounds' ratios",
    "site_processes": "4 threads each, 16 wrk connections per process (wrk on 4 threads); "
    "HAProxy 2.6 with keep-alive to the processes (threads as many as cores); every request "
    "carries the cookie of one signed-in session, signed in through the balancer and stored in "
    "the database, so whichever process answers reads it; the setups asked in turn, three rounds "
    "of 5 s, the median of the rounds' ratios; what limits it is the machine's cores (one "
    "process with 16 connections keeps about 3.5 of them busy, so four need nearly all 15, and "
    "other work on the machine comes off the four: README's performance section)",
    "pgbouncer_vs_direct": "as many other processes, their connection strings naming "
    "TransactionPooler=1, through as many PgBouncer 1.18 processes in transaction mode sharing "
    "one loopback port (so_reuseport; a SCRAM sign-in), asked in turn with the direct ones; "
    "PgBouncer 1.18 in transaction mode lets no statement stay prepared across transactions "
    "(1.21 added that; Debian 12 has 1.18 alone), so the server parses and plans every "
    "statement, and each statement's round trip passes through the pooler on the way there and "
    "back, so that a page sent one statement per round trip cannot reach half the direct rate "
    "whoever sends it",
    "likely_duplicates_recall": "a fraction, not a ratio of timings: the planted set is made by "
    "bench/likely_duplicates_bench.cpp (typos, initials, capitals and accents, names swapped, a "
    "move with the same e-mail address, a missing date of birth; households and namesakes "
    "beside them)",
    "likely_duplicates_find_scale": "Find reads only the people who may share a blocking key "
    "with the prospect; the database finds them by scanning the postcodes, e-mail addresses and "
    "dates of birth in the server, without handing the rows over (the schema indexes neither of "
    "the last two, and a stored postcode may have anything before its district), so the time "
    "still grows with the number of people",
    "likely_duplicates_precision": "a fraction, as recall; two second records of one person "
    "count as one person",
}

# Figures judged only on a machine with at least this many cores.
CORES_NEEDED = {"site_scaling": 4}


def read_benchmarks(folder):
    """Per benchmark name, the list of its repetitions' counters."""
    runs = {}
    for path in sorted(Path(folder).glob("*.json")):
        if path.name == "site.json":
            continue
        try:
            data = json.loads(path.read_text())
        except (OSError, json.JSONDecodeError) as failure:
            print(f"report: {path} is unreadable: {failure}", file=sys.stderr)
            continue
        for run in data.get("benchmarks", []):
            if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
                continue
            runs.setdefault(run.get("run_name", run["name"]), []).append(run)
    return runs


def median_counter(repetitions, counter):
    values = [run[counter] for run in repetitions if counter in run]
    return statistics.median(values) if values else None


def machine():
    model = "unknown"
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    memory = "unknown"
    try:
        for line in Path("/proc/meminfo").read_text().splitlines():
            if line.startswith("MemTotal:"):
                memory = f"{int(line.split()[1]) / 1024 / 1024:.1f} GiB"
    except OSError:
        pass
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg())
    return {
        "processor": model,
        "cores": os.cpu_count() or 1,
        "memory": memory,
        "system": f"{platform.system()} {platform.release()} ({platform.machine()})",
        "load average at the end (1, 5, 15 min)": load,
    }


def verdict(kind, value, target):
    return "pass" if (value <= target if kind == "max" else value >= target) else "fail"


def svg_panel(x0, title, x_label, y_label, points):
    """One panel of the plot: points joined by a line, with labelled axes, 300 by 220."""
    width, height, left, bottom, top, right = 300, 220, 55, 40, 30, 15
    out = [f'<g transform="translate({x0},0)">',
           f'<text x="{width / 2}" y="18" text-anchor="middle" font-weight="bold">{title}</text>']
    plot_w, plot_h = width - left - right, height - top - bottom
    out.append(f'<rect x="{left}" y="{top}" width="{plot_w}" height="{plot_h}" fill="none" '
               'stroke="#888"/>')
    if points:
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        x_max = max(xs) * 1.1
        y_max = max(ys) * 1.15 or 1

        def sx(x):
            return left + plot_w * x / x_max

        def sy(y):
            return top + plot_h - plot_h * y / y_max

        path = " ".join(f"{sx(x):.1f},{sy(y):.1f}" for x, y in points)
        out.append(f'<polyline points="{path}" fill="none" stroke="#1f5fa8" stroke-width="2"/>')
        for x, y in points:
            out.append(f'<circle cx="{sx(x):.1f}" cy="{sy(y):.1f}" r="4" fill="#1f5fa8"/>')
            out.append(f'<text x="{sx(x):.1f}" y="{sy(y) - 8:.1f}" text-anchor="middle" '
                       f'font-size="10">{y:,.0f}</text>')
            out.append(f'<text x="{sx(x):.1f}" y="{top + plot_h + 14}" text-anchor="middle" '
                       f'font-size="10">{x:,.0f}</text>')
        for fraction in (0, 0.5, 1):
            value = y_max * fraction
            out.append(f'<text x="{left - 4}" y="{sy(value) + 3:.1f}" text-anchor="end" '
                       f'font-size="10">{value:,.0f}</text>')
    else:
        out.append(f'<text x="{left + plot_w / 2}" y="{top + plot_h / 2}" text-anchor="middle" '
                   'font-size="11">not measured</text>')
    out.append(f'<text x="{left + plot_w / 2}" y="{height - 6}" text-anchor="middle" '
               f'font-size="11">{x_label}</text>')
    out.append(f'<text transform="translate(12,{top + plot_h / 2}) rotate(-90)" '
               f'text-anchor="middle" font-size="11">{y_label}</text>')
    out.append("</g>")
    return out


def write_svg(path, panels):
    width = 300 * len(panels)
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="220" '
             f'viewBox="0 0 {width} 220" font-family="sans-serif" font-size="12">',
             f'<rect width="{width}" height="220" fill="white"/>']
    for index, panel in enumerate(panels):
        lines += svg_panel(300 * index, *panel)
    lines.append("</svg>")
    Path(path).write_text("\n".join(lines) + "\n")


def table_row(name, compared, value, kind, target, result):
    bound = "at most" if kind == "max" else "at least"
    return f"| {name} | {compared} | {value} | {bound} {target} | {result} |"


def update_in_place(markdown, rows, info):
    """Replaces the rows and notes of the figures measured in a run of a few of them, keeping
    the rest of the file (and its plot) as the last whole run wrote it."""
    path = Path(markdown)
    lines = path.read_text().splitlines() if path.exists() else ["| figure |", "|---|"]
    when = datetime.datetime.now().strftime("%Y-%m-%d %H:%M")
    load = ", ".join(f"{value:.1f}" for value in os.getloadavg())
    for row in rows:
        name = row[0]
        new_row = table_row(*row)
        found = [i for i, line in enumerate(lines) if line.startswith(f"| {name} |")]
        if found:
            lines[found[0]] = new_row
        else:
            last = max(i for i, line in enumerate(lines) if line.startswith("|"))
            lines.insert(last + 1, new_row)
        # The notes follow the table: the figure's own take the place of its old ones, else they
        # end the notes.
        table_end = max(i for i, line in enumerate(lines) if line.startswith("|"))
        old = [i for i, line in enumerate(lines)
               if i > table_end and line.startswith(f"- {name}: ")]
        if old:
            at = old[0]
            lines = [line for i, line in enumerate(lines) if i not in old]
        else:
            at = table_end + 1
            while at < len(lines) and not lines[at].startswith("- "):
                at += 1
            while at < len(lines) and lines[at].startswith("- "):
                at += 1
        notes = [f"- {name}: {NOTES[name]}."] if name in NOTES else []
        notes.append(f"- {name}: measured on its own (scripts/bench --only) on {when}, "
                     f"{info['cores']} cores, load average (1, 5, 15 min) {load} at the end.")
        lines[at:at] = notes
    path.write_text("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results", required=True, help="folder of the programs' JSON output")
    parser.add_argument("--markdown", required=True)
    parser.add_argument("--svg", required=True)
    parser.add_argument("--site-note", default="", help="why the site figures were not measured")
    parser.add_argument("--pg-note", default="",
                        help="why the site figures on PostgreSQL were not measured")
    parser.add_argument("--only", default="",
                        help="the figures measured (comma-separated): only their lines are "
                        "printed and only their rows and notes of the markdown replaced")
    args = parser.parse_args()
    only = [name for name in args.only.split(",") if name]

    runs = read_benchmarks(args.results)
    site_path = Path(args.results) / "site.json"
    site = json.loads(site_path.read_text()) if site_path.exists() else {}
    site_pg = {}
    for part in ("site_pg.json", "site_scale.json"):
        pg_path = Path(args.results) / part
        if pg_path.exists():
            measured = json.loads(pg_path.read_text())
            rps = {**site_pg.get("pg_requests_per_second", {}),
                   **measured.get("pg_requests_per_second", {})}
            site_pg.update(measured)
            site_pg["pg_requests_per_second"] = rps
    bare = site_pg.get("bare_libpq")
    if bare:
        NOTES["pgbouncer_vs_direct"] += (
            "; the floor of any such client, the person page's reads sent bare through libpq "
            f"(pgbench, as many clients as the processes have threads): not prepared "
            f"{bare['unprepared_vs_prepared']:.2f} of prepared, and not prepared through the "
            f"same PgBouncer processes {bare['pooled_vs_prepared']:.2f} of prepared")
    pg_figures = {"statements_person_page", "statements_address_page", "alternating_pages",
                  "site_p99_vs_median", "site_processes", "pgbouncer_vs_direct"}
    info = machine()

    rows = []
    any_failed = False
    for name, compared, kind, target in FIGURES:
        if only and name not in only:
            continue
        value = None
        if name in site_pg:
            value = site_pg[name]
        elif name in site:
            value = site[name]
        elif name in runs:
            value = median_counter(runs[name], "ratio")
        if value is None:
            # A figure that cannot run fails the run: an unmeasured figure proves nothing.
            note = "not measured in this run"
            if name in pg_figures and args.pg_note:
                note = args.pg_note
            elif name.startswith("site_") and args.site_note:
                note = args.site_note
            print(f"ratio {name} - {target} fail")
            rows.append((name, compared, "-", kind, target, "fail: " + note))
            any_failed = True
            continue
        result = verdict(kind, value, target)
        if name in CORES_NEEDED and info["cores"] < CORES_NEEDED[name]:
            result = "reported"
        any_failed = any_failed or result == "fail"
        shown = str(int(value)) if name in COUNTS else f"{value:.3g}"
        print(f"ratio {name} {shown} {target} {result}")
        rows.append((name, compared, shown, kind, target, result))

    if only:
        update_in_place(args.markdown, rows, info)
        return 1 if any_failed else 0

    def times(name):
        repetitions = runs.get(name, [])
        first = median_counter(repetitions, "first_us")
        second = median_counter(repetitions, "second_us")
        return first, second

    dedupe_large, dedupe_small = times("dedupe_scale")
    report_forty, report_twenty = times("report_linear")
    panels = [
        ("dedupe_scale", "members", "microseconds per search",
         [(10000, dedupe_small), (100000, dedupe_large)] if dedupe_small else []),
        ("report_linear", "page instances", "microseconds per load",
         [(20, report_twenty), (40, report_forty)] if report_twenty else []),
        ("site_scaling", "client connections", "requests per second",
         [(c, r) for c, r in site.get("requests_per_second", [])]),
    ]
    pg_rps = site_pg.get("pg_requests_per_second", {})
    if "one" in pg_rps and "many" in pg_rps:
        panels.append(("site_processes (PostgreSQL)", "processes of 4 threads",
                       "requests per second",
                       [(1, pg_rps["one"]), (site_pg["processes"], pg_rps["many"])]))
    write_svg(args.svg, panels)

    with open(args.markdown, "w") as out:
        out.write("# Benchmark results\n\n")
        out.write("Written by `scripts/bench`. Each figure is the median over ten repetitions of a "
                  "ratio of two timings taken side by side in the same run (never an absolute "
                  "time), the site's figures one load run each, and the statement counts what "
                  "the server logged; \"at most\" and \"at least\" give the target. A figure "
                  "that could not be measured fails.\n\n")
        load = os.getloadavg()[0]
        if load > info["cores"] / 4:
            out.write(f"The load average at the end of the run was {load:.1f} on "
                      f"{info['cores']} cores (the site figures' own load counts in it, and any "
                      "other work on the machine), so absolute times are noisy; the ratios, "
                      "measured side by side, are what count.\n\n")
        out.write(f"Run on {datetime.datetime.now().strftime('%Y-%m-%d %H:%M')}:\n\n")
        for key, value in info.items():
            out.write(f"- {key}: {value}\n")
        out.write("\n| figure | what is compared | value | target | result |\n")
        out.write("|---|---|---|---|---|\n")
        for row in rows:
            out.write(table_row(*row) + "\n")
        out.write("\n")
        for name, note in NOTES.items():
            out.write(f"- {name}: {note}.\n")
        extra = sorted(set(runs) - {f[0] for f in FIGURES})
        if extra:
            out.write("\nAlso measured (no target):\n\n")
            for name in extra:
                out.write(f"- {name}: {median_counter(runs[name], 'ratio'):.3g}\n")
        out.write(f"\n![time against size and requests against connections]"
                  f"({Path(args.svg).name})\n")
    return 1 if any_failed else 0


if __name__ == "__main__":
    sys.exit(main())
