/*
 * Drives one load thread's random mix of calls on the Orvane objects and judges each call's
 * outcome. prepareLoad must run first, since it inserts the captions and reports that the calls
 * look for and returns the shared owner keys. A CallMix then binds its objects, connection string,
 * text set and debug switches to the thread, and next() draws one of eight private methods. Those
 * return an empty string for success or a failure text, to which next() adds trapped errors and
 * changed thread state. Successful writes are tallied in a Written, and operator+= adds up the
 * tallies of several threads.
 */
#include "reliability/call_mix.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "db/backend.hpp"
#include "db/pool.hpp"
#include "fixtures/named_call.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace orvane::test {

namespace {

using Arguments = std::vector<std::pair<std::string, Variant>>;

// Types of the sample lookups: telephone types (the last two faxes), e-mail types, the sample's
// country, and the report definitions and e-mail record the calls use.
constexpr std::int32_t kTelephoneTypes[] = {20, 21, 22, 24, 25};
constexpr std::int32_t kCountry = 1;
constexpr std::int32_t kSampleEmail = 6001;
// Thread t uses report 100 + t.
constexpr std::int32_t kFirstReport = 100;

// An unset and an empty variable both give the fallback. Other text goes through atoi, so a value
// with no leading number counts as 0, not as the fallback.
int setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text == nullptr || *text == '\0' ? fallback : std::atoi(text);
}

// Thread 3 gets text set 103. prepareLoad, the constructor and countryCaption all derive the
// number here, so the rows inserted and the captions expected agree.
std::int32_t textIdOf(int thread) { return 100 + thread; }
// The 16-bit result holds report numbers up to 32767, which is thread 32667.
std::int16_t reportOf(int thread) { return static_cast<std::int16_t>(kFirstReport + thread); }

// The caption a thread's text set gives the country field; no other text set has it.
std::string countryCaption(int thread) {
  return "Country [text set " + std::to_string(textIdOf(thread)) + "]";
}

// Reads the first column of each row, in the order the query gives. A query without rows gives an
// empty vector, which anyOf cannot draw from.
std::vector<std::int32_t> keys(db::Connection& connection, const std::string& query) {
  std::vector<std::int32_t> found;
  for (auto rows = connection.query(query); !rows->eof(); rows->next()) {
    found.push_back(static_cast<std::int32_t>(rows->field(0).toLong()));
  }
  return found;
}

// Narrows to 16 bits: mask(-1) has every bit set and mask(0) has none.
Variant mask(int bits) { return Variant(static_cast<std::int16_t>(bits)); }

// Empty text, a sign, a space or a decimal point all make it false: "12" passes, "-1" and "" do
// not.
bool isWholeNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

LoadScale loadScale() {
  return {setting("ORVANE_LOAD_THREADS", 4), setting("ORVANE_LOAD_CALLS", 200)};
}

// The rows are inserted without looking for earlier ones under the same numbers, so this belongs
// once at the start of a run, before any thread calls next(). The SQL is joined from numbers and
// fixed words that hold no apostrophe, so nothing needs escaping.
SharedOwners prepareLoad(const std::string& connectionString, int threads) {
  db::PooledConnection connection = db::borrow(connectionString);
  for (int t = 0; t < threads; ++t) {
    const std::string id = std::to_string(textIdOf(t));
    const std::string report = std::to_string(reportOf(t));
    connection->execute(
        "INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES "
        "('General', 'Country', " +
        id + ", '" + countryCaption(t) + "')");
    connection->execute(
        "INSERT INTO report (report_ref, report_name, report_file_name_old, "
        "report_file_name_new, report_status, asp_file_name_new) VALUES (" +
        report + ", 'Load report " + id + "', 'load.rpt', 'load.rpt', 1, '/reports/render')");
    // The parameter definition takes the report's number as its own key too, which lets reportPage
    // pass that one number as theParameterDefRef.
    connection->execute(
        "INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, "
        "parameter_name, parameter_pass_name, parameter_default_value, parameter_value_type, "
        "parameter_order, parameter_prompt) VALUES (" +
        report + ", " + report + ", 'Town', 'town', '[/NULL]', 3, 1, 'Town')");
    connection->execute(
        "INSERT INTO report_page_instance (report_ref, page_name, page_report_ref, "
        "page_report_status, context_user) VALUES (" +
        report + ", 'First page', 1, 1, 'load')");
  }
  // The fixed order matters for repeating a run: the random draws are positions in these lists, so
  // the same seed picks the same owners from the same data.
  return {keys(*connection, "SELECT individual_ref FROM individual ORDER BY individual_ref"),
          keys(*connection, "SELECT organisation_ref FROM organisation ORDER BY organisation_ref")};
}

