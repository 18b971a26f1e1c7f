#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "mailmerge/email_check.hpp"
#include "mailmerge/merge_statements.hpp"
#include "orvane/mailmerge.hpp"
#include "site/html_encode.hpp"
#include "text/unicode.hpp"

namespace orvane {

namespace {

// One item of a reference list as a decimal: an optional sign and digits, spaces around allowed.
// Anything else fails with 13 and a number past the range of a key with 6, so that no caller text
// reaches the statement.
std::string wholeNumber(std::string_view item) {
  const std::string text = text::trim(item);
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  // The sign is removed by hand because from_chars does not accept a plus; the digit test that
  // follows then rejects a second sign.
  if (!digits.empty() && (negative || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    throw err::standard(err::TypeMismatch);
  }
  std::int64_t value = 0;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The magnitude is compared without its sign, so a negative number may be one larger:
  // -2147483648 passes and 2147483648 overflows. A number too long even for 64 bits is reported by
  // from_chars.
  if (failure != std::errc() ||
      value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0)) {
    throw err::standard(err::Overflow);
  }
  // Printing the parsed value normalises the item: " +007 " becomes "7".
  return std::to_string(negative ? -value : value);
}

// The comma list of e-mail record numbers, each item read as a whole number, in the given order.
std::string referenceList(std::string_view emailRefs) {
  std::string numbers;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = emailRefs.find(',', start);
    if (!numbers.empty()) numbers += ',';
    // For the last item comma is npos, and substr cuts the oversized count at the end of the text.
    // An empty item, as in "3,,5" or after a trailing comma, fails in wholeNumber.
    numbers += wholeNumber(emailRefs.substr(start, comma - start));
    if (comma == std::string_view::npos) return numbers;
    start = comma + 1;
  }
}

// "Company Forenames Surname (address)" of each record, a piece left out when it is Null; a Null
// address makes the whole text Null. Ordered by surname, or company where there is none.
std::string recipientStatement(const db::Dialect& dialect, const std::string& numbers) {
  // Built by appending, since GCC 12 gives a false -Wrestrict warning for `" " + std::string(...)`
  // in optimised builds once this function is inlined.
  std::string plus = " ";
  plus.append(dialect.concat()).push_back(' ');
  const auto piece = [&](std::string_view column) {
    return dialect.isNull(std::string(column) + plus + "' ', ''");
  };
  return "SELECT " + piece("o.company_name") + plus + piece("i.forenames") + plus +
         piece("i.surname") + plus + "'('" + plus + "e.email_address" + plus +
         "')' AS display_name FROM email e"
         " LEFT OUTER JOIN individual i ON i.individual_ref = e.individual_ref"
         " LEFT OUTER JOIN organisation o ON o.organisation_ref = e.organisation_ref"
         " WHERE e.email_ref IN (" +
         numbers + ") ORDER BY " + dialect.isNull("i.surname, o.company_name");
}

// One column of an e-mail record, with the replacement for Null as the statement writes it.
std::string emailColumn(std::string_view columnAndReplacement, std::int32_t emailRef) {
  return "SELECT " + db::currentDialect().isNull(columnAndReplacement) +
         " FROM email WHERE email_ref= " + std::to_string(emailRef);
}

}  // namespace

std::string MailMerge::getEmailAddressesWork(std::string& emailRefs,
                                             std::string& /*connectionString*/) {
  mergeFields_.clear();
  if (text::length16(emailRefs) < 2) {
    LastError = "No email refs entered";
    return {};
  }
  std::string options;
  std::string statement;
  mailmerge::trapWithStatement(*this, statement, [&] {
    const std::string numbers = referenceList(emailRefs);
    statement = recipientStatement(db::currentDialect(), numbers);
    db::forEachRow(statement, [&](const db::Rows& rows) {
      options += "<option>" + general::HtmlEncode(rows.field(0).toString()) + "</option>";
    });
  });
  return options;
}

bool MailMerge::checkEmailAddressWork(std::string& emailAddress) {
  return general::IsValidEmail(emailAddress);
}

std::int32_t MailMerge::getIndividualRefWork(std::int32_t& emailRef) {
  return general::LookupValue(emailColumn("individual_ref,0", emailRef), "").toLong();
}

std::string MailMerge::getEmailAddressWork(std::int32_t& emailRef) {
  std::string address;
  frame::trapped(
      [&] {
        std::string found =
            general::LookupValue(emailColumn("email_address,''", emailRef), "").toString();
        if (CheckEmailAddress(found)) address = std::move(found);
      },
      [&](const Error& failure) { LastError = frame::numberAndDescription(failure); });
  return address;
}

std::int32_t MailMerge::GetMemberRef(std::int32_t individual, std::int32_t organisation) {
  std::string statement =
      individual < 1
          ? "SELECT member_ref FROM member WHERE organisation_ref = " + std::to_string(organisation)
          : "SELECT member_ref FROM member WHERE individual_ref = " + std::to_string(individual);
  const std::int32_t member = general::LookupValue(statement, "").toLong();
  LastSql = std::move(statement);
  return member;
}

std::string MailMerge::buildEmailTextWork(std::string& emailBody, std::int32_t& emailRef,
                                          std::int32_t& group,
                                          Optional<bool>& ReturnIfMergeValuesFalse,
                                          std::string& /*connectionString*/) {
  const bool suppressWithoutValue = ReturnIfMergeValuesFalse.valueOr(true);
  // The recipient's look-ups share one connection, each statement still on its own.
  const db::CallConnection connection(db::CallReads::EachAlone);
  std::string merged;
  frame::trapped(
      [&] {
        const db::Dialect& dialect = db::currentDialect();
        bool found = false;
        std::int32_t individual = 0;
        std::int32_t organisation = 0;
        db::forEachRow("SELECT " + dialect.isNull("individual_ref,0") + ", " +
                           dialect.isNull("organisation_ref,0") +
                           " FROM email WHERE email_ref= " + std::to_string(emailRef),
                       [&](const db::Rows& rows) {
                         found = true;
                         individual = rows.field(0).toLong();
                         organisation = rows.field(1).toLong();
                       });
        // A missing e-mail record merges with member number 0.
        const std::int32_t member = found ? GetMemberRef(individual, organisation) : 0;
        GetMergeSql(group);
        const std::string memberText = std::to_string(member);
        // Kept across the fields, so that their texts are built in room already made.
        std::string statement;
        std::string room;
        bool suppressed = false;
        for (const auto& [field, sql] : mergeSql_) {
          // The list's keys and statements are texts as a rule; read in place, not copied.
          const std::string* keyText = field.getIf<std::string>();
          const std::string key = keyText != nullptr ? std::string() : field.toString();
          const std::string_view mergeKey = keyText != nullptr ? *keyText : key;
          if (emailBody.find(mergeKey) == std::string::npos) continue;
          // The statements are the site's own; only the member number is put into them.
          if (const std::string* sqlText = sql.getIf<std::string>()) {
            statement.assign(*sqlText);
          } else {
            statement = sql.toString();
          }
          text::replaceAll(statement, "[/MEM]", memberText, room);
          // No value reads as the text "False" would, as a value that is false.
          std::string value = general::LookupText(statement, "");
          if (value.empty() || value == "False") {
            suppressed = suppressed || suppressWithoutValue;
            value.clear();
          }
          text::replaceAll(emailBody, mergeKey, value, room);
        }
        if (!suppressed) merged = emailBody;
      },
      [&](const Error& failure) { LastError = frame::numberAndDescription(failure); });
  return merged;
}

}  // namespace orvane
