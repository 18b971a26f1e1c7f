#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "orvane/error.hpp"
#include "orvane/report_enums.hpp"
#include "web/late_bound.hpp"
#include "web/pages/form_errors.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/pages/render_link.hpp"
#include "web/pages/report_view.hpp"
#include "web/queries/site_data.hpp"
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

// A status outside the three known constants still gets a text with its number, so an unexpected
// value in the table does not stop the page.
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

// Links and redirects to a page instance are built from this path, and the render link adds
// "/link" to it.
std::string pagePath(std::int16_t report, std::int32_t page) {
  return "/reports/" + std::to_string(report) + "/pages/" + std::to_string(page);
}

// The report, loaded with every page instance and its parameters; 404 when there is none.
LibraryObject loadReport(std::int16_t reference) {
  LibraryObject report("Orvane.Report");
  try {
    report.call("LoadReport", {reference, std::string(kUserContext), ""});
  } catch (const Error& failure) {
    // The library finds no row of that report: a person followed a stale link or typed a number,
    // so the page says so in words and leads to the list of reports.
    if (failure.number != err::NoCurrentRecord) throw;
    throw notFound("There is no report " + std::to_string(reference) + ".", "/reports",
                   "The reports");
  }
  return report;
}

// The range test has to come before the cast: the library is given a 16-bit number, and 65537
// would otherwise wrap round to 1 and open another report. Here it gives a 404, as 0 and negative
// numbers do.
std::int16_t reportNumber(const Page& page) {
  const std::int32_t reference = page.pathNumber(1);
  if (reference < 1 || reference > 32767) throw notFound("There is no such report.");
  return static_cast<std::int16_t>(reference);
}

// The report's page instance of that reference, or nothing.
std::optional<LibraryObject> findPage(LibraryObject& report, std::int32_t reference) {
  // The library's collection counts from 1, so the loop runs up to and including count. The index
  // is a position only; the match is made on ReportPageInstanceRef.
  const std::int32_t count = report.get("PageInstanceCount").toLong();
  for (std::int32_t i = 1; i <= count; ++i) {
    LibraryObject instance(report.call("PageInstanceItem", {i}).toObject());
    if (instance.get("ReportPageInstanceRef").toLong() == reference) return instance;
  }
  return std::nullopt;
}

// Turns a missing instance into a 404, so callers can use the result without a test. The object is
// moved out of the optional.
LibraryObject requirePage(LibraryObject& report, std::int32_t reference) {
  std::optional<LibraryObject> instance = findPage(report, reference);
  if (!instance)
    throw notFound("The report has no page instance number " + std::to_string(reference) + ".");
  return std::move(*instance);
}

// The parameters of a page instance, in the order of its set.
std::vector<LibraryObject> parameters(LibraryObject& instance) {
  // The set is an object of its own, with items numbered from 1 like the page instances.
  LibraryObject set(instance.get("ParameterSet").toObject());
  std::vector<LibraryObject> list;
  const std::int32_t count = set.get("ParameterCount").toLong();
  for (std::int32_t i = 1; i <= count; ++i) list.emplace_back(set.call("item", {i}).toObject());
  return list;
}

// The setting is optional, and without it the link pages answer 503. Both callers ask for the key
// first, before they create any library object. The reference returned points into the page's
// options, so it must not outlive them.
const std::string& hashKey(const Page& page) {
  if (!page.options().reportHashKey) {
    throw PageError(503,
                    "Report links need the setting ORVANE_REPORT_HASH_KEY; the site was "
                    "started without it.");
  }
  return *page.options().reportHashKey;
}

// The report a verified link names, run with its values; nothing for a report the site cannot show.
std::optional<ReportResult> linkedReport(const Page& page, const CheckedLink& checked) {
  std::set<std::string> passNames;
  std::map<std::string, std::string> values;
  for (const LinkParameter& parameter : checked.parameters) {
    passNames.insert(parameter.passName);
    values[parameter.passName] = parameter.value;
  }
  return runReport(page.options().connectionString, passNames, values);
}

// The value a report parameter's box stands for when it is empty; render links send it empty.
constexpr std::string_view kEmptyValue = "[/NULL]";

// How a parameter is edited and checked, from its own type or, while that is unknown, its
// definition's.
enum class ValueKind { Number, Currency, Date, DateTime, Boolean, Text };

