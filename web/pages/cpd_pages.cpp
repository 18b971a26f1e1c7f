#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "web/late_bound.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/queries/people.hpp"
#include "web/site.hpp"

// A member's CPD statement, written by WordDoc into the site's template and sent as a .docx.
namespace orvane::web::pages {

namespace {

// A folder of the request's own for the document WordDoc saves, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-cpd-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, hence the writable data() of a local string. If it
    // fails, the constructor throws, the destructor does not run and there is nothing to remove.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("no temporary folder for the statement");
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The error_code form keeps remove_all from reporting a failure by an exception, which would
    // end the program if it left a destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder, perhaps while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Today's date as the statement's other dates read ("02 Jan 2027"): the day it is issued. Made of
// digits and month names only, so it goes into the bookmark statement as a plain literal.
std::string issueDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[16];
  std::snprintf(text, sizeof text, "%02d %s %04d", local.tm_mday, kMonths[local.tm_mon],
                local.tm_year + 1900);
  return text;
}

}  // namespace

void cpdStatement(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t person = page.pathNumber(1);
  const std::int32_t programme = page.pathNumber(2);
  const std::string name = existingOwnerName(connection, personKind(), person);
  if (!queries::hasProgramme(connection, person, programme)) {
    // A stale or mistyped link leads back to the person, whose page lists their programmes.
    throw notFound(name + " has no CPD programme number " + std::to_string(programme) + ".",
                   "/people/" + std::to_string(person), "The page of " + name);
  }
  if (page.options().cpdTemplate.empty()) {
    throw PageError(503, "The site was started without a CPD statement template.");
  }

  const ScratchFolder folder;
  const std::string saved = (folder.path() / "statement.docx").string();
  LibraryObject document("Orvane.WordDoc");
  document.put("IndProgrammeRef", programme);
  document.put("WordTableFormat", std::int16_t{16});
  // The member's name, main current address and the day of issue fill the template's bookmarks
  // of those names.
  document.call(
      "AddSqlBookMark",
      {"SELECT i.label_name AS \"memberName\", il.location_ref AS \"Address\", '" + issueDate() +
       "' AS \"issueDate\" FROM "
       "individual i LEFT JOIN individual_loc il ON il.individual_ref = "
       "i.individual_ref AND il.main_location = 'Y' AND il.valid_to IS NULL WHERE "
       "i.individual_ref = " +
       std::to_string(person)});
  Arguments arguments;
  arguments.add(page.options().cpdTemplate).add(saved).add(connection).omit();
  if (!document.call("GenerateCPDDocument", arguments).toBoolean()) {
    throw PageError(500, "The CPD statement could not be written: error " +
                             document.get("ErrNo").toString() + ": " +
                             document.get("ErrDesc").toString());
  }
  std::ifstream in(saved, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  page.header("Content-Disposition", "attachment; filename=\"cpd-statement-" +
                                         std::to_string(person) + "-" + std::to_string(programme) +
                                         ".docx\"");
  page.send(bytes.str(), "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
}

}  // namespace orvane::web::pages
