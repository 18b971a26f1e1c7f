/*
 * Drives the pages for people and organisations over HTTP as a visitor would, then looks into the
 * database to see what was written. The tests share a rhythm: fetch a page, post a form, check the
 * status, and compare rows with what was there before. A status of 303 goes with a completed
 * write, 200 with a page that asks for confirmation first, 422 with a refused form, and 404 with a
 * number that has ended or does not belong to the owner in the path. The tests for new people
 * alter one base form, which is complete enough to be accepted once confirmed.
 */
#include <gtest/gtest.h>

#include <string>

#include "served_site.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

class PeoplePages : public orvane::test::SiteTest {
 protected:
  // The quick capture of a person with an address, with the given fields changed.
  httplib::Params newPerson(std::initializer_list<std::pair<std::string, std::string>> changes) {
    // These defaults resemble the sample's person 1 in title, surname and postcode, so posting
    // them unchanged brings up the duplicates page. A test that wants the person written must send
    // `confirmed` or change the name.
    httplib::Params form{
        {"form", "quick"},
        {"Title", "Mrs"},
        {"Forename", "Margaret"},
        {"Surname", "Whitfield"},
        {"Add1", "16 Larkspur Close"},
        {"Town", "Leeds"},
        {"Postcode", "LS6 3QT"},
        {"Cref", "1"},
        {"LocType", "40"},
        {"main_loc", "Y"},
        {"AddValidate", "Add1,Address line 1:|Town,Town/City:|Postcode,Postcode:|"}};
    for (const auto& [name, value] : changes) {
      // Params is a multimap, so the default has to go before the new value is added, or both
      // would be posted. An empty value therefore removes the field: {"Surname", ""} posts no
      // Surname at all.
      form.erase(name);
      if (!value.empty()) form.emplace(name, value);
    }
    return form;
  }
};

TEST_P(PeoplePages, APersonWhoDuplicatesAMemberShowsTheMatchBeforeAnythingIsWritten) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/people/new"));
  // Counted before the first post, so that the held answer can be shown to add nothing and the
  // confirmed one to add exactly one row.
  const long people = count("individual");
  const httplib::Result held = visitor.post("/people/new", newPerson({}));
  ASSERT_TRUE(held);
  EXPECT_EQ(held->status, 200);
  EXPECT_NE(held->body.find("Possible duplicates"), std::string::npos) << held->body;
  EXPECT_NE(held->body.find("<a href=\"/people/1\">Mrs M A Whitfield</a>"), std::string::npos);
  // The form comes back filled in, ready to be sent again.
  EXPECT_NE(held->body.find("value=\"16 Larkspur Close\""), std::string::npos);
  EXPECT_EQ(count("individual"), people);

  // Holding the form keeps nothing on the way: the whole form is posted again, this time with
  // `confirmed` set, and only then is the person written.
  const httplib::Result created = visitor.post("/people/new", newPerson({{"confirmed", "1"}}));
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  EXPECT_EQ(count("individual"), people + 1);
  // The new person is taken to be the one with the highest key, which relies on keys being handed
  // out upward and on no other insert in between. The Location header must then name the same key.
  const std::string key = scalar("SELECT MAX(individual_ref) FROM individual").toString();
  EXPECT_EQ(created->get_header_value("Location"), "/people/" + key);
  // One post has to fill several tables: besides the person, a member row and a link to the main
  // address are expected.
  EXPECT_EQ(count("member", "individual_ref = " + key), 1);
  EXPECT_EQ(count("individual_loc", "individual_ref = " + key + " AND main_location = 'Y'"), 1);
  // No gender was posted, so the F is not something the visitor typed; the title sent was Mrs.
  EXPECT_EQ(scalar("SELECT gender FROM individual WHERE individual_ref = " + key),
            orvane::Variant("F"));
}

