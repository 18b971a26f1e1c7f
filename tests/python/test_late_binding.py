"""Late-bound calls from Python: arguments by value and by reference, omitted arguments, the
conversions of each kind of value, and failures with the library's numbers."""
import datetime
import pickle
import sqlite3

import orvane
import pytest

from conftest import database_path

MISSING = orvane.MISSING


@pytest.fixture
def a():
    return orvane.create("Orvane.address")


def test_a_ref_takes_what_the_member_wrote_back(a):
    forenames = orvane.Ref("Margaret Ann")
    assert a.GetFirstWord(forenames) == "Margaret"
    assert forenames.value == "Margaret"
    # A plain value passes by value: the member's write-back goes nowhere.
    assert a.GetFirstWord("Margaret Ann") == "Margaret"


def test_members_and_parameters_are_found_in_any_letter_case(a):
    assert a.getfirstword(SWORD="Declan O'Neil") == "Declan"
    a.lasterror = "kept"
    assert a.LASTERROR == "kept"


@pytest.mark.parametrize("given, selected", [
    ("", "1"),    # no country: the one coded UK, in the caller's variable too
    ("3", "3"),
])
def test_the_country_of_the_address_form_is_written_back(a, sample, given, selected):
    country = orvane.Ref(given)
    rows = a.BuildAddress(1024, 0, sfCountryRef=country, connectionString=sample)
    assert country.value == selected
    assert f'<option value="{selected}" selected>' in rows


def test_a_new_address_writes_its_link_key_back(a, sample):
    link = orvane.Ref(0)
    main = orvane.Ref("N")
    result = a.AmmendLocation("INDIVIDUAL", 1, link, "", "Work", "1 Quay Street", "", "", "Leeds",
                              "", "LS1 4AP", "", 1, main, 41, connectionString=sample)
    assert result == link.value > 0
    with sqlite3.connect(database_path(sample)) as db:
        stored = db.execute("SELECT individual_ref, type FROM individual_loc WHERE ind_loc_ref = ?",
                            (link.value,)).fetchone()
    assert stored == (1, 41)
    # The person has a main address already; the insert leaves the flag's SQL form behind.
    assert main.value == "Null"


MAIN_TICKED = '<img src="../custom/tickbox_on.gif" border=0>'
MAIN_UNTICKED = '<input type="checkbox" class="AnswerCheckBox" id="main_loc"'
MAIN_HIDDEN = '<input type="hidden" id="main_loc" name="main_loc" value="">'


# sfMain and sfShowMain are two of the arguments whose omission means something of its own: an
# omitted main flag is "Y", an omitted show flag is true; passed empty or false, they are not.
@pytest.mark.parametrize("arguments, named, shown", [
    ((), {}, MAIN_TICKED),
    ((MISSING,) * 13, {}, MAIN_TICKED),
    ((MISSING,) * 12 + ("",), {}, MAIN_UNTICKED),
    ((), {"sfMain": ""}, MAIN_UNTICKED),
    ((), {"sfMain": MISSING, "sfShowMain": MISSING}, MAIN_TICKED),
    ((MISSING,) * 12 + ("", False), {}, MAIN_HIDDEN),
])
def test_an_omitted_argument_differs_from_an_empty_one(a, sample, arguments, named, shown):
    rows = a.BuildAddress(0, 0, *arguments, connectionString=sample, **named)
    assert shown in rows
    for other in {MAIN_TICKED, MAIN_UNTICKED, MAIN_HIDDEN} - {shown}:
        assert other not in rows


EPOCH = datetime.datetime(1899, 12, 30)
NOON_UTC = datetime.datetime(2026, 6, 1, 12, 0, tzinfo=datetime.timezone.utc)


# GetFirstWord takes a value of any kind, answers with its text and writes it back unchanged
# when the text has no space, so each kind is seen going in and coming out.
@pytest.mark.parametrize("value, text, written_back", [
    (5, "5", 5),
    (-2147483648, "-2147483648", -2147483648),
    (2.5, "2.5", 2.5),
    (True, "True", True),
    ("", "", ""),
    (None, "", ""),
    (datetime.date(2026, 12, 22), "22/12/2026", datetime.datetime(2026, 12, 22)),
    (datetime.datetime(2026, 12, 22, 10, 0, 5), "22/12/2026", "22/12/2026"),
    (datetime.time(10, 30), "10:30:00", EPOCH.replace(hour=10, minute=30)),
    (NOON_UTC, NOON_UTC.astimezone().strftime("%d/%m/%Y"),
     NOON_UTC.astimezone().strftime("%d/%m/%Y")),
    ("Zoë Hartley-Brown", "Zoë", "Zoë"),
])
def test_values_of_each_kind_cross_both_ways(a, value, text, written_back):
    ref = orvane.Ref(value)
    assert a.GetFirstWord(ref) == text
    assert ref.value == written_back
    assert type(ref.value) is type(written_back)