ValueKind valueKind(LibraryObject& parameter) {
  std::int32_t type = parameter.get("ParameterDataType").toLong();
  if (type != rpdtNumber && type != rpdtCurrency && type != rpdtDate && type != rpdtDateTime &&
      type != rpdtBoolean && type != rpdtText)
    type = parameter.get("ParameterDefValueType").toLong();
  switch (type) {
    case rpdtNumber:
      return ValueKind::Number;
    case rpdtCurrency:
      return ValueKind::Currency;
    case rpdtDate:
      return ValueKind::Date;
    case rpdtDateTime:
      return ValueKind::DateTime;
    case rpdtBoolean:
      return ValueKind::Boolean;
    default:
      return ValueKind::Text;
  }
}

std::string fieldName(LibraryObject& parameter) {
  return "value" + parameter.get("ParameterDefinitionRef").toString();
}

// The words a person knows the parameter by: its prompt, else its definition's, else its name.
std::string parameterLabel(LibraryObject& parameter) {
  for (const char* property : {"ParameterPrompt", "ParameterDefPrompt", "ParameterName"}) {
    std::string text = parameter.get(property).toString();
    if (!text.empty()) return text;
  }
  return parameter.get("ParameterDefPassName").toString();
}

bool isTrueText(const std::string& text) {
  return text == "True" || text == "true" || text == "1" || text == "-1";
}

// A number as the report reads one: an optional sign, digits and at most one decimal point.
bool isParameterNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  bool digit = false;
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A date in the stored form yyyy-mm-dd (what a date box posts) that exists on the calendar.
bool isStoredDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const std::string dayFirst = std::string(text.substr(8, 2)) + "-" +
                               std::string(text.substr(5, 2)) + "-" +
                               std::string(text.substr(0, 4));
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == '-' || (c >= '0' && c <= '9'); }) &&
         isFormDate(dayFirst);
}

bool isTwoDigits(std::string_view text, int highest) {
  return text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9' &&
         (text[0] - '0') * 10 + (text[1] - '0') <= highest;
}

// A date and time in the stored form "yyyy-mm-dd hh:mm:ss" for one as a date-and-time box posts
// it ("yyyy-mm-ddThh:mm", seconds optional) or as stored (a space for the "T"); nothing for a
// moment that does not exist.
std::optional<std::string> storedDateTime(std::string_view text) {
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  if ((text[10] != 'T' && text[10] != ' ') || text[13] != ':') return std::nullopt;
  const std::string_view seconds = text.size() == 19 ? text.substr(17, 2) : "00";
  if (text.size() == 19 && text[16] != ':') return std::nullopt;
  if (!isStoredDate(text.substr(0, 10)) || !isTwoDigits(text.substr(11, 2), 23) ||
      !isTwoDigits(text.substr(14, 2), 59) || !isTwoDigits(seconds, 59))
    return std::nullopt;
  return std::string(text.substr(0, 10)) + " " + std::string(text.substr(11, 5)) + ":" +
         std::string(seconds);
}

// The stored text of a typed value ("[/NULL]" for an empty box); nothing, with a message in
// `errors`, for a value of the wrong kind.
std::optional<std::string> storedParameterText(ValueKind kind, const std::string& value,
                                               const std::string& label, const std::string& field,
                                               FormErrors& errors) {
  const auto refuse = [&](const std::string& message) {
    errors.add(field, label + " " + message);
    return std::nullopt;
  };
  if (value.size() > 255) return refuse("has at most 255 characters.");
  switch (kind) {
    case ValueKind::Boolean:
      if (value != "True" && value != "False") return refuse("is ticked or not.");
      return value;
    case ValueKind::Number:
      if (value.empty()) return std::string(kEmptyValue);
      if (!isParameterNumber(value)) return refuse("is a number, such as 70, or empty.");
      return value;
    case ValueKind::Currency:
      if (value.empty()) return std::string(kEmptyValue);
      if (!isParameterNumber(value)) return refuse("is an amount, such as 12.50, or empty.");
      return value;
    case ValueKind::Date:
      if (value.empty()) return std::string(kEmptyValue);
      if (!isStoredDate(value)) return refuse("is a date that exists, or empty.");
      return value;
    case ValueKind::DateTime: {
      if (value.empty()) return std::string(kEmptyValue);
      std::optional<std::string> stored = storedDateTime(value);
      if (!stored) return refuse("is a date and time that exist, or empty.");
      return stored;
    }
    case ValueKind::Text:
      return value.empty() ? std::string(kEmptyValue) : value;
  }
  return value;
}

