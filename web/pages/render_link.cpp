#include "web/pages/render_link.hpp"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "orvane/host.hpp"
#include "orvane/report_link.hpp"
#include "web/late_bound.hpp"
#include "web/queries/site_data.hpp"
#include "web/session.hpp"
#include "web/site.hpp"

namespace orvane::web::pages {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A value of the render link as the report page reads it back: "+" a space, "%XX" a byte of the
// server's single-byte code page, "%uXXXX" a UTF-16 unit (for characters the code page lacks).
// Nothing when an escape is broken.
std::optional<std::string> decodeLinkValue(std::string_view encoded) {
  std::u16string units;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const auto c = static_cast<unsigned char>(encoded[i]);
    if (c == '+') {
      units += u' ';
    } else if (c != '%') {
      units += c < 128 ? std::u16string(1, c) : host::serverCodePageCharacter(c);
    } else if (i + 1 < encoded.size() && encoded[i + 1] == 'u') {
      if (i + 6 > encoded.size()) return std::nullopt;
      char16_t unit = 0;
      for (std::size_t j = i + 2; j < i + 6; ++j) {
        const int digit = hexDigit(encoded[j]);
        if (digit < 0) return std::nullopt;
        unit = static_cast<char16_t>(unit * 16 + digit);
      }
      units += unit;
      i += 5;
    } else {
      if (i + 3 > encoded.size()) return std::nullopt;
      const int high = hexDigit(encoded[i + 1]);
      const int low = hexDigit(encoded[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      units += host::serverCodePageCharacter(static_cast<unsigned char>(high * 16 + low));
      i += 2;
    }
  }
  return host::utf8FromUtf16(units);
}

// A report as a render link names it: by the pass names of its parameter definitions.
struct ReportDefinitions {
  std::int32_t reportRef = 0;
  std::string name;
  std::set<std::string> passNames;
};

// Every report with the pass names of its definitions.
std::vector<ReportDefinitions> reportDefinitions(const std::string& connectionString) {
  std::map<std::int32_t, ReportDefinitions> reports;
  for (const queries::ReportRow& report : queries::reportList(connectionString)) {
    reports[report.ref] = {report.ref, report.name, {}};
  }
  for (const queries::ReportPassName& row : queries::reportPassNames(connectionString)) {
    const auto found = reports.find(row.report);
    if (found != reports.end()) found->second.passNames.insert(row.passName);
  }
  std::vector<ReportDefinitions> list;
  list.reserve(reports.size());
  for (auto& [ref, report] : reports) list.push_back(std::move(report));
  return list;
}

std::string quoted(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "\"" : ", \"") + name + "\"";
  return text;
}

// Which report the link's pass names are exactly the definitions of: the signed report when the
// link names one (`signedRef`), else the one report whose pass names they are. A checksum proves a
// value, not the name it travels under, so a dropped, renamed or repeated name is refused here;
// the failure names the fault, and is empty when the names fit.
std::string namesFault(const std::vector<LinkParameter>& found,
                       const std::vector<ReportDefinitions>& reports,
                       std::optional<std::int32_t> signedRef) {
  std::set<std::string> names;
  for (const LinkParameter& parameter : found) {
    if (!names.insert(parameter.passName).second) {
      return "the parameter \"" + parameter.passName + "\" is passed more than once";
    }
  }
  const ReportDefinitions* closest = nullptr;
  std::size_t closestShared = 0;
  int exact = 0;
  for (const ReportDefinitions& report : reports) {
    if (signedRef && report.reportRef != *signedRef) continue;
    std::size_t shared = 0;
    for (const std::string& name : names) shared += report.passNames.count(name);
    if (report.passNames == names) ++exact;
    if (closest == nullptr || shared > closestShared ||
        (report.passNames == names && closest->passNames != names)) {
      closest = &report;
      closestShared = shared;
    }
  }
  if (closest == nullptr) return "the link names a report that does not exist";
  if (exact > 1) return "its parameters are those of more than one report";
  if (exact == 1) return {};
  if (!signedRef && closestShared == 0) {
    return names.empty() ? "every report takes parameters, and the link passes none"
                         : "no report takes the parameters " + quoted(names);
  }
  std::set<std::string> missing, unknown;
  for (const std::string& name : closest->passNames) {
    if (!names.contains(name)) missing.insert(name);
  }
  for (const std::string& name : names) {
    if (!closest->passNames.contains(name)) unknown.insert(name);
  }
  std::string fault;
  if (!missing.empty()) {
    fault = "it lacks " + quoted(missing) + " of the report \"" + closest->name + "\"";
  }
  if (!unknown.empty()) {
    fault += (fault.empty() ? "it passes " : ", and passes ") + quoted(unknown) +
             (fault.empty() ? ", which the report \"" + closest->name + "\" does not take"
                            : ", which it does not take");
  }
  return fault;
}

std::int64_t secondsSince1970() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CheckedLink checkRenderLink(const Page& link, const std::string& key) {
  std::string fault;
  std::optional<std::int32_t> signedRef;
  std::string parametersText = link.rawQuery();
  // Signed links carry the report, an expiry and a signature over the whole query after the
  // checksums; nothing of an unsigned or altered one is trusted.
  if (reportLinksSigned()) {
    const ReportLinkCheck check = checkReportLink(link.rawQuery(), secondsSince1970());
    if (check.valid()) {
      signedRef = check.reportRef;
      parametersText = check.parameters;
    } else {
      fault = check.failure;
      parametersText = check.parameters;
    }
  }
  std::vector<LinkParameter> found;
  std::optional<std::int32_t> declared;
  bool wellFormed = fault.empty();
  std::string_view query = parametersText;
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view item = query.substr(0, end);
    query.remove_prefix(std::min(end + 1, query.size()));
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    const std::string name(item.substr(0, equals));
    const std::string_view raw =
        equals == std::string_view::npos ? std::string_view() : item.substr(equals + 1);
    if (name == "ParamCount") {
      try {
        declared = link.number(std::string(raw));
      } catch (const PageError&) {
        wellFormed = false;
      }
    } else if (name.rfind("PCheckSum", 0) == 0) {
      // A checksum belongs to the parameter before it and carries that parameter's position.
      const bool inPlace = !found.empty() && !found.back().hasChecksum &&
                           name == "PCheckSum" + std::to_string(found.size());
      if (!inPlace) {
        wellFormed = false;
        continue;
      }
      found.back().checksum = std::string(raw);
      found.back().hasChecksum = true;
    } else {
      const std::optional<std::string> passName = decodeLinkValue(name);
      const std::optional<std::string> value = decodeLinkValue(raw);
      if (!passName || !value) {
        wellFormed = false;
        continue;
      }
      found.push_back({*passName, *value, "", false});
    }
  }
  if (fault.empty() && !declared) {
    fault = "it has no ParamCount";
  } else if (fault.empty() && *declared != static_cast<std::int32_t>(found.size())) {
    fault = "its ParamCount is " + std::to_string(*declared) + " but it passes " +
            std::to_string(found.size()) + " parameters";
  }
  if (fault.empty())
    fault = namesFault(found, reportDefinitions(link.options().connectionString), signedRef);
  wellFormed = wellFormed && fault.empty();

  LibraryObject digest("Orvane.cMD5");
  CheckedLink checked;
  checked.valid = wellFormed;
  for (LinkParameter& parameter : found) {
    const std::string expected = digest.call("md5", {parameter.value + key}).toString();
    parameter.valid = parameter.hasChecksum && sameSecret(parameter.checksum, expected);
    checked.valid = checked.valid && parameter.valid;
  }
  checked.parameters = std::move(found);
  checked.fault = std::move(fault);
  return checked;
}

}  // namespace orvane::web::pages
