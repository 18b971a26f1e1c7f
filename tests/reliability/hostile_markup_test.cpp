// Values that try to become markup: every form value with script and attribute payloads comes
// out encoded, never as an element or attribute of its own, and column keys of the duplicate
// search that carry SQL are refused before any search runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/dedupe.hpp"
#include "orvane/error.hpp"
#include "site/html_encode.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
using Arguments = std::vector<std::pair<std::string, Variant>>;

const char* const kScriptPayloads[] = {
    "\"><script>alert(1)</script>",
    "' onmouseover='alert(1)",
    "\" onfocus=\"alert(1)\" autofocus=\"",
    "</textarea></td></tr><img src=x onerror=alert(1)>",
    "<svg/onload=alert(1)>",
    "javascript:alert(1)",
    "&lt;script&gt;",
    "<!--",
};

// The elements of a fragment as a browser's tokenizer meets them, in order: each tag's name with
// its attribute names. Attribute values, quoted or not, and the text between tags are skipped.
std::vector<std::string> elements(const std::string& html) {
  std::vector<std::string> found;
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  std::size_t pos = 0;
  while ((pos = html.find('<', pos)) != std::string::npos) {
    ++pos;
    if (pos >= html.size() || !(letter(html[pos]) || html[pos] == '/' || html[pos] == '!')) {
      continue;
    }
    std::string tag;
    while (pos < html.size() && !space(html[pos]) && html[pos] != '>') {
      tag += static_cast<char>(std::tolower(static_cast<unsigned char>(html[pos++])));
    }
    std::vector<std::string> attributes;
    while (pos < html.size() && html[pos] != '>') {
      if (space(html[pos]) || html[pos] == '/') {
        ++pos;
        continue;
      }
      std::string name;
      while (pos < html.size() && !space(html[pos]) && html[pos] != '=' && html[pos] != '>') {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[pos++])));
      }
      attributes.push_back(name);
      while (pos < html.size() && space(html[pos])) ++pos;
      if (pos >= html.size() || html[pos] != '=') continue;
      ++pos;
      while (pos < html.size() && space(html[pos])) ++pos;
      if (pos < html.size() && (html[pos] == '"' || html[pos] == '\'')) {
        const std::size_t end = html.find(html[pos], pos + 1);
        pos = end == std::string::npos ? html.size() : end + 1;
      } else {
        while (pos < html.size() && !space(html[pos]) && html[pos] != '>') ++pos;
      }
    }
    std::sort(attributes.begin(), attributes.end());
    for (const std::string& attribute : attributes) tag += " " + attribute;
    found.push_back(tag);
  }
  return found;
}

// A form of `address` and the arguments it needs besides the value tried.
struct Form {
  const char* member;
  Arguments others;
};

Variant mask(int bits) { return Variant(static_cast<std::int16_t>(bits)); }

const Form kForms[] = {
    {"BuildAddress",
     {{"detailsbitwise", mask(-1)}, {"mandatorybitwise", mask(0)}, {"sfSysRef", 1}}},
    {"BuildEmail", {{"sfEmailTypeList", "30,31"}}},
    {"BuildUser",
     {{"detailsbitwise", mask(-1)},
      {"mandatorybitwise", mask(0)},
      {"IsUpdate", false},
      {"readOnly", ""}}},
    {"BuildCompany",
     {{"detailsbitwise", mask(-1)},
      {"mandatorybitwise", mask(0)},
      {"IsUpdate", false},
      {"readOnly", ""},
      {"showParent", 1}}},
    {"BuildGrabDetails", {{"detailsbitwise", mask(-1)}, {"emptybitwise", mask(0)}}},
};

class HostileMarkup : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
  }

  // The form with one value set, from an object of its own (an address object's first form
  // carries the postcode-finder script, later ones do not); empty text when the form refuses the
  // value.
  static std::string formWith(const Form& shape, const std::string& argument,
                              const std::string& value) {
    Arguments args = shape.others;
    args.emplace_back(argument, value);
    try {
      return callNamed(orvane::create("Orvane.address"), shape.member, args).result.toString();
    } catch (const orvane::Error&) {
      return {};
    }
  }
};

// Every text value of every form (its sf arguments, lists of type codes aside) with each payload
// gives the elements and attributes it gives with a plain value, and shows the payload encoded
// wherever it shows the plain value.
TEST_P(HostileMarkup, FormValuesNeverBecomeElementsOrAttributes) {
  const orvane::ObjectRef form = orvane::create("Orvane.address");
  long tried = 0;
  for (const Form& shape : kForms) {
    for (const orvane::ParameterInfo& parameter :
         form->classInfo().find(shape.member)->parameters) {
      const std::string& name = parameter.name;
      if (!name.starts_with("sf") || name.ends_with("List") ||
          (parameter.type != orvane::VarType::String && parameter.type != orvane::VarType::Empty)) {
        continue;
      }
      const std::string plain = formWith(shape, name, "plainvalue");
      // The postcode finder's prefix is written into its script as a string, escaped for it.
      const bool shown = plain.find("plainvalue") != std::string::npos && name != "sfPafPrefix";
      for (const char* payload : kScriptPayloads) {
        SCOPED_TRACE(std::string(shape.member) + "(" + name + " = " + payload + ")");
        ++tried;
        const std::string html = formWith(shape, name, payload);
        if (plain.empty()) continue;
        EXPECT_EQ(elements(html), elements(plain));
        if (shown) {
          EXPECT_NE(html.find(orvane::general::HtmlEncode(payload)), std::string::npos)
              << "the value is not shown encoded";
        }
      }
    }
  }
  std::printf("figures: hostile input %s: %ld form values with script payloads\n",
              GetParam().c_str(), tried);
}

TEST_P(HostileMarkup, ColumnKeysHoldingSqlAreRefusedBeforeAnySearch) {
  const long members = count("member");
  const char* const keys[] = {
      "individual.surname; DROP TABLE member; --",
      "individual.surname = surname OR 1 = 1 --",
      "individual.surname) UNION SELECT member_ref FROM member --",
      "individual.\"surname\"",
      "individual.surname--",
      "individual .surname",
      "individual.sur name",
      "individual.surname/**/",
      "individual.'surname'",
      "individual.surname\r\n",
      "member.member_ref, member",
      "information_schema.columns.table_name",
  };
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    orvane::dedupe search;
    search.DNSConnectionString = connectionString();
    std::string column = key, value = "Whitfield";
    const orvane::Error refused = orvane::test::failureOf([&] {
      search.addColumns(column, value);
      search.search();
    });
    EXPECT_EQ(refused.number, orvane::err::InvalidProcedureCall) << refused.description;
    EXPECT_EQ(orvane::test::failureOf([&] { search.SearchSQL(); }).number,
              orvane::err::InvalidProcedureCall);
  }
  EXPECT_EQ(count("member"), members);
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileMarkup, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
