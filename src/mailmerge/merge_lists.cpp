#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "mailmerge/merge_statements.hpp"
#include "orvane/mailmerge.hpp"
#include "site/site_settings.hpp"

namespace orvane {

namespace mailmerge {
namespace {

// The merge fields a group may use, each with one of its columns, ordered by description.
std::string groupStatement(std::string_view valueColumn, std::int32_t group) {
  return "SELECT m.merge_field , m." + std::string(valueColumn) +
         " FROM web_mailmerge m JOIN web_mailmerge_permission p ON p.web_mailmerge_ref = "
         "m.web_mailmerge_ref AND web_mailmerge_group_ref = " +
         general::SqlEscape(std::to_string(group)) + " ORDER BY m.merge_description";
}

// The value as a text Variant: kept when it is one already (a merge re-reads the group's
// statements for every recipient), else converted; a Null fails with 94.
Variant asText(Variant value) {
  if (value.getIf<std::string>() != nullptr) return value;
  return Variant(value.toString());
}

// Whether the list holds a text key of exactly these bytes.
bool holdsTextKey(const OrderedMap<>& list, std::string_view key) {
  return std::any_of(list.begin(), list.end(), [key](const auto& entry) {
    const std::string* text = entry.key.template getIf<std::string>();
    return text != nullptr && *text == key;
  });
}

// A merge field and its value as texts; a Null in either fails with 94.
template <class Add>
void forEachField(const std::string& statement, const std::string& connectionString, Add&& add) {
  db::forEachRow(statement, connectionString,
                 [&](const db::Rows& rows) { add(asText(rows.field(0)), asText(rows.field(1))); });
}

}  // namespace
}  // namespace mailmerge

void MailMerge::addMergeFieldWork(Variant& Description, Variant& MergeField) {
  mergeFields_.add(MergeField, Description);
}

void MailMerge::addSqlFieldWork(Variant& sql, Variant& MergeField) {
  mergeSql_.add(MergeField, sql);
}

std::string MailMerge::returnMergeOptionsListWork() {
  const general::BuilderCall builderCall;
  std::string options;
  for (const auto& [field, description] : mergeFields_) {
    const std::string key = field.toString();
    options += "<option value=\"" + key + "\">" +
               general::GetWebText("MailMerge", key, description.toString()).toString() +
               "</option>";
  }
  return options;
}

void MailMerge::clearMergeListWork() { mergeFields_.clear(); }

void MailMerge::clearSqlListWork() { mergeSql_.clear(); }

void MailMerge::getMergeFieldsWork(std::int32_t& group, bool& clear,
                                   std::string& connectionString) {
  std::string statement;
  mailmerge::trapWithStatement(*this, statement, [&] {
    if (clear) {
      mergeFields_.clear();
      clearMergeObj = true;
    }
    if (!clearMergeObj) return;
    statement = mailmerge::groupStatement("merge_description", group);
    // A field the list holds already fails: the page either clears or stops reloading. The
    // connection string is taken only here: a frozen list leaves the thread's one alone.
    mailmerge::forEachField(statement, connectionString, [&](Variant field, Variant description) {
      mergeFields_.add(std::move(field), std::move(description));
    });
  });
}

void MailMerge::GetMergeSql(std::int32_t group) {
  std::string statement;
  mailmerge::trapWithStatement(*this, statement, [&] {
    if (!clearSqlMergeObj) return;
    statement = mailmerge::groupStatement("merge_sql", group);
    // A field already in the list keeps its statement: one given by hand, or by an earlier group.
    // A merge re-reads the group for every recipient and finds its fields there already, so a
    // row of two texts is first looked for as the backend holds it, without copies.
    db::forEachRow(statement, "", [&](const db::Rows& rows) {
      const std::optional<std::string_view> field = rows.heldText(0);
      if (field && rows.heldText(1) && mailmerge::holdsTextKey(mergeSql_, *field)) return;
      Variant key = mailmerge::asText(rows.field(0));
      Variant sql = mailmerge::asText(rows.field(1));
      if (!mergeSql_.contains(key)) mergeSql_.add(std::move(key), std::move(sql));
    });
  });
}

}  // namespace orvane