// For SQLite the text differs by the number of "./" steps, which do not change the file meant: for
// "sqlite:/data/a.db", thread 1 gets "sqlite:/data/././a.db".
std::string threadConnectionString(const std::string& connectionString, int thread) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (connectionString.starts_with(kSqlite)) {
    // The same file, through a path of its own.
    const std::filesystem::path path(connectionString.substr(kSqlite.size()));
    std::string spelled = path.parent_path().string() + "/";
    // Counting up to and including the thread number gives even thread 0 one step.
    for (int i = 0; i <= thread; ++i) spelled += "./";
    return std::string(kSqlite) + spelled + path.filename().string();
  }
  // The attribute is appended as it stands, so the given string must already end with its
  // separator.
  return connectionString + "ConnSettings=SET application_name TO 'orvane_load_" +
         std::to_string(thread) + "';";
}

Written& Written::operator+=(const Written& other) {
  individuals += other.individuals;
  organisations += other.organisations;
  contacts += other.contacts;
  telephones += other.telephones;
  addressLinks += other.addressLinks;
  pages += other.pages;
  // insert keeps the value already held when both sides know a page. A thread saves values only on
  // pages it created itself, so the maps of different threads are expected to have no page in
  // common.
  pageValues.insert(other.pageValues.begin(), other.pageValues.end());
  return *this;
}

// The owners are kept by reference and must outlive this object. The seed depends only on the
// thread number (7919 for thread 0, 15838 for thread 1), so threads draw different sequences and a
// thread's sequence is the same in each run. Neighbouring threads get opposite debug switches, so
// a switch that leaks between them shows up in stateCheck.
CallMix::CallMix(int thread, std::string connectionString, const SharedOwners& owners)
    : thread_(thread),
      connectionString_(std::move(connectionString)),
      debug_(thread % 2 == 1),
      textId_(textIdOf(thread)),
      owners_(owners),
      random_(static_cast<std::mt19937::result_type>(7919 * (thread + 1))),
      address_(create("Orvane.address")),
      merge_(create("Orvane.MailMerge")),
      report_(create("Orvane.Report")) {
  // These settings go in through the address object, but stateCheck looks for them in
  // frame::state(), so they must be made before the first next().
  callNamed(address_, "SysDebug", {{"bDebug", debug_}});
  callNamed(address_, "OnErrorOnly", {{"bErrOnly", debug_}});
  callNamed(address_, "TextID", {{"TxtID", textId_}});
  callNamed(address_, "Connection", {{"connectionString", connectionString_}});
}