TEST_P(PeoplePages, ANewPersonKeepsTheirNumbersAndEmail) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/people/new?form=details"));
  // With another name this post goes straight to the redirect without `confirmed`, although the
  // address is still the default one.
  const httplib::Result created =
      visitor.post("/people/new", newPerson({{"form", "details"},
                                             {"Title", "Mr"},
                                             {"Forename", "Seán"},
                                             {"Surname", "Ó Briain"},
                                             {"DOB", "03-02-1990"},
                                             {"Telephone", "496 0999"},
                                             {"TelephoneStd", "0113"},
                                             {"TelephoneType", "20"},
                                             {"Email", "sean@example.ie"},
                                             {"EmailType", "30"}}));
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  const std::string key = scalar("SELECT MAX(individual_ref) FROM individual").toString();
  // The accented letters have to survive the form, the write and the read back on each backend.
  EXPECT_EQ(scalar("SELECT surname FROM individual WHERE individual_ref = " + key),
            orvane::Variant("Ó Briain"));
  // No main flag was posted, so `main_number = 'Y'` shows that the only number of a new person
  // becomes the main one.
  EXPECT_EQ(count("telephone", "individual_ref = " + key +
                                   " AND number = '496 0999' AND "
                                   "std_code = '0113' AND main_number = 'Y'"),
            1);
  EXPECT_EQ(count("email", "individual_ref = " + key + " AND email_address = 'sean@example.ie'"),
            1);
  // The person's page must show the date in the day-month-year form in which it was typed, and the
  // address in an editable box.
  const std::string page = bodyOf(visitor.get("/people/" + key));
  EXPECT_NE(page.find("value=\"sean@example.ie\""), std::string::npos) << page;
  EXPECT_NE(page.find("03-02-1990"), std::string::npos);
}

// The organisation's number and e-mail are stored against the organisation, not a person.
TEST_P(PeoplePages, ANewOrganisationKeepsItsNumberAndEmail) {
  Visitor visitor(port());
  // The form offers the work number and the work address first, not a person's home ones.
  const std::string form = bodyOf(visitor.get("/organisations/new"));
  EXPECT_NE(form.find("<option value=\"21\" selected>Work</option>"), std::string::npos) << form;
  EXPECT_NE(form.find("<option value=\"31\" selected>Work e-mail</option>"), std::string::npos);
  // Types 20 and 30 are deliberately not the preselected 21 and 31: the stored rows then show that
  // the posted choice wins over the form's default.
  const httplib::Result created =
      visitor.post("/organisations/new", {{"CompanyName", "Larkspur Surveyors Ltd"},
                                          {"Telephone", "496 0777"},
                                          {"TelephoneStd", "0113"},
                                          {"TelephoneExt", "12"},
                                          {"TelephoneType", "20"},
                                          {"Email", "office@larkspur.example"},
                                          {"EmailType", "30"}});
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  const std::string key = scalar("SELECT MAX(organisation_ref) FROM organisation").toString();
  EXPECT_EQ(created->get_header_value("Location"), "/organisations/" + key);
  EXPECT_EQ(count("telephone", "organisation_ref = " + key +
                                   " AND individual_ref IS NULL AND number = '496 0777' AND "
                                   "std_code = '0113' AND extension = '12' AND type = 20 AND "
                                   "main_number = 'Y'"),
            1);
  EXPECT_EQ(count("email", "organisation_ref = " + key +
                               " AND individual_ref IS NULL AND email_address = "
                               "'office@larkspur.example' AND type = 30"),
            1);
}

