"""The Flask example, driven through its test client on the sample database: person 1's main
address is link 2002 to location 1001, a home address in Leeds."""
import html
import re
import sqlite3
import sys

import pytest

from conftest import SOURCE_DIR, database_path

sys.path.insert(0, str(SOURCE_DIR / "python" / "examples"))
import address_page  # noqa: E402  (found through the path above)

PAGE = "/people/1/address"


@pytest.fixture
def client(sample):
    return address_page.create_app(sample).test_client()


def posted_form(page):
    """What a browser posts back for the form on the page, as the page shows it."""
    text = page.get_data(as_text=True)
    fields = re.findall(r'<input [^>]*name="(\w+)" [^>]*value="([^"]*)"', text)
    fields += re.findall(r'<select [^>]*\bname="(\w+)"[^>]*>(?:(?!</select>).)*?'
                         r'<option value="(\w+)" selected>', text, re.S)
    fields += re.findall(r'<textarea [^>]*name="(\w+)">([^<]*)</textarea>', text)
    return {name: html.unescape(value) for name, value in fields if name != "PafButton"}


def current_links(sample, person=1):
    with sqlite3.connect(database_path(sample)) as db:
        return db.execute(
            "SELECT l.ind_loc_ref, c.town, c.postcode, l.main_location FROM individual_loc l "
            "JOIN location c ON c.location_ref = l.location_ref "
            "WHERE l.individual_ref = ? AND l.valid_to IS NULL", (person,)).fetchall()


# Person 13 has no address yet: the form offers a new main home address in the home country.
@pytest.mark.parametrize("person, shown", [
    (1, {"Add1": "14 Larkspur Close", "Town": "Leeds", "Cref": "1", "LocType": "40",
         "main_loc": "Y", "LocRef": "2002"}),
    (13, {"Add1": "", "Town": "", "Cref": "1", "LocType": "40", "main_loc": "Y", "LocRef": "0"}),
])
def test_the_page_shows_the_stored_address(client, person, shown):
    page = client.get(f"/people/{person}/address")
    assert page.status_code == 200
    fields = posted_form(page)
    assert {name: fields[name] for name in shown} == shown
    assert fields["AddValidate"] == (
        "Add1,Address line 1:|Town,Town/City:|Postcode,Postcode:|Cref,Country:|")


# Home addresses are replaced when changed: the old link ends and a new main one holds the
# posted address, which the page shows from then on.
@pytest.mark.parametrize("person, old_link", [(1, 2002), (13, None)])
def test_a_posted_address_is_saved(client, sample, person, old_link):
    page = f"/people/{person}/address"
    fields = posted_form(client.get(page))
    fields.update(Add1="3 Canal Wharf", Town="Skipton", Postcode="BD23 1LX")
    saved = client.post(page, data=fields)
    assert saved.status_code == 303
    [(link, town, postcode, main)] = current_links(sample, person)
    assert (town, postcode, main) == ("Skipton", "BD23 1LX", "Y") and link != old_link
    shown = posted_form(client.get(page))
    assert (shown["Add1"], shown["LocRef"]) == ("3 Canal Wharf", str(link))


def test_a_form_with_missing_fields_is_shown_again_with_what_was_posted(client, sample):
    fields = posted_form(client.get(PAGE))
    fields.update(Add1="3 Canal Wharf", Town="", Postcode="")
    page = client.post(PAGE, data=fields)
    assert page.status_code == 200
    assert ("<p class=\"error\">Town/City: is a mandatory field.</p>"
            "<p class=\"error\">Postcode: is a mandatory field.</p>") in page.get_data(as_text=True)
    assert posted_form(page)["Add1"] == "3 Canal Wharf"
    assert current_links(sample) == [(2002, "Leeds", "LS6 3QT", "Y")]


@pytest.mark.parametrize("change", [{"Cref": "not a number"}, {"LocType": ""}, {"Cref": "-1"},
                                    {"AddValidate": None}])
def test_a_post_the_form_cannot_make_is_refused(client, sample, change):
    fields = posted_form(client.get(PAGE))
    fields.update(Town="Skipton", **change)
    posted = {name: value for name, value in fields.items() if value is not None}
    page = client.post(PAGE, data=posted)
    assert page.status_code == 400
    assert current_links(sample) == [(2002, "Leeds", "LS6 3QT", "Y")]


def test_an_unknown_person_is_not_found(client):
    assert client.get("/people/999999/address").status_code == 404
