// The contact forms rendered by a real browser inside a page's own form and table: every control
// must belong to the page's form and post under the name the saving pages read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/named_call.hpp"
#include "orvane/catalogue.hpp"

namespace {

using nlohmann::json;
using orvane::Variant;
using orvane::test::callNamed;
using Names = std::set<std::string>;

// Narrows the bits to the 16-bit integer that the mask arguments are given as; mask(-1) has all
// sixteen bits set.
Variant mask(int bits) { return Variant(static_cast<std::int16_t>(bits)); }

// Lists, for each form of the page, the names of its controls and the names its submission
// would post, and the named controls that belong to no form.
constexpr const char* kListFields = R"(<pre id="result"></pre>
<script>
const out = {forms: {}};
for (const form of document.forms) {
  out.forms[form.id] = {
    controls: Array.from(form.elements).filter(e => e.name).map(e => e.name),
    posted: Array.from(new FormData(form).keys())
  };
}
out.outside = Array.from(document.querySelectorAll('[name]')).filter(e => !e.form).map(e => e.name);
document.getElementById('result').textContent = JSON.stringify(out);
</script>
)";

// What a form must show: the controls it holds and the names it posts.
struct Expected {
  // The two sets differ when a control exists but the browser would not send it, as with an
  // unticked box.
  Names controls;
  Names posted;
};

// The page's own text, shown as the browser parsed it.
std::string renderedDom(const std::filesystem::path& page, const std::filesystem::path& profile) {
  // The time limit ends a browser that hangs, and the failed exit status is then reported below.
  // The dump is taken after the page's script has run, so it contains the script's result.
  std::string command =
      "timeout 120 chromium --headless --disable-gpu --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync ";
  // The browser's sandbox refuses to start for the root user.
  if (::geteuid() == 0) command += "--no-sandbox ";
  // A profile folder of its own keeps the run apart from any browser profile already on the
  // machine.
  command += "--user-data-dir='" + profile.string() + "' --dump-dom 'file://" + page.string() +
             "' 2>/dev/null";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  // With empty text the caller does not find the result element, and the test stops there.
  if (pipe == nullptr) return out;
  char buffer[4096];
  // Reads until the browser closes its output, appending only the n bytes received because the
  // buffer is not ended by a zero.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // Waits for the command to end and gives its exit status.
  EXPECT_EQ(::pclose(pipe), 0) << "chromium did not render " << page;
  return out;
}

// Collecting into a set means that the order of controls, and several controls sharing one name,
// make no difference to the comparison.
Names names(const json& list) {
  Names found;
  for (const json& name : list) found.insert(name.get<std::string>());
  return found;
}

class ContactFormsInABrowser : public orvane::test::DatabaseTest {
 protected:
  void TearDown() override {
    // Does nothing if the test stopped before the folder was made.
    std::filesystem::remove_all(folder);
    DatabaseTest::TearDown();
  }

  // The process number keeps test programs that run at the same time out of each other's folder.
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                       ("orvane_browser_forms_" + std::to_string(::getpid()));
};