// A stored value in words for the report's page list: "empty", "yes" or "no" where the stored
// text is a marker.
std::string shownValue(LibraryObject& parameter) {
  std::string value = parameter.get("ParameterValue").toString();
  if (value == kEmptyValue || value.empty()) return "empty";
  if (valueKind(parameter) == ValueKind::Boolean) return isTrueText(value) ? "yes" : "no";
  return value;
}

// An input of that type (with a step for number and time boxes, when not empty); a box with a
// message names it as its description.
Markup parameterInput(const std::string& type, const std::string& field, const std::string& value,
                      bool invalid, const std::string& step = {}) {
  if (invalid && !step.empty()) {
    return voidElement("input", {{"type", type},
                                 {"id", field},
                                 {"name", field},
                                 {"value", value},
                                 {"step", step},
                                 {"aria-invalid", "true"},
                                 {"aria-describedby", "error-" + field}});
  }
  if (invalid) {
    return voidElement("input", {{"type", type},
                                 {"id", field},
                                 {"name", field},
                                 {"value", value},
                                 {"aria-invalid", "true"},
                                 {"aria-describedby", "error-" + field}});
  }
  if (!step.empty()) {
    return voidElement(
        "input",
        {{"type", type}, {"id", field}, {"name", field}, {"value", value}, {"step", step}});
  }
  return voidElement("input", {{"type", type}, {"id", field}, {"name", field}, {"value", value}});
}

// The step of a number box: any decimals for a number; pence for an amount, unless the value
// shown has more places than that, which the browser would otherwise refuse to send back.
std::string numberStep(ValueKind kind, const std::string& shown) {
  if (kind != ValueKind::Currency) return "any";
  const std::size_t point = shown.find('.');
  return point != std::string::npos && shown.size() - point - 1 > 2 ? "any" : "0.01";
}

// The box for one parameter with the value to show (stored text, or what a person typed); an
// empty value is an empty box, labelled "empty" beside it.
Markup parameterControl(ValueKind kind, const std::string& field, const std::string& value,
                        bool invalid) {
  const std::string shown = value == kEmptyValue ? std::string() : value;
  switch (kind) {
    case ValueKind::Boolean:
      // An unticked box posts nothing, so a hidden "False" comes first.
      return voidElement("input", {{"type", "hidden"}, {"name", field}, {"value", "False"}}) +
             (isTrueText(value) ? voidElement("input", {{"type", "checkbox"},
                                                        {"id", field},
                                                        {"name", field},
                                                        {"value", "True"},
                                                        {"checked", "checked"}})
                                : parameterInput("checkbox", field, "True", invalid));
    case ValueKind::Number:
    case ValueKind::Currency:
    case ValueKind::Date: {
      const bool number = kind != ValueKind::Date;
      // A typed value the browser would not show in a number or date box stays in a text box.
      const bool fits = shown.empty() || (number ? isParameterNumber(shown) : isStoredDate(shown));
      const std::string type = !fits ? "text" : number ? "number" : "date";
      Markup box = parameterInput(type, field, shown, invalid,
                                  fits && number ? numberStep(kind, shown) : "");
      if (shown.empty()) box += element("span", {{"class", "hint"}}, Markup::text(" empty"));
      return box;
    }
    case ValueKind::DateTime: {
      // The box shows "yyyy-mm-ddThh:mm[:ss]"; a value it cannot show stays in a text box.
      const std::optional<std::string> moment =
          shown.empty() ? std::optional<std::string>("") : storedDateTime(shown);
      Markup box;
      if (!moment) {
        box = parameterInput("text", field, shown, invalid);
      } else if (moment->empty()) {
        box = parameterInput("datetime-local", field, "", invalid);
      } else {
        std::string local = *moment;
        local[10] = 'T';
        const bool wholeMinute = local.ends_with(":00");
        if (wholeMinute) local.resize(16);
        box = parameterInput("datetime-local", field, local, invalid, wholeMinute ? "" : "1");
      }
      if (shown.empty()) box += element("span", {{"class", "hint"}}, Markup::text(" empty"));
      return box;
    }
    case ValueKind::Text:
      break;
  }
  Markup box = parameterInput("text", field, shown, invalid);
  if (shown.empty()) box += element("span", {{"class", "hint"}}, Markup::text(" empty"));
  return box;
}