// Only orvane::Error becomes a failure text, as number and description; any other exception leaves
// this method.
MixOutcome CallMix::next() {
  struct Kind {
    const char* name;
    std::string (CallMix::*call)();
  };
  static constexpr Kind kinds[] = {
      {"AmmendLocation", &CallMix::newAddress},  {"AddIndividual", &CallMix::newPerson},
      {"AddContact", &CallMix::newContact},      {"InsertTelephoneNumber", &CallMix::newNumber},
      {"BuildAddress", &CallMix::addressForm},   {"personal forms", &CallMix::personalForms},
      {"BuildEmailText", &CallMix::mergedEmail}, {"report save", &CallMix::reportPage},
  };
  // The remainder picks among the eight kinds with practically equal chances, so adding an entry
  // to the table is enough to bring a new call into the mix.
  const Kind& kind = kinds[random_() % std::size(kinds)];
  // Counted before the call runs, so the first call is number 1 and a failed call uses up its
  // number. The methods build street names, telephone numbers, page names and parameter values
  // from it.
  ++calls_;
  MixOutcome outcome{kind.name, {}};
  try {
    outcome.failure = (this->*kind.call)();
  } catch (const Error& e) {
    outcome.failure = std::to_string(e.number) + " " + e.description;
  }
  // LastError is read even after a throw, and both texts are kept, as in "5 text (trapped:
  // other)". Clearing it afterwards keeps one call's error from being blamed on the next.
  for (const ObjectRef& framed : {address_, merge_}) {
    const std::string trapped = framed->get("LastError").toString();
    if (!trapped.empty()) {
      outcome.failure += (outcome.failure.empty() ? "trapped: " : " (trapped: ") + trapped;
    }
    framed->put("LastError", Variant(""));
  }
  // The state is compared only when nothing else went wrong, so the first cause found is the one
  // reported.
  if (outcome.failure.empty()) outcome.failure = stateCheck();
  return outcome;
}

// Compares with what the constructor set. OnErrorOnly is held against debug_ as well, because both
// switches were given that one value.
std::string CallMix::stateCheck() const {
  const frame::ThreadState& state = frame::state();
  if (state.CurrentConnectionString != connectionString_) {
    return "the thread's connection string became " + state.CurrentConnectionString;
  }
  if (state.CurrentTextID != textId_) {
    return "the thread's text set became " + std::to_string(state.CurrentTextID);
  }
  if (state.CurrentSysDebug != debug_ || state.CurrentOnErrorOnly != debug_) {
    return "the thread's debug switches changed";
  }
  return {};
}

// The list must not be empty, as the remainder by a size of zero is undefined.
std::int32_t CallMix::anyOf(const std::vector<std::int32_t>& refs) {
  return refs[random_() % refs.size()];
}

// Two draws in three choose an individual and the rest an organisation; the entity type and the
// key must come from the same choice. A result of 1 or more is taken as the key of one new link
// and counted.
std::string CallMix::newAddress() {
  const bool person = random_() % 3 != 0;
  const std::int32_t owner = anyOf(person ? owners_.individuals : owners_.organisations);
  const std::string street = std::to_string(calls_) + " Load Street";
  const auto call = callNamed(address_, "AmmendLocation",
                              {{"sfEntityType", person ? "individual" : "organisation"},
                               {"sfSysRef", owner},
                               {"sfEntLocRef", 0},
                               {"sfDifferentiator", "Load " + std::to_string(thread_)},
                               {"sfAddress1", street},
                               {"sfTown", "Leeds"},
                               {"sfPostcode", "LS1 1AA"},
                               {"sfCountry", ""},
                               {"sfCRef", kCountry},
                               {"sfMain", random_() % 2 == 0 ? "Y" : ""},
                               {"sfType", 3},
                               {"connectionString", connectionString_}});
  if (call.result.toLong() < 1) return "no link key: " + call.result.toString();
  ++written_.addressLinks;
  return {};
}

// The new key is remembered only once it proves to be 1 or more, so newContact can later draw it
// from ownPeople_.
std::string CallMix::newPerson() {
  const auto call = callNamed(address_, "AddIndividual",
                              {{"Title", "Ms"},
                               {"Forenames", "Load"},
                               {"Surname", "Thread " + std::to_string(thread_)},
                               {"ConectionString", connectionString_}});
  const std::int32_t ref = static_cast<std::int32_t>(call.result.toLong());
  if (ref < 1) return "no individual_ref: " + call.result.toString();
  ownPeople_.push_back(ref);
  ++written_.individuals;
  return {};
}