TEST_P(PeoplePages, MissingOrWrongDetailsAreNamedAndNothingIsWritten) {
  // Each row changes the base form so that a single detail is at fault. 31-02-1990 is well formed,
  // but February has no 31st, so a check of the pattern alone would let it through. Messages that
  // quote the typed text contain &quot; because the page escapes it.
  const struct {
    const char* what;
    httplib::Params form;
    const char* field;  // the box the message stands beside, or the address card
    const char* message;
  } cases[] = {
      {"no surname", newPerson({{"Surname", ""}}), "Surname", "The surname is a mandatory field."},
      {"no title in the quick capture", newPerson({{"Title", ""}}), "Title",
       "The title is a mandatory field."},
      {"no forenames in the quick capture", newPerson({{"Forename", ""}}), "Forename",
       "The forenames are a mandatory field."},
      {"no town", newPerson({{"Town", ""}}), "new-address", "Town/City: is a mandatory field."},
      {"no e-mail address", newPerson({{"form", "details"}, {"Email", "not an address"}}), "Email",
       "not an address is not an e-mail address."},
      {"a date of birth that does not exist",
       newPerson({{"form", "details"}, {"DOB", "31-02-1990"}}), "DOB",
       "The date of birth 31-02-1990 is no date"},
      {"a telephone number of letters", newPerson({{"form", "details"}, {"Telephone", "abc"}}),
       "Telephone", "The telephone number &quot;abc&quot; is not digits"},
      {"a fax extension of letters",
       newPerson({{"form", "details"}, {"Fax", "496 0100"}, {"FaxExt", "x2"}}), "FaxExt",
       "The fax extension &quot;x2&quot; is not digits"},
  };
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/people/new"));
  // Taken once before the loop and compared once after it, so a row written by any one of the
  // refused posts would show up.
  const long people = count("individual");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const httplib::Result refused = visitor.post("/people/new", c.form);
    ASSERT_TRUE(refused);
    // The no-town form otherwise describes the person whom the duplicate search holds with status
    // 200, so a 422 there shows that the field checks come before the duplicates page.
    EXPECT_EQ(refused->status, 422);
    const std::string& page = refused->body;
    // In the summary, leading to its box (or to the address), and beside it.
    EXPECT_NE(page.find("<a href=\"#" + std::string(c.field) + "\">" + c.message),
              std::string::npos)
        << page;
    // A box has its message in a paragraph of its own, with an id such as error-DOB, while the
    // address card lists its messages as items. The paragraph's closing tag is left out of the
    // search because some expected messages are only the beginning of the text.
    const std::string beside =
        std::string(c.field) == "new-address"
            ? "<li>" + std::string(c.message) + "</li>"
            : "<p class=\"field-error\" id=\"error-" + std::string(c.field) + "\">" + c.message;
    EXPECT_NE(page.find(beside), std::string::npos) << beside;
    // What was typed comes back in its boxes.
    EXPECT_NE(page.find("value=\"16 Larkspur Close\""), std::string::npos);
    // newPerson removed the field in the no-surname case, so there is no typed surname to come
    // back.
    if (c.form.find("Surname") != c.form.end()) {
      EXPECT_NE(page.find("value=\"Whitfield\""), std::string::npos);
    }
  }
  EXPECT_EQ(count("individual"), people);
}

// The library stars every row of the quick capture, so it offers only the name, which it needs;
// whatever else a post carries is not stored.
TEST_P(PeoplePages, TheQuickCaptureAsksForTheNameAloneAndStoresNothingElse) {
  Visitor visitor(port());
  const std::string form = bodyOf(visitor.get("/people/new"));
  // The box ids are searched with their quotes, so a longer id that merely begins with the same
  // word does not count as a match.
  for (const char* asked : {"id=\"Title\"", "id=\"Forename\"", "id=\"Surname\""}) {
    EXPECT_NE(form.find(asked), std::string::npos) << asked;
  }
  for (const char* left : {"id=\"DOB\"", "id=\"Email\"", "id=\"Telephone\"", "id=\"NINumber\"",
                           "id=\"salutation\"", "id=\"Honours\"", "name=\"Gender\""}) {
    EXPECT_EQ(form.find(left), std::string::npos) << left;
  }
  // `confirmed` is needed to get past the duplicates page. Without it no person would be created,
  // and the checks below would say nothing about whether the extra fields are dropped.
  const httplib::Result created =
      visitor.post("/people/new", newPerson({{"confirmed", "1"},
                                             {"Email", "margaret@example.org"},
                                             {"Telephone", "496 0101"},
                                             {"Honours", "OBE"}}));
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  const std::string key = scalar("SELECT MAX(individual_ref) FROM individual").toString();
  EXPECT_EQ(count("email", "individual_ref = " + key), 0);
  EXPECT_EQ(count("telephone", "individual_ref = " + key), 0);
  // Both NULL and an empty text count as not stored, so the check does not depend on which of the
  // two the write leaves behind.
  EXPECT_EQ(
      count("individual", "individual_ref = " + key + " AND (honours IS NULL OR honours = '')"), 1);
}