def test_objects_cross_both_ways(a):
    page = orvane.create("orvane.REPORTPAGEINSTANCE")
    parameters = page.ParameterSet  # an object from a property: the page's one set
    assert isinstance(parameters, orvane.Object)
    assert repr(parameters) == "<orvane.Object Orvane.ReportParameterSet>"
    assert parameters == page.ParameterSet and parameters != page
    assert len({parameters, page.ParameterSet}) == 1
    assert parameters.NewEnum.Count == 0
    page.AddTempParameter("Region", "North")
    item = page.PageInstanceTempParameterItem("region")  # an object from a method
    assert (item.ParameterKey, item.ParameterValue) == ("Region", "North")
    # An object arrives as an object: where text is wanted, that is a type mismatch.
    with pytest.raises(orvane.Error) as failure:
        a.GetFirstWord(parameters)
    assert failure.value.number == 13


def errors_of(call):
    with pytest.raises(orvane.Error) as failure:
        call()
    return failure.value


@pytest.mark.parametrize("call, number", [
    (lambda a: orvane.create("Orvane.NoSuchClass"), -2147221005),
    (lambda a: a.NoSuchMember, 438),
    (lambda a: setattr(a, "NoSuchProperty", 1), 438),
    (lambda a: setattr(a, "GetFirstWord", "a method"), 438),
    (lambda a: setattr(orvane.create("Orvane.ReportPageInstance"), "ReportPageInstanceRef", 5),
     450),
    (lambda a: a.GetFirstWord(), 449),
    (lambda a: a.GetFirstWord(MISSING), 449),
    (lambda a: a.BuildAddress(0, MISSING), 449),
    (lambda a: a.GetFirstWord("one", "too many"), 450),
    (lambda a: a.GetFirstWord(sNothing="x"), 448),       # no parameter of that name
    (lambda a: a.GetFirstWord("x", sword="y"), 5),        # sWord by position and by name
    (lambda a: a.BuildAddress(40000, 0), 6),             # a 16-bit parameter
    (lambda a: a.BuildAddress(-32769, 0), 6),
    (lambda a: a.GetFirstWord(2 ** 31), 6),              # an int is a Long at most
    (lambda a: a.GetFirstWord(-2 ** 70), 6),
    (lambda a: a.InsertIndividualAddress(1, EditLink=256), 6),  # an 8-bit parameter
    (lambda a: a.BuildAddress("all", 0), 13),
    (lambda a: a.GetInitials(None), 94),
    (lambda a: a.BuildAddress(1024, 0, connectionString="sqlite:/no/such/folder/x.db"),
     -2147467259),
])
def test_failures_carry_the_library_numbers(a, call, number):
    error = errors_of(lambda: call(a))
    assert error.number == number
    assert error.description
    assert error.source
    assert str(error).startswith(f"{number}: {error.description}")


def test_an_unknown_member_is_also_an_attribute_error(a):
    error = errors_of(lambda: a.Nothing)
    assert isinstance(error, AttributeError) and isinstance(error, orvane.MemberError)
    assert error.name == "Nothing"
    assert not hasattr(a, "Nothing") and hasattr(a, "LastError")
    assert getattr(a, "Nothing", "default") == "default"


def test_an_error_can_be_raised_and_pickled_by_a_page():
    raised = orvane.Error(5, "Invalid procedure call or argument", "page")
    error = pickle.loads(pickle.dumps(raised))
    assert (error.number, error.description, error.source) == (
        5, "Invalid procedure call or argument", "page")
    assert orvane.Error(5, "x").source == "Orvane"


@pytest.mark.parametrize("call, message", [
    (lambda a: a.GetFirstWord([1]), "type list"),
    (lambda a: a.GetFirstWord(orvane.Ref(orvane.Ref("x"))), "whole argument"),
    (lambda a: setattr(a, "LastError", MISSING), "whole argument"),
])
def test_what_python_cannot_pass_is_a_type_error(a, call, message):
    with pytest.raises(TypeError, match=message):
        call(a)


def test_a_report_is_indexed_and_walked_through_its_default_member_and_enumerator(sample):
    report = orvane.create("Orvane.Report")
    report.LoadReport(1, "membership", sample)
    pages = [report.PageInstanceItem(i) for i in range(1, report.PageInstanceCount + 1)]
    assert len(pages) == 2
    assert report(2) == pages[1]
    assert report(vIndex=1) == pages[0]
    assert list(report) == pages

    parameters = pages[1].ParameterSet
    assert parameters.ParameterCount > 0
    assert parameters(1) == parameters.item(1)
    # Its NewEnum is an ordinary property: the set is walked with ParameterCount and item.
    with pytest.raises(TypeError, match="Orvane.ReportParameterSet objects are not iterable"):
        iter(parameters)
    with pytest.raises(TypeError, match="Orvane.Helper objects are not callable"):
        orvane.create("Orvane.Helper")(1)


def test_a_request_scope_keeps_the_lists_it_read_until_it_ends(a, sample):
    def country_list():
        return a.BuildAddress(1024, 0, sfCountryRef=orvane.Ref("1"), connectionString=sample)

    def rename_countries(name):
        with sqlite3.connect(database_path(sample)) as db:
            db.execute("UPDATE lookup SET lookup_full_desc = ? WHERE lookup_type_ref = 1", (name,))

    with orvane.RequestScope():
        assert "United Kingdom" in country_list()
        rename_countries("Renamed land")
        assert "United Kingdom" in country_list()
    assert "Renamed land" in country_list()
    # Without a scope every call reads afresh.
    rename_countries("Renamed again")
    assert "Renamed again" in country_list()