// The parameter form with the values given (stored ones, or those a person typed).
void showParameters(Page& page, std::int16_t reference, LibraryObject& report,
                    LibraryObject& instance, const std::map<std::string, std::string>& typed,
                    const FormErrors& errors, int status) {
  Markup rows;
  for (LibraryObject& parameter : parameters(instance)) {
    const std::string field = fieldName(parameter);
    const auto value = typed.find(field);
    const Markup control =
        parameterControl(
            valueKind(parameter), field,
            value == typed.end() ? parameter.get("ParameterValue").toString() : value->second,
            errors.has(field)) +
        errors.beside(field);
    // One child in the cell, so that the message stays under its box where cells stack on a phone.
    rows += element("tr", element("td", element("label", {{"for", field}},
                                                Markup::text(parameterLabel(parameter)))) +
                              element("td", element("div", control)) +
                              element("td", parameter.get("ParameterDefPassName").toString()));
  }
  page.show(instance.get("PageName").toString() + " – " + report.get("ReportName").toString(),
            renderTemplate("report_parameters",
                           {{"errors", errors.summary()},
                            {"action", Markup::text(page.path())},
                            {"token", page.tokenField()},
                            {"rows", rows},
                            {"back", Markup::text("/reports/" + std::to_string(reference))}}),
            status);
}

Markup resultTable(const ReportResult& result) {
  Markup head;
  for (const std::string& column : result.columns)
    head += element("th", {{"scope", "col"}}, Markup::text(column));
  Markup body;
  for (const std::vector<std::string>& row : result.rows) {
    Markup cells;
    for (const std::string& cell : row) cells += element("td", cell);
    body += element("tr", cells);
  }
  if (result.rows.empty()) {
    return element("h2", result.caption) +
           element("p", {{"class", "empty"}}, Markup::text("No row matches these parameters."));
  }
  return element("h2", result.caption) +
         element("p", {{"class", "report-count"}},
                 Markup::text(std::to_string(result.rows.size()) +
                              (result.rows.size() == 1 ? " row" : " rows"))) +
         element("table", {{"class", "list report-result"}},
                 element("thead", element("tr", head)) + element("tbody", body));
}

}  // namespace