TEST_P(PeoplePages, ANumberIsChangedEndedAndAdded) {
  Visitor visitor(port());
  const std::string page = bodyOf(visitor.get("/people/1"));
  // MIN gives one definite row without fixing its key in the test. It has to be a current number,
  // because the page offers a box only for those, as the check after ending it shows.
  const std::string number =
      scalar("SELECT MIN(telephone_ref) FROM telephone WHERE individual_ref = 1").toString();
  EXPECT_NE(page.find("name=\"Telephone" + number + "\""), std::string::npos) << page;

  const std::string path = "/people/1/telephones/" + number;
  // The boxes for the number and its dialling code carry the telephone key in their names, so key
  // 7 would give Telephone7 and TelephoneStd7. The type is posted as plain TelType.
  const httplib::Result saved = visitor.post(
      path,
      {{"Telephone" + number, "496 0143"}, {"TelephoneStd" + number, "0113"}, {"TelType", "20"}});
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 303) << saved->body;
  EXPECT_EQ(scalar("SELECT number FROM telephone WHERE telephone_ref = " + number),
            orvane::Variant("496 0143"));
  // Ending takes two posts. The first, without `confirmed`, only answers with the question and
  // must leave valid_to NULL; the second sets it.
  const httplib::Result asked = visitor.post(path, {{"TelType", "20"}, {"end", "1"}});
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->status, 200);
  EXPECT_NE(asked->body.find("Yes, end the number"), std::string::npos);
  EXPECT_EQ(count("telephone", "telephone_ref = " + number + " AND valid_to IS NOT NULL"), 0);
  const httplib::Result ended =
      visitor.post(path, {{"TelType", "20"}, {"end", "1"}, {"confirmed", "1"}});
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 303);
  EXPECT_EQ(count("telephone", "telephone_ref = " + number + " AND valid_to IS NOT NULL"), 1);
  const std::string after = bodyOf(visitor.get("/people/1"));
  // Ending dates the row instead of deleting it, so the editable box disappears while the number
  // remains listed as history.
  EXPECT_EQ(after.find("name=\"Telephone" + number + "\""), std::string::npos);
  EXPECT_NE(after.find("Ended numbers"), std::string::npos) << "the ended number is history";

  const long numbers = count("telephone");
  // A mobile number goes in whole, with no separate dialling code, and is expected back with its
  // spaces as typed.
  const httplib::Result added = visitor.post(
      "/people/1/telephones", {{"Telephone", "07700 900 999"}, {"TelType", "22"}, {"main", "Y"}});
  ASSERT_TRUE(added);
  EXPECT_EQ(added->status, 303);
  EXPECT_EQ(count("telephone"), numbers + 1);
  EXPECT_EQ(count("telephone", "individual_ref = 1 AND number = '07700 900 999'"), 1);
  // Another person's number is not reached through this person's page.
  const std::string other =
      scalar("SELECT MIN(telephone_ref) FROM telephone WHERE individual_ref = 2").toString();
  // The key belongs to a real telephone row, so the 404 shows that the number is looked up
  // together with the person in the path, not by its key alone.
  EXPECT_EQ(visitor.post("/people/1/telephones/" + other, {{"TelType", "20"}})->status, 404);
}

