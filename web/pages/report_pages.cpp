#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "orvane/report_enums.hpp"
#include "orvane/report_link.hpp"
#include "text/code_page.hpp"
#include "text/unicode.hpp"
#include "web/late_bound.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/session.hpp"
#include "web/site.hpp"

// The report pages: a report's page instances and their parameters (Report, ReportPageInstance,
// ReportParameterSet, ReportParameter), the render link signed with the site's hash key, and the
// report page that the link opens, which verifies every checksum before it shows anything.
namespace orvane::web::pages {

namespace {

// The user context of the site's report pages: that of the membership office, whose saved values
// the sample holds.
constexpr std::string_view kUserContext = "membership";

std::string statusName(std::int32_t status) {
  switch (status) {
    case rsRepStatusActive:
      return "Active";
    case rsRepStatusPaused:
      return "Paused";
    case rsRepStatusDeleted:
      return "Deleted";
    default:
      return "Unknown (" + std::to_string(status) + ")";
  }
}

std::string pagePath(std::int16_t report, std::int32_t page) {
  return "/reports/" + std::to_string(report) + "/pages/" + std::to_string(page);
}

// The report, loaded with every page instance and its parameters; 404 when there is none.
LibraryObject loadReport(std::int16_t reference) {
  LibraryObject report("Orvane.Report");
  report.call("LoadReport", {reference, std::string(kUserContext), ""});
  return report;
}

std::int16_t reportNumber(const Page& page) {
  const std::int32_t reference = page.pathNumber(1);
  if (reference < 1 || reference > 32767) throw notFound("There is no such report.");
  return static_cast<std::int16_t>(reference);
}

// The report's page instance of that reference, or nothing.
std::optional<LibraryObject> findPage(LibraryObject& report, std::int32_t reference) {
  const std::int32_t count = report.get("PageInstanceCount").toLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    LibraryObject instance(report.call("PageInstanceItem", {i}).toObject());
    if (instance.get("ReportPageInstanceRef").toLong() == reference) return instance;
  }
  return std::nullopt;
}

LibraryObject requirePage(LibraryObject& report, std::int32_t reference) {
  std::optional<LibraryObject> instance = findPage(report, reference);
  if (!instance)
    throw notFound("The report has no page instance number " + std::to_string(reference) + ".");
  return std::move(*instance);
}

// The parameters of a page instance, in the order of its set.
std::vector<LibraryObject> parameters(LibraryObject& instance) {
  LibraryObject set(instance.get("ParameterSet").toObject());
  std::vector<LibraryObject> list;
  const std::int32_t count = set.get("ParameterCount").toLong();
  for (std::int32_t i = 1; i <= count; ++i) list.emplace_back(set.call("item", {i}).toObject());
  return list;
}

const std::string& hashKey(const Page& page) {
  if (!page.options().reportHashKey) {
    throw PageError(503,
                    "Report links need the setting ORVANE_REPORT_HASH_KEY; the site was "
                    "started without it.");
  }
  return *page.options().reportHashKey;
}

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
  const text::CodePage& codePage = text::CodePage::server();
  std::u16string units;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const auto c = static_cast<unsigned char>(encoded[i]);
    if (c == '+') {
      units += u' ';
    } else if (c != '%') {
      units += c < 128 ? std::u16string(1, c) : codePage.charOf(c);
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
      units += codePage.charOf(static_cast<unsigned char>(high * 16 + low));
      i += 2;
    }
  }
  return text::toUtf8(units);
}

struct LinkParameter {
  std::string passName;
  std::string value;
  std::string checksum;
  bool hasChecksum = false;
};

// A report as a render link names it: by the pass names of its parameter definitions.
struct ReportDefinitions {
  std::int32_t reportRef = 0;
  std::string name;
  std::set<std::string> passNames;
};

