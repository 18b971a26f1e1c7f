"""A developer finds classes and members from Python itself: dir(), help() and __doc__ give the
catalogue's members with their kinds, parameters and contract comments, and a wrong name is
named in the error."""
import pydoc

import pytest

import orvane


def test_dir_lists_the_members_of_the_objects_class():
    names = dir(orvane.create("Orvane.Report"))
    assert {"LoadReport", "PageInstanceItem", "NewEnum", "ReportName"} <= set(names)
    assert "SysDebug" in dir(orvane.create("Orvane.address"))  # a frame member
    assert "SysDebug" not in names


def test_help_and_doc_give_kind_parameters_and_contract():
    report = orvane.create("Orvane.Report")
    assert report.LoadReport.__doc__.startswith(
        "Orvane.Report.LoadReport(theReportRef, theUserContext, theConnectionString): method; "
        "theReportRef (Integer, required, by reference), theUserContext (String, optional, by "
        "reference), theConnectionString (String, optional, by reference). Clears the report,")
    shown = pydoc.render_doc(report)
    assert "Orvane.Report" in shown
    assert "- PageInstanceItem(vIndex): method; vIndex (Variant, required, by reference)." in shown
    assert "Default member: `PageInstanceItem`" in shown
    assert "by reference" in pydoc.render_doc(report.PageInstanceItem)


def test_an_unknown_member_or_class_is_named_while_the_description_stays():
    with pytest.raises(orvane.MemberError) as missing:
        orvane.create("Orvane.Report").Frobnicate
    assert str(missing.value) == ("438: Object doesn't support this property or method: "
                                  "Orvane.Report has no member 'Frobnicate'")
    assert missing.value.description == "Object doesn't support this property or method"
    with pytest.raises(orvane.Error) as unknown:
        orvane.create("Orvane.NoSuchClass")
    assert str(unknown.value) == "-2147221005: Invalid class string: Orvane.NoSuchClass"
    assert unknown.value.description == "Invalid class string"
    # Errors a script raises itself read as before.
    assert str(orvane.Error(5, "Invalid procedure call or argument")) == (
        "5: Invalid procedure call or argument")