// An organisation's own numbers are kept on its page as a person's are; a number of one of its
// contacts, or of another organisation, is not reached through it.
TEST_P(PeoplePages, AnOrganisationsNumberIsChangedEndedAndAdded) {
  Visitor visitor(port());
  // The same condition picks the number and later checks the saved and the added one, so a write
  // that attached either of them to a person or a contact would make the count 0.
  const std::string where =
      "organisation_ref = 501 AND individual_ref IS NULL AND contact_ref IS NULL";
  const std::string number =
      scalar("SELECT MIN(telephone_ref) FROM telephone WHERE " + where).toString();
  const std::string page = bodyOf(visitor.get("/organisations/501"));
  EXPECT_NE(page.find("name=\"Telephone" + number + "\""), std::string::npos) << page;

  const std::string path = "/organisations/501/telephones/" + number;
  // The posted type is 21 here, and the redirect leads back to the organisation's page, not to the
  // number that was saved.
  const httplib::Result saved = visitor.post(
      path,
      {{"Telephone" + number, "496 0555"}, {"TelephoneStd" + number, "0113"}, {"TelType", "21"}});
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->status, 303) << saved->body;
  EXPECT_EQ(saved->get_header_value("Location"), "/organisations/501");
  EXPECT_EQ(
      count("telephone", "telephone_ref = " + number + " AND number = '496 0555' AND " + where), 1);
  const httplib::Result asked = visitor.post(path, {{"TelType", "21"}, {"end", "1"}});
  ASSERT_TRUE(asked);
  EXPECT_NE(asked->body.find("Yes, end the number"), std::string::npos);
  // The question alone must not end the number; only the confirmed post that follows sets
  // valid_to.
  EXPECT_EQ(count("telephone", "telephone_ref = " + number + " AND valid_to IS NOT NULL"), 0);
  ASSERT_EQ(visitor.post(path, {{"TelType", "21"}, {"end", "1"}, {"confirmed", "1"}})->status, 303);
  EXPECT_EQ(count("telephone", "telephone_ref = " + number + " AND valid_to IS NOT NULL"), 1);
  EXPECT_NE(bodyOf(visitor.get("/organisations/501")).find("Ended numbers"), std::string::npos);
  // An ended number is not saved again.
  EXPECT_EQ(visitor.post(path, {{"Telephone" + number, "1"}, {"TelType", "21"}})->status, 404);

  const httplib::Result added =
      visitor.post("/organisations/501/telephones",
                   {{"Telephone", "496 0600"}, {"TelephoneStd", "0113"}, {"TelType", "21"}});
  ASSERT_TRUE(added);
  EXPECT_EQ(added->status, 303) << added->body;
  // The condition on valid_to keeps this to a current number, as the number ended earlier stays in
  // the table.
  EXPECT_EQ(count("telephone", where + " AND number = '496 0600' AND valid_to IS NULL"), 1);
  // The three keys cover the ways a number can belong elsewhere: to another organisation, to a
  // contact, or to a person.
  for (const std::string& other :
       {scalar("SELECT MIN(telephone_ref) FROM telephone WHERE organisation_ref = 504").toString(),
        scalar("SELECT MIN(telephone_ref) FROM telephone WHERE contact_ref = 701").toString(),
        scalar("SELECT MIN(telephone_ref) FROM telephone WHERE individual_ref = 1").toString()}) {
    EXPECT_EQ(visitor.post("/organisations/501/telephones/" + other, {{"TelType", "21"}})->status,
              404)
        << other;
  }
}

TEST_P(PeoplePages, AnOrganisationIsCreatedAndGetsAContact) {
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/organisations/new"));
  // The name holds an ampersand and angle brackets on purpose. It is checked below both in the
  // heading and in the value of its box, since an unescaped character would break either place.
  const httplib::Result created =
      visitor.post("/organisations/new",
                   {{"CompanyName", "Acme & Sons <Ltd>"}, {"OrgType", "50"}, {"OrgStatus", "60"}});
  ASSERT_TRUE(created);
  ASSERT_EQ(created->status, 303) << created->body;
  const std::string key = scalar("SELECT MAX(organisation_ref) FROM organisation").toString();
  EXPECT_EQ(created->get_header_value("Location"), "/organisations/" + key);
  const std::string page = bodyOf(visitor.get("/organisations/" + key));
  EXPECT_NE(page.find("<h1>Acme &amp; Sons &lt;Ltd&gt;</h1>"), std::string::npos) << page;
  EXPECT_NE(page.find("value=\"Acme &amp; Sons &lt;Ltd&gt;\""), std::string::npos);

  const httplib::Result contact = visitor.post("/organisations/" + key + "/contacts",
                                               {{"person", "101"}, {"jobTitle", "Director"}});
  ASSERT_TRUE(contact);
  ASSERT_EQ(contact->status, 303) << contact->body;
  // The posted 101 is a member number, yet the row must hold individual_ref 1, the key of the
  // person who has it. The first contact of an organisation also becomes its main one, though the
  // form did not ask for that.
  EXPECT_EQ(count("contact",
                  "organisation_ref = " + key + " AND individual_ref = 1 AND main_contact = 'Y'"),
            1);
  // A number that no member holds is refused as a form error, not treated as a missing page.
  EXPECT_EQ(visitor.post("/organisations/" + key + "/contacts", {{"person", "999"}})->status, 422);
}