// Every report with the pass names of its definitions.
std::vector<ReportDefinitions> reportDefinitions(const std::string& connectionString) {
  std::map<std::int32_t, ReportDefinitions> reports;
  for (const Record& row : selectRows(connectionString,
                                      "SELECT report_ref AS ref, COALESCE(report_name, '') AS name "
                                      "FROM report")) {
    const std::int32_t ref = row.number("ref");
    reports[ref] = {ref, row["name"], {}};
  }
  for (const Record& row : selectRows(connectionString,
                                      "SELECT report_ref AS ref, parameter_pass_name AS pass "
                                      "FROM report_parameter_definition")) {
    const auto found = reports.find(row.number("ref"));
    if (found != reports.end()) found->second.passNames.insert(row["pass"]);
  }
  std::vector<ReportDefinitions> list;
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

void reports(Page& page) {
  std::vector<std::vector<Markup>> rows;
  for (const Record& row : selectRows(page.options().connectionString,
                                      "SELECT report_ref AS ref, COALESCE(report_name, '') AS "
                                      "name, COALESCE(report_status, 0) AS status FROM report "
                                      "ORDER BY report_name, report_ref")) {
    rows.push_back({link("/reports/" + row["ref"], row["name"]),
                    Markup::text(statusName(row.number("status")))});
  }
  page.show("Reports", table({"Report", "Status"}, rows, "There is no report."));
}

void report(Page& page) {
  const std::int16_t reference = reportNumber(page);
  LibraryObject report = loadReport(reference);
  std::vector<std::vector<Markup>> rows;
  const std::int32_t count = report.get("PageInstanceCount").toLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    LibraryObject instance(report.call("PageInstanceItem", {i}).toObject());
    const std::int32_t instanceRef = instance.get("ReportPageInstanceRef").toLong();
    Markup values;
    for (LibraryObject& parameter : parameters(instance)) {
      values += element("li", parameter.get("ParameterName").toString() + ": " +
                                  parameter.get("ParameterValue").toString());
    }
    rows.push_back({Markup::text(instance.get("PageName").toString()),
                    Markup::text(instance.get("PageReportRef").toString()),
                    element("ul", {{"class", "plain"}}, values),
                    link(pagePath(reference, instanceRef), "Edit parameters") +
                        Markup::literal(" · ") +
                        link(pagePath(reference, instanceRef) + "/link", "Render link")});
  }
  const std::string name = report.get("ReportName").toString();
  page.show(
      name,
      renderTemplate(
          "report",
          {{"details",
            element("section", {{"class", "card"}},
                    details({{"Report", name},
                             {"Status", statusName(report.get("ReportStatus").toLong())},
                             {"Report file", report.get("ReportFileNameNew").toString()},
                             {"Parameters", report.get("OriginalParameterCount").toString()}}))},
           {"pages", table({"Page instance", "Number", "Parameters", ""}, rows,
                           "The report has no page instance yet.")},
           {"newAction", Markup::text("/reports/" + std::to_string(reference) + "/pages")},
           {"token", page.tokenField()}}));
}

void createPageInstance(Page& page) {
  const std::int16_t reference = reportNumber(page);
  const std::string name = page.form("pageName");
  if (name.empty() || name.size() > 100)
    throw badRequest("A page instance has a name of 1 to 100 characters.");
  LibraryObject report = loadReport(reference);
  report.call("CreateNewPageInstance", {reference, name, std::string(kUserContext), ""});
  LibraryObject created(report.call("CurrentPageInstance").toObject());
  page.flash("The page instance " + name + " is created.");
  page.redirect(pagePath(reference, created.get("ReportPageInstanceRef").toLong()));
}

void pageParameters(Page& page) {
  const std::int16_t reference = reportNumber(page);
  LibraryObject report = loadReport(reference);
  LibraryObject instance = requirePage(report, page.pathNumber(2));
  Markup rows;
  for (LibraryObject& parameter : parameters(instance)) {
    const std::string field = "value" + parameter.get("ParameterDefinitionRef").toString();
    const std::string prompt = parameter.get("ParameterPrompt").toString();
    rows += element(
        "tr",
        element("td",
                element("label", {{"for", field}},
                        Markup::text(prompt.empty() ? parameter.get("ParameterName").toString()
                                                    : prompt))) +
            element("td",
                    voidElement("input", {{"id", field},
                                          {"name", field},
                                          {"value", parameter.get("ParameterValue").toString()}})) +
            element("td", parameter.get("ParameterDefPassName").toString()));
  }
  page.show(instance.get("PageName").toString() + " – " + report.get("ReportName").toString(),
            renderTemplate("report_parameters",
                           {{"action", Markup::text(page.path())},
                            {"token", page.tokenField()},
                            {"rows", rows},
                            {"back", Markup::text("/reports/" + std::to_string(reference))}}));
}