std::string CallMix::newContact() {
  // The emptiness test comes first, so anyOf never meets an empty ownPeople_. Once the thread has
  // added people, about half the contacts use one of them and the others a shared individual.
  const std::int32_t person =
      ownPeople_.empty() || random_() % 2 == 0 ? anyOf(owners_.individuals) : anyOf(ownPeople_);
  // The draws inside the braces are made from left to right, which keeps the sequence the same for
  // a given seed.
  const auto call = callNamed(address_, "AddContact",
                              {{"organisationRef", anyOf(owners_.organisations)},
                               {"individualRef", person},
                               {"JobTitle", "Load tester"},
                               {"MainContact", random_() % 2 == 0 ? "Y" : ""},
                               {"MainOrganisation", random_() % 2 == 0 ? "Y" : ""},
                               {"connectionString", connectionString_}});
  if (call.result.toLong() < 1) return "no contact_ref: " + call.result.toString();
  ++written_.contacts;
  return {};
}

// Exactly one of the two owner references is filled and the other is 0, according to the draw.
// Call 7 stores the number 4960007.
std::string CallMix::newNumber() {
  const bool person = random_() % 2 == 0;
  const std::int32_t owner = anyOf(person ? owners_.individuals : owners_.organisations);
  const auto call =
      callNamed(address_, "InsertTelephoneNumber",
                {{"TeleType", kTelephoneTypes[random_() % std::size(kTelephoneTypes)]},
                 {"individualRef", person ? owner : 0},
                 {"organisationRef", person ? 0 : owner},
                 {"STD", "0113"},
                 {"Number", std::to_string(4960000 + calls_)},
                 {"Main", random_() % 2 == 0 ? "Y" : "N"},
                 {"connectionString", connectionString_}});
  // The key is tested as text, so an empty result or a message in its place is reported as a
  // failure.
  if (!isWholeNumber(call.result.toString())) return "no number key: " + call.result.toString();
  ++written_.telephones;
  return {};
}

std::string CallMix::addressForm() {
  const std::string html = callNamed(address_, "BuildAddress",
                                     {{"detailsbitwise", mask(-1)},
                                      {"mandatorybitwise", mask(0)},
                                      {"sfAdd1", "1 High Street"},
                                      {"sfTown", "Leeds"},
                                      {"sfCountryRef", ""},
                                      {"sfEntityType", "individual"},
                                      {"sfSysRef", anyOf(owners_.individuals)},
                                      {"connectionString", connectionString_}})
                               .result.toString();
  const std::string own = countryCaption(thread_);
  // The own caption must be there at all; otherwise a form with no captions would pass the
  // comparison of counts below, 0 against 0.
  if (html.find(own) == std::string::npos) return "the form lacks its text set's caption";
  // Counts the text set markers of any thread, then those in the thread's own caption. A form with
  // "Country [text set 102]" and "Country [text set 103]" gives thread 2 two markers but one of
  // its own, so it fails.
  std::size_t captions = 0;
  for (std::size_t at = html.find("[text set "); at != std::string::npos;
       at = html.find("[text set ", at + 1)) {
    ++captions;
  }
  std::size_t owned = 0;
  for (std::size_t at = html.find(own); at != std::string::npos; at = html.find(own, at + 1)) {
    ++owned;
  }
  if (captions != owned) return "the form shows another thread's text set";
  return {};
}

