/*
 * Posts e-mail address forms to a served site and checks both sides of the outcome: the page that
 * comes back and the rows of the email table. Visitor makes the requests, while count, scalar and
 * exec work on the table directly. The status tells the outcomes apart: 303 after a write, 200 for
 * the question asked before an address is ended, 422 for a refused address and 404 for an address
 * or owner the path does not reach. References are read back from the table after an add, because
 * the paths of later requests are built from them.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "served_site.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

// Whether every link of the page's error summary leads to exactly one element of the page, the
// form whose box its message is about (the library's boxes all share the id "Email").
testing::AssertionResult summaryLinksReachOneForm(const std::string& page) {
  static const std::regex kLink("<li><a href=\"#([^\"]+)\">");
  // Counted so that a page without a summary link fails at the end instead of passing because the
  // loop had nothing to check.
  int links = 0;
  for (auto link = std::sregex_iterator(page.begin(), page.end(), kLink);
       link != std::sregex_iterator(); ++link) {
    ++links;
    const std::string id = (*link)[1].str();
    // The pattern stays inside one tag, as [^>]* cannot cross its end, and \b keeps id= from
    // matching at the tail of a longer word.
    const std::regex target("<[a-z]+ [^>]*\\bid=\"" + id + "\"");
    const auto found = std::distance(std::sregex_iterator(page.begin(), page.end(), target),
                                     std::sregex_iterator());
    if (found != 1) return testing::AssertionFailure() << "#" << id << " names " << found;
    // A plain text search, so the form's attributes must stand in exactly this order with nothing
    // between them.
    if (page.find("class=\"email\" id=\"" + id + "\" data-box=\"Email\"") == std::string::npos) {
      return testing::AssertionFailure() << "#" << id << " is no e-mail form";
    }
    // The message has an id made from the form's own, which keeps messages apart when a page holds
    // several e-mail forms.
    if (page.find("id=\"error-" + id + "\"") == std::string::npos) {
      return testing::AssertionFailure() << "no message beside #" << id;
    }
  }
  if (links == 0) return testing::AssertionFailure() << "no summary link";
  return testing::AssertionSuccess();
}

class EmailPages : public orvane::test::SiteTest {
 protected:
  // The reference of the newest address of person 1.
  std::string newest() {
    // Takes the highest reference as the newest, so it has to be called right after the add whose
    // row is wanted, before person 1 gets another.
    return scalar("SELECT MAX(email_ref) FROM email WHERE individual_ref = 1").toString();
  }
  // The addresses of person 1 that are flagged main.
  long mains() { return count("email", "individual_ref = 1 AND main_email = 'Y'"); }
};

TEST_P(EmailPages, AnAddressIsAddedMadeTheOnlyMainAndEnded) {
  Visitor visitor(port());
  ASSERT_EQ(visitor.get("/people/1")->status, 200);
  const httplib::Result first =
      visitor.post("/people/1/emails", {{"Email", "m.whitfield@example.org"}, {"main", "Y"}});
  // A Result holds no response when the request itself failed, so it is tested before anything is
  // read through it.
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 303) << first->body;
  // Kept now, because newest() will name the second address after the next post.
  const std::string firstRef = newest();
  EXPECT_EQ(count("email", "email_ref = " + firstRef +
                               " AND email_address = 'm.whitfield@example.org' AND "
                               "main_email = 'Y'"),
            1);

  // A second main address takes the flag: a person has one main address.
  ASSERT_EQ(
      visitor.post("/people/1/emails", {{"Email", "office@example.org"}, {"main", "Y"}})->status,
      303);
  const std::string secondRef = newest();
  // The count alone would also be 1 if the flag had stayed on the first address; the next check
  // shows that it moved.
  EXPECT_EQ(mains(), 1);
  EXPECT_EQ(count("email", "email_ref = " + secondRef + " AND main_email = 'Y'"), 1);

  // Saving the first as main gives the flag back to it.
  const httplib::Result made = visitor.post("/people/1/emails/" + firstRef,
                                            {{"Email", "m.whitfield@example.org"}, {"main", "Y"}});
  ASSERT_TRUE(made);
  ASSERT_EQ(made->status, 303) << made->body;
  EXPECT_EQ(mains(), 1);
  EXPECT_EQ(count("email", "email_ref = " + firstRef + " AND main_email = 'Y'"), 1);
  const std::string page = bodyOf(visitor.get("/people/1"));
  // The address that lost the flag is still current, so the page keeps a form that posts to it.
  EXPECT_NE(page.find("action=\"/people/1/emails/" + secondRef + "\""), std::string::npos) << page;

  // Ending asks first, then keeps the address as history with its end date.
  const std::string path = "/people/1/emails/" + firstRef;
  // Without the confirmed field the answer is a page with the question, status 200, and valid_to
  // stays empty. The same post with confirmed set does the work and redirects.
  const httplib::Result asked = visitor.post(path, {{"end", "1"}});
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->status, 200);
  EXPECT_NE(asked->body.find("Yes, end the e-mail address"), std::string::npos) << asked->body;
  EXPECT_EQ(count("email", "email_ref = " + firstRef + " AND valid_to IS NOT NULL"), 0);
  const httplib::Result ended = visitor.post(path, {{"end", "1"}, {"confirmed", "1"}});
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 303);
  EXPECT_EQ(count("email", "email_ref = " + firstRef + " AND valid_to IS NOT NULL"), 1);
  EXPECT_EQ(mains(), 0) << "an ended address is no main address";
  const std::string after = bodyOf(visitor.get("/people/1"));
  // A form posting to this path would mean that the ended address could still be edited on the
  // page.
  EXPECT_EQ(after.find("action=\"" + path + "\""), std::string::npos) << after;
  const std::size_t history = after.find("Ended e-mail addresses");
  ASSERT_NE(history, std::string::npos) << after;
  // The search starts at the heading, so a match earlier in the page does not count as history.
  EXPECT_NE(after.find("m.whitfield@example.org", history), std::string::npos);
  // An ended address is changed no more.
  EXPECT_EQ(visitor.post(path, {{"Email", "again@example.org"}})->status, 404);
}

TEST_P(EmailPages, AnEmptyOrMalformedAddressKeepsTheFormAndWritesNothing) {
  Visitor visitor(port());
  ASSERT_EQ(visitor.get("/people/1")->status, 200);
  ASSERT_EQ(visitor.post("/people/1/emails", {{"Email", "kept@example.org"}})->status, 303);
  const std::string stored = newest();
  // Each message is a fragment to be found in the page. The cases post both to the path that adds
  // an address and to the path that changes the stored one, since either could write.
  const struct {
    std::string path, typed, message;
  } cases[] = {
      {"/people/1/emails", "", "Enter the e-mail address."},
      {"/people/1/emails", "no-at-sign.example.org", "is no e-mail address"},
      {"/people/1/emails", "name@localhost", "is no e-mail address"},
      {"/people/1/emails", "two@@example.org", "is no e-mail address"},
      {"/people/1/emails/" + stored, "with space@example.org", "is no e-mail address"},
      {"/people/1/emails/" + stored, "", "Enter the e-mail address."},
  };
  // Taken after the valid address was stored, so an equal count at the end means that none of the
  // refused posts added a row. The check after it shows that the stored address was not
  // overwritten either.
  const long before = count("email");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.typed);
    const httplib::Result answer = visitor.post(c.path, {{"Email", c.typed}});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 422);
    EXPECT_NE(answer->body.find(c.message), std::string::npos) << answer->body;
    // An empty box has no typed text to give back.
    if (!c.typed.empty()) {
      EXPECT_NE(answer->body.find("value=\"" + c.typed + "\""), std::string::npos)
          << "the typed value is kept";
    }
    EXPECT_TRUE(summaryLinksReachOneForm(answer->body));
  }
  EXPECT_EQ(count("email"), before);
  EXPECT_EQ(count("email", "email_ref = " + stored + " AND email_address = 'kept@example.org'"), 1);
  // Another person's address is not reached through this person's page.
  ASSERT_EQ(visitor.post("/people/2/emails", {{"Email", "other@example.org"}})->status, 303);
  const std::string other =
      scalar("SELECT MAX(email_ref) FROM email WHERE individual_ref = 2").toString();
  // The reference exists, but it belongs to person 2 while the path names person 1, so the answer
  // is 404 rather than a change.
  EXPECT_EQ(visitor.post("/people/1/emails/" + other, {{"Email", "x@example.org"}})->status, 404);
}

// A new address of an organisation or a contact starts as a work one; a person's as the first
// type, a personal one.
TEST_P(EmailPages, ANewAddressStartsAsTheOwnersKind) {
  // The options are compared as whole elements, so the type's number, its selected mark and its
  // label must all agree.
  const struct {
    const char* page;
    const char* selected;
  } cases[] = {
      {"/organisations/501", "<option value=\"31\" selected>Work e-mail</option>"},
      {"/contacts/701", "<option value=\"31\" selected>Work e-mail</option>"},
      {"/people/1", "<option value=\"30\" selected>Personal e-mail</option>"},
  };
  Visitor visitor(port());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string page = bodyOf(visitor.get(c.page));
    const std::size_t form = page.find("id=\"email-new\"");
    ASSERT_NE(form, std::string::npos) << page;
    const std::size_t end = page.find("</form>", form);
    // Only the part from the new-address form to its closing tag is searched, because a selected
    // option in another form of the page would prove nothing. If no closing tag is found, the part
    // runs to the end of the page.
    EXPECT_NE(page.substr(form, end - form).find(c.selected), std::string::npos)
        << page.substr(form, end - form);
  }
}

TEST_P(EmailPages, AnOrganisationsOwnAddressesHaveOneMainAndEnd) {
  Visitor visitor(port());
  const std::string key = scalar("SELECT MIN(organisation_ref) FROM organisation").toString();
  const std::string path = "/organisations/" + key;
  ASSERT_EQ(visitor.get(path)->status, 200);
  // A person's address filed under the organisation is not the organisation's own.
  exec(
      "INSERT INTO email (individual_ref, organisation_ref, email_address, main_email) "
      "VALUES (1, " +
      key + ", 'staff@example.org', 'Y')");
  // The organisation's own addresses are those that name no person; the staff row inserted above
  // has both references and falls outside.
  const std::string own = "organisation_ref = " + key + " AND individual_ref IS NULL";
  // Both are added as main, one after the other, so the second has to take the flag from the
  // first.
  for (const char* address : {"info@example.org", "sales@example.org"}) {
    const httplib::Result added =
        visitor.post(path + "/emails", {{"Email", address}, {"main", "Y"}});
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 303) << added->body;
  }
  EXPECT_EQ(count("email", own + " AND main_email = 'Y'"), 1);
  EXPECT_EQ(count("email", own + " AND main_email = 'Y' AND email_address = 'sales@example.org'"),
            1);
  // Moving the organisation's flag must leave the person's row alone, although that row carries
  // the same organisation reference.
  EXPECT_EQ(count("email", "email_address = 'staff@example.org' AND main_email = 'Y'"), 1);

  const std::string sales =
      scalar("SELECT email_ref FROM email WHERE email_address = 'sales@example.org'").toString();
  const std::string staff =
      scalar("SELECT email_ref FROM email WHERE email_address = 'staff@example.org'").toString();
  // The staff address is filed under this organisation but belongs to person 1, so the
  // organisation's path cannot end it, even with the confirmation given.
  EXPECT_EQ(visitor.post(path + "/emails/" + staff, {{"end", "1"}, {"confirmed", "1"}})->status,
            404);
  EXPECT_EQ(visitor.post(path + "/emails", {{"Email", "info at example"}})->status, 422);
  const httplib::Result ended =
      visitor.post(path + "/emails/" + sales, {{"end", "1"}, {"confirmed", "1"}});
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->status, 303);
  EXPECT_EQ(count("email", "email_ref = " + sales + " AND valid_to IS NOT NULL"), 1);
  const std::string page = bodyOf(visitor.get(path));
  const std::size_t history = page.find("Ended e-mail addresses");
  ASSERT_NE(history, std::string::npos) << page;
  EXPECT_NE(page.find("sales@example.org", history), std::string::npos);
  EXPECT_EQ(page.find("staff@example.org"), std::string::npos) << "a person's address stays off";
}

// Contact 712 is person 2 at organisation 504; the sample files a work address of the person
// under the organisation (6003), which is the person's and stays off the contact's page.
TEST_P(EmailPages, AContactsAddressesAreItsOwnAndNoOtherOwnersPagesShowThem) {
  Visitor visitor(port());
  const std::string path = "/contacts/712";
  ASSERT_EQ(visitor.get(path)->status, 200);
  // Before any address is added, the page says there is none.
  EXPECT_NE(bodyOf(visitor.get(path)).find("<p class=\"empty\">No e-mail address.</p>"),
            std::string::npos);
  // As with the other owners, both are added as main, and finance, the later one, is expected to
  // end up with the flag.
  for (const char* address :
       {"declan@brackenridge.example.com", "finance@brackenridge.example.com"}) {
    const httplib::Result added =
        visitor.post(path + "/emails", {{"Email", address}, {"main", "Y"}});
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 303) << added->body;
  }
  // The rows name the contact alone, so that what reads a person's or an organisation's addresses
  // by their columns passes them by.
  EXPECT_EQ(
      count("email", "contact_ref = 712 AND individual_ref IS NULL AND organisation_ref IS NULL"),
      2);
  EXPECT_EQ(count("email", "contact_ref = 712 AND main_email = 'Y'"), 1);
  const std::string finance =
      scalar("SELECT email_ref FROM email WHERE email_address = 'finance@brackenridge.example.com'")
          .toString();
  EXPECT_EQ(count("email", "email_ref = " + finance + " AND main_email = 'Y'"), 1);
  const std::string declan =
      scalar("SELECT email_ref FROM email WHERE email_address = 'declan@brackenridge.example.com'")
          .toString();

  const std::string page = bodyOf(visitor.get(path));
  // The address without the flag still has its form on the contact's page.
  EXPECT_NE(page.find("action=\"" + path + "/emails/" + declan + "\""), std::string::npos) << page;
  EXPECT_EQ(page.find("d.oneil@brackenridge.example.com"), std::string::npos);
  // These are the two owners the contact joins, person 2 and organisation 504. Neither page may
  // show the contact's address, and neither path may change it.
  const struct {
    std::string page, address;
  } others[] = {{"/people/2", "/people/2/emails/" + finance},
                {"/organisations/504", "/organisations/504/emails/" + finance}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.page);
    EXPECT_EQ(bodyOf(visitor.get(other.page)).find("finance@brackenridge"), std::string::npos);
    EXPECT_EQ(visitor.post(other.address, {{"Email", "x@example.org"}})->status, 404);
  }
  EXPECT_EQ(visitor.post(path + "/emails/6003", {{"Email", "x@example.org"}})->status, 404);
  // The mail merge offers a contact's address under the contact's person.
  const std::string merge = bodyOf(visitor.get("/mailmerge"));
  // The page escapes the angle brackets around the address. The match begins at Neil, so it does
  // not depend on how the page writes what stands before that.
  EXPECT_NE(merge.find("Neil &lt;finance@brackenridge.example.com&gt;"), std::string::npos)
      << merge;
  // A contact that does not exist gives 404 for a valid address too, before there is an owner to
  // file it under.
  EXPECT_EQ(visitor.post("/contacts/999999/emails", {{"Email", "x@example.org"}})->status, 404);

  // A malformed address on a page of several e-mail forms: the typed text stays in its own form,
  // and the summary leads to that form.
  const long before = count("email");
  // One target is the form for a new address, the other the form of a stored one; the typed text
  // and the summary link are checked for both.
  const std::string targets[] = {path + "/emails", path + "/emails/" + declan};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const httplib::Result refused = visitor.post(target, {{"Email", "declan at brackenridge"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 422);
    EXPECT_NE(refused->body.find("value=\"declan at brackenridge\""), std::string::npos);
    EXPECT_TRUE(summaryLinksReachOneForm(refused->body));
  }
  // Neither refused post added a row.
  EXPECT_EQ(count("email"), before);

  const std::string end = path + "/emails/" + finance;
  // The contact's path follows the same two steps as a person's: first the question with status
  // 200, then the confirmed post with 303.
  const httplib::Result asked = visitor.post(end, {{"end", "1"}});
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->status, 200);
  EXPECT_NE(asked->body.find("Yes, end the e-mail address"), std::string::npos) << asked->body;
  EXPECT_EQ(visitor.post(end, {{"end", "1"}, {"confirmed", "1"}})->status, 303);
  // One row must show both effects of ending: the end date is set and the main flag is turned to
  // N.
  EXPECT_EQ(
      count("email", "email_ref = " + finance + " AND valid_to IS NOT NULL AND main_email = 'N'"),
      1);
  const std::string after = bodyOf(visitor.get(path));
  const std::size_t history = after.find("Ended e-mail addresses");
  ASSERT_NE(history, std::string::npos) << after;
  EXPECT_NE(after.find("finance@brackenridge.example.com", history), std::string::npos);
}

// Runs the tests once for each backend in the list, so the SQL written in them has to be accepted
// by all of those backends.
INSTANTIATE_TEST_SUITE_P(Backends, EmailPages, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