// A contact is found by what the office knows of the person: the name (in either order) or the
// member number, or the choice the list offers; a current contact is not added twice; a contact
// is ended after a page that asks to confirm it.
TEST_P(PeoplePages, AContactIsFoundByNameOrNumberAddedOnceAndEnded) {
  Visitor visitor(port());
  // The page's list starts empty (it would otherwise carry the whole membership) and follows the
  // typing through /people/choices.
  EXPECT_EQ(bodyOf(visitor.get("/organisations/505")).find("<option value=\"Mrs M A Whitfield"),
            std::string::npos);
  // Part of a surname, a member number and a postcode typed without its space each lead to the
  // same person. Empty text must offer nobody, for the reason that keeps the page's own list
  // empty.
  for (const auto& [typed, offered] :
       {std::pair{"whitf", true}, {"101", true}, {"ls63qt", true}, {"", false}, {"zzzz", false}}) {
    const std::string choices = bodyOf(visitor.get(std::string("/people/choices?q=") + typed));
    EXPECT_EQ(choices.find("\"Mrs M A Whitfield, member 101\"") != std::string::npos, offered)
        << typed << ": " << choices;
  }
  // The message is compared only when the status is 422, so accepted rows leave it empty.
  struct Case {
    const char* typed;
    int status;
    const char* message;  // of a refusal
  };
  // The order matters: the first row adds person 1, and the next two are refused because that
  // contact now exists. A choice such as "Mr X Nobody, member 101" is refused although member 101
  // exists, since the name has to agree with the number. "Mr" fits several people and is refused
  // with a request to choose, not settled by taking the first.
  const Case cases[] = {
      {"Whitfield Margaret", 303, ""},
      {"101", 422, "This person is already a contact of the organisation."},
      {"Mrs M A Whitfield, member 101", 422, "already a contact"},
      {"Mr X Nobody, member 101", 422, "Nobody is called"},
      {"Müller", 303, ""},
      {"Mr", 422, "people match &quot;Mr&quot;: choose one of them from the list."},
      {"Nobody Atall", 422, "Nobody is called &quot;Nobody Atall&quot;"},
      {"4242", 422, "No person holds the member number 4242."},
  };
  for (const Case& c : cases) {
    // Counted afresh for each row, because the accepted rows in between raise the number.
    const long before = count("contact", "organisation_ref = 505");
    const httplib::Result added =
        visitor.post("/organisations/505/contacts", {{"person", c.typed}, {"jobTitle", "Adviser"}});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, c.status) << c.typed;
    if (c.status == 422) {
      EXPECT_NE(added->body.find(c.message), std::string::npos) << c.typed;
      // The typed text is compared as it stands, which works while no refused row holds a
      // character that HTML escapes. A new row with a quote or an ampersand would need the escaped
      // form here.
      EXPECT_NE(added->body.find(std::string("value=\"") + c.typed), std::string::npos)
          << "the typed text is kept: " << c.typed;
      EXPECT_EQ(count("contact", "organisation_ref = 505"), before) << c.typed;
    }
  }
  // Persons 1 and 19 are the two accepted rows, so a count of 2 also shows that neither was added
  // twice.
  EXPECT_EQ(count("contact", "organisation_ref = 505 AND individual_ref IN (1, 19)"), 2);

  // Ending goes by the key of the contact, which joins one person to one organisation, so the
  // person's other roles are not named in the request.
  const std::string contact =
      scalar("SELECT contact_ref FROM contact WHERE organisation_ref = 505 AND individual_ref = 1")
          .toString();
  const httplib::Result asked = visitor.post("/contacts/" + contact + "/end", {});
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->status, 200);
  EXPECT_NE(asked->body.find("Yes, end the contact"), std::string::npos);
  // After the first post the contact is still current; the confirmed post below is what dates it.
  EXPECT_EQ(count("contact", "contact_ref = " + contact + " AND valid_to IS NULL"), 1);
  const httplib::Result ended = visitor.post("/contacts/" + contact + "/end", {{"confirmed", "1"}});
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 303);
  EXPECT_EQ(count("contact", "contact_ref = " + contact + " AND valid_to IS NOT NULL"), 1);
  // Once ended, the person may be added again.
  EXPECT_EQ(visitor.post("/organisations/505/contacts", {{"person", "101"}})->status, 303);
}

INSTANTIATE_TEST_SUITE_P(Backends, PeoplePages, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