TEST_P(ContactFormsInABrowser, EveryControlPostsWithThePagesForm) {
  // Comes before the calls below, since some of them name stored records, such as telephone 5001.
  loadSample();
  const auto form = orvane::create("Orvane.address");
  // Arguments are passed by name, so a call lists just the ones it sets, in whatever order reads
  // best.
  const auto build = [&form](const char* member,
                             std::vector<std::pair<std::string, Variant>> args) {
    return callNamed(form, member, std::move(args)).result.toString();
  };
  // Shared by the user and capture forms, which each extend their own copy. The mask of -1 turns
  // on all the optional details, so the full list of names can be expected.
  const std::vector<std::pair<std::string, Variant>> person = {
      {"sfTitle", Variant("Mrs")},          {"sfForename", Variant("Margaret Ann")},
      {"sfSurname", Variant("Whitfield")},  {"sfDOB", Variant("17-04-1958")},
      {"sfGender", Variant("F")},           {"sfEmail", Variant("margaret.whitfield@example.com")},
      {"sfEmailType", Variant(30)},         {"sfEmailTypeList", Variant("30,31,32,33")},
      {"sfTelSTD", Variant("0113")},        {"sfTelNo", Variant("496 0142")},
      {"sfTelephoneType", Variant(20)},     {"sfTelephoneTypeList", Variant("20,21,22,23")},
      {"sfFaxType", Variant(24)},           {"sfFaxTypeList", Variant("24,25")},
      {"sfNINumber", Variant("QQ123401A")}, {"detailsbitwise", mask(-1)}};
  auto user = person;
  user.insert(
      user.end(),
      {{"mandatorybitwise", mask(4)}, {"IsUpdate", Variant(false)}, {"readOnly", Variant("")}});
  auto capture = person;
  capture.insert(capture.end(), {{"emptybitwise", mask(0)},
                                 {"detailsbitwise1", mask(-1)},
                                 {"emptybitwise1", mask(0)},
                                 {"sfSalutation", Variant("Mrs Whitfield")}});

  const Names personNames = {
      "Title",        "Forename",      "Surname",   "Salutation", "Honours",      "DOB",
      "Gender",       "Email",         "EmailType", "NINumber",   "TelephoneStd", "Telephone",
      "TelephoneExt", "TelephoneType", "FaxStd",    "Fax",        "FaxExt",       "FaxType"};
  // The capture form writes salutation with a small letter. Form names are case-sensitive, and so
  // is the comparison, so the two spellings cannot stand in for each other.
  Names captureNames = personNames;
  captureNames.erase("Salutation");
  captureNames.insert("salutation");
  const Names companyNames = {"CompanyName", "Email",        "EmailType",     "TelephoneStd",
                              "Telephone",   "TelephoneExt", "TelephoneType", "FaxStd",
                              "Fax",         "FaxExt",       "FaxType",       "parent",
                              "parentref",   "OrgType",      "OrgStatus",     "oHeadCount"};
  const Names numberNames = {"TelephoneStd", "Telephone", "TelephoneExt", "main", "TelType"};

  struct Piece {
    std::string id;
    std::string html;
    bool ownTable;  // a fragment that is a table of its own goes into a cell of the page's table
    Expected expected;
  };
  // The last piece gives _2 as the differentiator, which must be added to each control's name so
  // that several numbers can share a form. Its main box is ticked and posts, like that of the
  // stored number, while the new number's box is present but unticked.
  const std::vector<Piece> pieces = {
      {"user", build("BuildUser", user), false, {personNames, personNames}},
      {"capture", build("BuildGrabDetails", capture), false, {captureNames, captureNames}},
      {"company",
       build("BuildCompany", {{"detailsbitwise", mask(2 | 16 | 32 | 64 | 256 | 2048 | 4096)},
                              {"mandatorybitwise", mask(0)},
                              {"IsUpdate", Variant(false)},
                              {"readOnly", Variant("")},
                              {"sfCompanyName", Variant("Pennine Valley Surveyors Ltd")},
                              {"sfEmailType", Variant(31)},
                              {"sfEmailTypeList", Variant("30,31,32,33")},
                              {"sfTelephoneType", Variant(21)},
                              {"sfTelephoneTypeList", Variant("20,21")},
                              {"sfFaxType", Variant(25)},
                              {"sfFaxTypeList", Variant("24,25")},
                              {"sfParentName", Variant("Brackenridge Engineering plc")},
                              {"ParentRef", Variant(504)},
                              {"sfOrgTypeList", Variant("50,51")},
                              {"sfOrgTypeRef", Variant(50)},
                              {"sfOrgStsList", Variant("60,61")},
                              {"sfOrgStsRef", Variant(60)},
                              {"showParent", Variant(1)},
                              {"iHeadCount", Variant(12)}}),
       false,
       {companyNames, companyNames}},
      {"email",
       build("BuildEmail", {{"sfEmail", Variant("margaret.whitfield@example.com")},
                            {"Main", Variant(true)},
                            {"sfEmailType", Variant(30)},
                            {"sfEmailTypeList", Variant("30,31")}}),
       false,
       {{"Email", "EmailType", "main"}, {"Email", "EmailType", "main"}}},
      {"stored-number",
       build("BuildTelephone", {{"TelephoneRef", Variant(5001)},
                                {"AddType", Variant(20)},
                                {"sfEmailTypeList", Variant("20,21,22")}}),
       true,
       {numberNames, numberNames}},
      {"new-number",
       build("BuildTelephone", {{"TelephoneRef", Variant(0)},
                                {"IsNew", Variant(true)},
                                {"AddType", Variant(24)},
                                {"IsMain", Variant("N")}}),
       true,
       // An unticked main box posts nothing.
       {numberNames, {"TelephoneStd", "Telephone", "TelephoneExt", "TelType"}}},
      {"numbers-of-a-page",
       build("BuildTelephone", {{"TelephoneRef", Variant(5010)},
                                {"AddType", Variant(24)},
                                {"HTMLNameDifferentiator", Variant("_2")},
                                {"mainTurnOffTickBoxOption", Variant(true)}}),
       true,
       {{"TelephoneStd_2", "Telephone_2", "TelephoneExt_2", "main_2", "TelType_2"},
        {"TelephoneStd_2", "Telephone_2", "TelephoneExt_2", "main_2", "TelType_2"}}},
  };

  std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
  for (const Piece& piece : pieces) {
    // The id becomes the key under which the script reports this form, so it must be unique among
    // the pieces.
    page += "<form id=\"" + piece.id + "\" method=\"post\" action=\"save\">\n<table>\n";
    // A browser that meets a table directly inside another table ends the outer one, so a fragment
    // with its own table needs a cell around it. The others supply rows for the page's table.
    page += piece.ownTable ? "<tr><td>\n" + piece.html + "</td></tr>\n" : piece.html;
    page += "</table>\n<input type=\"submit\" value=\"Save\">\n</form>\n";
  }
  // The script runs as soon as it is parsed and sees only the forms before it, so it has to follow
  // the last one.
  page += kListFields;
  page += "</body></html>\n";
  std::filesystem::create_directories(folder / "profile");
  const auto path = folder / "forms.html";
  // The temporary stream is closed, and the page fully written, before the browser opens it.
  std::ofstream(path) << page;

  const std::string dom = renderedDom(path, folder / "profile");
  const std::string open = "<pre id=\"result\">";
  const std::size_t start = dom.find(open);
  ASSERT_NE(start, std::string::npos) << dom;
  const std::size_t end = dom.find("</pre>", start);
  // Takes the text between the opening tag and the closing one. The script replaced the element's
  // content with JSON, so this part parses on its own.
  const json result = json::parse(dom.substr(start + open.size(), end - start - open.size()));

  // Markup that the parser moves or cuts off can leave a control without a form. It would still be
  // visible on the page but would not be posted, so this list must be empty.
  EXPECT_EQ(names(result["outside"]), Names{}) << "controls outside every form";
  for (const Piece& piece : pieces) {
    const json& rendered = result["forms"][piece.id];
    EXPECT_EQ(names(rendered["controls"]), piece.expected.controls) << piece.id;
    EXPECT_EQ(names(rendered["posted"]), piece.expected.posted) << piece.id;
  }
}

// One browser run is enough: the markup does not depend on the backend.
INSTANTIATE_TEST_SUITE_P(Sqlite, ContactFormsInABrowser, testing::Values("sqlite"),
                         orvane::test::backendName);

}  // namespace