void savePageParameters(Page& page) {
  const std::int16_t reference = reportNumber(page);
  LibraryObject report = loadReport(reference);
  LibraryObject instance = requirePage(report, page.pathNumber(2));
  for (LibraryObject& parameter : parameters(instance)) {
    const std::string field = "value" + parameter.get("ParameterDefinitionRef").toString();
    if (!page.posted(field)) continue;
    const std::string value = page.form(field);
    if (value.size() > 255) throw badRequest("A parameter value has at most 255 characters.");
    if (value == parameter.get("ParameterValue").toString()) continue;
    parameter.put("ParameterValue", value);
    parameter.put("ParameterUserDefined", true);
  }
  instance.call("SavePageInstance");
  page.flash("The parameters are saved.");
  page.redirect("/reports/" + std::to_string(reference));
}

void renderLink(Page& page) {
  const std::string& key = hashKey(page);
  std::int16_t reference = reportNumber(page);
  const std::int32_t instanceRef = page.pathNumber(2);
  LibraryObject report("Orvane.Report");
  if (instanceRef > 32767) throw notFound("The report has no such page instance.");
  report.call("SetupReportToRender", {reference, static_cast<std::int16_t>(instanceRef), ""});
  requirePage(report, instanceRef);
  LibraryObject current(report.call("CurrentPageInstance").toObject());
  current.call(
      "AddTempParameter",
      {"CurrentUser", page.session().user.empty() ? "Reference site" : page.session().user});
  Arguments arguments;
  arguments.add(key).omit();
  const std::string url = report.call("ReportRenderURL", arguments).toString();
  page.show("Render link – " + current.get("PageName").toString(),
            renderTemplate("report_link",
                           {{"url", Markup::text(url)},
                            {"back", Markup::text("/reports/" + std::to_string(reference))}}));
}

void reportPage(Page& page) {
  const std::string& key = hashKey(page);
  std::string fault;
  std::optional<std::int32_t> signedRef;
  std::string parametersText = page.rawQuery();
  // Signed links carry the report, an expiry and a signature over the whole query after the
  // checksums; nothing of an unsigned or altered one is trusted.
  if (reportLinksSigned()) {
    const ReportLinkCheck check = checkReportLink(page.rawQuery(), secondsSince1970());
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
        declared = page.number(std::string(raw));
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
    fault = namesFault(found, reportDefinitions(page.options().connectionString), signedRef);
  wellFormed = wellFormed && fault.empty();

  LibraryObject digest("Orvane.cMD5");
  bool allValid = wellFormed;
  Markup rows;
  int position = 0;
  for (const LinkParameter& parameter : found) {
    ++position;
    const std::string expected = digest.call("md5", {parameter.value + key}).toString();
    const bool valid = parameter.hasChecksum && sameSecret(parameter.checksum, expected);
    allValid = allValid && valid;
    rows += element("tr", element("td", std::to_string(position)) +
                              element("td", parameter.passName) + element("td", parameter.value) +
                              element("td", {{"class", valid ? "check-valid" : "check-invalid"}},
                                      Markup::text(valid ? "valid" : "does not match")));
  }
  const std::string verdict =
      allValid ? "Every checksum is valid: the report is shown with these parameters."
      : fault.empty()
          ? "This report link has been changed or is incomplete, so the report is not shown."
          : "This report link has been changed or is incomplete, so the report is not shown: " +
                fault + ".";
  page.show("Report page",
            renderTemplate("report_page",
                           {{"verdictClass", Markup::text(allValid ? "flash" : "form-errors")},
                            {"verdict", Markup::text(verdict)},
                            {"rows", rows}}),
            allValid ? 200 : 403);
}

}  // namespace orvane::web::pages
