"""A person's address page: the library builds the form and saves what is posted back.

    build/orvane init-db --db sqlite:demo.db --sample
    ORVANE_DB=sqlite:demo.db PYTHONPATH=build /usr/bin/python3 python/examples/address_page.py

then open http://127.0.0.1:5000/people/1/address.
"""
import contextlib
import os
import pathlib
import sqlite3

import flask
import orvane

SHOWN = 4 | 8 | 16 | 32 | 64 | 128 | 512 | 1024 | 2048  # every row but the free-text country
REQUIRED = 64 | 512 | 1024  # town, postcode and country
ADDRESS = ["DisplayName", "Differentiator", "Add1", "Add2", "Add3", "Town", "County", "Postcode"]
FIELDS = ADDRESS + ["Cref", "LocType", "main_loc", "Comm"]
STORED = """SELECT l.ind_loc_ref, c.display_name, l.differentiator, c.address1, c.address2,
  c.address3, c.town, c.county, c.postcode, c.country_ref, l.type, l.main_location, l.comments
  FROM individual_loc l JOIN location c ON c.location_ref = l.location_ref
  WHERE l.individual_ref = ? AND l.valid_to IS NULL ORDER BY l.main_location = 'Y' DESC"""
NEW_ADDRESS = [0] + [""] * 9 + ["40", "Y", ""]  # no link yet: a main home address
PAGE = """<!doctype html><title>{{ name }}</title><h1>{{ name }}</h1>
{% for message in messages %}<p class="error">{{ message }}</p>{% endfor %}
<form method="post"><table>{{ rows | safe }}</table><input type="submit" value="Save"></form>"""


def create_app(connection_string):
    app = flask.Flask(__name__)
    # The page reads its own records, read-only so that a wrong path creates no empty file.
    database = pathlib.Path(connection_string.removeprefix("sqlite:")).resolve().as_uri()

    def stored_address(ref):
        with contextlib.closing(sqlite3.connect(database + "?mode=ro", uri=True)) as db:
            name = db.execute("SELECT label_name FROM individual WHERE individual_ref = ?",
                              (ref,)).fetchone() or flask.abort(404)
            row = db.execute(STORED, (ref,)).fetchone() or NEW_ADDRESS
        return name[0], row[0], dict(zip(FIELDS, ("" if v is None else str(v) for v in row[1:])))

    @app.route("/people/<int:ref>/address", methods=["GET", "POST"])
    def address(ref):
        # Objects and the connection string belong to the request's thread.
        a = orvane.create("Orvane.address")
        a.Connection(connection_string)
        a.TextID(1)
        name, link, v = stored_address(ref)
        messages = []
        if flask.request.method == "POST":
            v = {field: flask.request.form.get(field, "") for field in FIELDS}
            if not (v["Cref"].isdigit() and v["LocType"].isdigit()):
                flask.abort(400)  # no post of this page's form
            try:
                saved = a.AmmendLocation("INDIVIDUAL", ref, link, *(v[f] for f in ADDRESS), "",
                                         v["Cref"], v["main_loc"] or "N", v["LocType"],
                                         flask.request.form["AddValidate"], sfComments=v["Comm"])
                if saved != -1:
                    return flask.redirect(flask.request.path, 303)
                messages = a.LastError.strip("|").split("|")
            except orvane.Error as error:
                messages = [str(error)]
        rows = a.BuildAddress(SHOWN, REQUIRED, *(v[f] for f in ADDRESS), orvane.MISSING, v["Cref"],
                              v["LocType"], "40,41,42,43", v["main_loc"], True, "INDIVIDUAL", ref,
                              link, sfComments=v["Comm"])
        return flask.render_template_string(PAGE, name=name, messages=messages, rows=rows)

    return app


if __name__ == "__main__":
    create_app(os.environ.get("ORVANE_DB", "sqlite:demo.db")).run(threaded=True)