// Draws one of four forms with equal chances. They add nothing to written_, and the check asks
// only that some markup came back.
std::string CallMix::personalForms() {
  std::string html;
  switch (random_() % 4) {
    case 0:
      html = callNamed(address_, "BuildUser",
                       {{"detailsbitwise", mask(-1)},
                        {"mandatorybitwise", mask(0)},
                        {"IsUpdate", false},
                        {"readOnly", ""},
                        {"sfTitle", "Ms"},
                        {"sfForename", "Ann"},
                        {"sfSurname", "O'Neil"},
                        {"sfEmailTypeList", "30,31"},
                        {"sfTelephoneTypeList", "20,21,22"},
                        {"sfFaxTypeList", "24,25"},
                        {"connectionString", connectionString_}})
                 .result.toString();
      break;
    case 1:
      html = callNamed(address_, "BuildCompany",
                       {{"detailsbitwise", mask(-1)},
                        {"mandatorybitwise", mask(0)},
                        {"IsUpdate", true},
                        {"readOnly", ""},
                        {"sfCompanyName", "Load & Co"},
                        {"sfOrgTypeList", "50,51"},
                        {"sfOrgStsList", "60,61"},
                        {"connectionString", connectionString_}})
                 .result.toString();
      break;
    case 2:
      html = callNamed(address_, "BuildTelephone",
                       {{"TelephoneRef", 0},
                        {"IsNew", true},
                        {"AddType", 20},
                        {"IsMain", "Y"},
                        {"sfEmailTypeList", "20,21,22"},
                        {"connectionString", connectionString_}})
                 .result.toString();
      break;
    default:
      html = callNamed(address_, "BuildEmail",
                       {{"sfEmail", "ann@example.com"},
                        {"Main", true},
                        {"sfEmailType", 30},
                        {"sfEmailTypeList", "30,31"},
                        {"connectionString", connectionString_}})
                 .result.toString();
  }
  if (html.find("<") == std::string::npos) return "no form rows";
  return {};
}

// The merge passes when the fixed words survive and the [MemberNo] placeholder is gone; the number
// put in its place is not compared.
std::string CallMix::mergedEmail() {
  const std::string text =
      callNamed(merge_, "BuildEmailText",
                {{"emailBody", "Dear [Salutation], your number is [MemberNo]."},
                 {"emailRef", kSampleEmail},
                 {"group", 1},
                 {"connectionString", connectionString_}})
          .result.toString();
  if (text.find("your number is ") == std::string::npos ||
      text.find("[MemberNo]") != std::string::npos) {
    return "not merged: " + text;
  }
  return {};
}

std::string CallMix::reportPage() {
  const Variant report(reportOf(thread_));
  // A new page now and then; otherwise a new value saved on the newest page, as a report page
  // saves what a user chose.
  if (lastPage_ == 0 || random_() % 4 == 0) {
    callNamed(report_, "CreateNewPageInstance",
              {{"theReportRef", report},
               {"thePageName", "Load page " + std::to_string(calls_)},
               {"theUserContext", "load"},
               {"theConnectionString", connectionString_}});
    lastPage_ = static_cast<std::int16_t>(
        report_->get("CurrentPageInstance").toObject()->get("ReportPageInstanceRef").toLong());
    // A new page is counted at once but enters pageValues only when a value is first saved on it.
    ++written_.pages;
    return {};
  }
  // A fresh object loads the page by its key, so each save starts from what was stored and not
  // from an object left by an earlier call.
  const ObjectRef page = create("Orvane.ReportPageInstance");
  callNamed(page, "LoadPageInstance",
            {{"thePageInstanceRef", Variant(lastPage_)}, {"theUserContext", "load"}});
  const ObjectRef values = page->get("ParameterSet").toObject();
  // The value names its writer: call 17 of thread 2 saves "Town 2-17".
  const std::string town = "Town " + std::to_string(thread_) + "-" + std::to_string(calls_);
  callNamed(values, "AddParameter",
            {{"theParameterDefRef", report},
             {"theParameterUserDefined", true},
             {"theParameterName", "Town"},
             {"theParameterValue", town},
             {"theParameterPrompt", "Town"},
             {"theParameterDataType", 3}});
  page->invoke("SavePageInstance");
  // Recorded only after the save returned, so a save that throws leaves the earlier value
  // expected. A later save on the same page replaces it.
  written_.pageValues[lastPage_] = town;
  return {};
}

}  // namespace orvane::test