void reports(Page& page) {
  std::vector<std::vector<Markup>> rows;
  for (const queries::ReportRow& row : queries::reportList(page.options().connectionString)) {
    rows.push_back({link("/reports/" + std::to_string(row.ref), row.name),
                    Markup::text(statusName(row.status))});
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
      values += element("li", parameterLabel(parameter) + ": " + shownValue(parameter));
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
  // The name is checked before the report is loaded, so a refused form does not reach the library.
  LibraryObject report = loadReport(reference);
  report.call("CreateNewPageInstance", {reference, name, std::string(kUserContext), ""});
  // Read after the creation, when the current page instance is the new one; its reference leads
  // the redirect to the form where its parameters are filled in.
  LibraryObject created(report.call("CurrentPageInstance").toObject());
  page.flash("The page instance " + name + " is created.");
  page.redirect(pagePath(reference, created.get("ReportPageInstanceRef").toLong()));
}

void pageParameters(Page& page) {
  const std::int16_t reference = reportNumber(page);
  LibraryObject report = loadReport(reference);
  LibraryObject instance = requirePage(report, page.pathNumber(2));
  showParameters(page, reference, report, instance, {}, {}, 200);
}

void savePageParameters(Page& page) {
  const std::int16_t reference = reportNumber(page);
  LibraryObject report = loadReport(reference);
  LibraryObject instance = requirePage(report, page.pathNumber(2));
  // Every value is checked before the first is put, so a refused form changes nothing.
  FormErrors errors;
  std::map<std::string, std::string> typed;
  std::vector<std::pair<LibraryObject*, std::string>> changes;
  std::vector<LibraryObject> list = parameters(instance);
  for (LibraryObject& parameter : list) {
    const std::string field = fieldName(parameter);
    const std::vector<std::string> values = page.formValues(field);
    if (values.empty()) continue;
    // A ticked box posts its "True" after the hidden "False".
    const std::string& value = values.back();
    typed[field] = value;
    // A value sent back as it is stored is kept, whatever its kind: another program may have
    // stored it in a form the boxes do not write, and the form must still save the others.
    const std::string was = parameter.get("ParameterValue").toString();
    if (value == was || (value.empty() && was == kEmptyValue)) continue;
    std::optional<std::string> stored =
        storedParameterText(valueKind(parameter), value, parameterLabel(parameter), field, errors);
    if (stored && *stored != was) changes.emplace_back(&parameter, std::move(*stored));
  }
  if (!errors.empty()) {
    showParameters(page, reference, report, instance, typed, errors, 422);
    return;
  }
  for (auto& [parameter, value] : changes) {
    parameter->put("ParameterValue", value);
    parameter->put("ParameterUserDefined", true);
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
  // The upper limit protects the cast to 16 bits in the next call, which would otherwise turn a
  // large number into a different reference.
  if (instanceRef > 32767) throw notFound("The report has no such page instance.");
  report.call("SetupReportToRender", {reference, static_cast<std::int16_t>(instanceRef), ""});
  // The result is dropped; the call is there for its 404 when the report has no such instance,
  // before the current one is used.
  requirePage(report, instanceRef);
  LibraryObject current(report.call("CurrentPageInstance").toObject());
  // Added before the URL is requested, so that the user's name is among the instance's parameters
  // by then. A session without a user gets a fixed text in its place.
  current.call(
      "AddTempParameter",
      {"CurrentUser", page.session().user.empty() ? "Reference site" : page.session().user});
  Arguments arguments;
  // The key is the first argument; the second is marked as omitted instead of being passed as an
  // empty text.
  arguments.add(key).omit();
  const std::string url = report.call("ReportRenderURL", arguments).toString();
  page.show("Render link – " + current.get("PageName").toString(),
            renderTemplate("report_link",
                           {{"url", Markup::text(url)},
                            {"back", Markup::text("/reports/" + std::to_string(reference))}}));
}

void reportPage(Page& page) {
  const CheckedLink checked = checkRenderLink(page, hashKey(page));
  Markup rows;
  int position = 0;
  for (const LinkParameter& parameter : checked.parameters) {
    rows += element(
        "tr", element("td", std::to_string(++position)) + element("td", parameter.passName) +
                  element("td", parameter.value) +
                  element("td", {{"class", parameter.valid ? "check-valid" : "check-invalid"}},
                          Markup::text(parameter.valid ? "valid" : "does not match")));
  }
  const std::string verdict =
      checked.valid ? "Every checksum is valid: the report is shown with these parameters."
      : checked.fault.empty()
          ? "This report link has been changed or is incomplete, so the report is not shown."
          : "This report link has been changed or is incomplete, so the report is not shown: " +
                checked.fault + ".";
  Markup shown;
  if (checked.valid) {
    if (const std::optional<ReportResult> result = linkedReport(page, checked)) {
      // The report comes first: it is what the link was opened for; its checks follow.
      shown = element(
          "section", {{"class", "card"}},
          resultTable(*result) +
              element("p", link("/reports/render.csv?" + page.rawQuery(), "Download as CSV")));
    } else {
      shown = element("p", "The reference site has no report of its own for these parameters.");
    }
  }
  page.show("Report page",
            renderTemplate("report_page",
                           {{"verdictClass", Markup::text(checked.valid ? "flash" : "form-errors")},
                            {"verdict", Markup::text(verdict)},
                            {"rows", rows},
                            {"report", shown}}),
            checked.valid ? 200 : 403);
}

void reportPageCsv(Page& page) {
  const CheckedLink checked = checkRenderLink(page, hashKey(page));
  if (!checked.valid) {
    throw PageError(403, "This report link has been changed or is incomplete" +
                             (checked.fault.empty() ? std::string() : ": " + checked.fault) + ".");
  }
  const std::optional<ReportResult> result = linkedReport(page, checked);
  if (!result) throw notFound("The reference site has no report of its own for these parameters.");
  page.header("Content-Disposition", "attachment; filename=\"report.csv\"");
  page.send(reportCsv(*result), "text/csv; charset=utf-8");
}

}  // namespace orvane::web::pages
