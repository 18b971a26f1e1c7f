#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/framed_object.hpp"
#include "orvane/ordered_map.hpp"

namespace orvane {

// Merge-field lists, recipients' e-mail addresses and merged e-mail text. Created by
// "Orvane.MailMerge".
class ORVANE_EXPORT MailMerge : public FramedObject {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  void addMergeFieldWork(Variant& Description, Variant& MergeField);
  void addSqlFieldWork(Variant& sql, Variant& MergeField);
  std::string returnMergeOptionsListWork();
  void clearMergeListWork();
  void clearSqlListWork();
  void getMergeFieldsWork(std::int32_t& group, bool& clear, std::string& connectionString);
  std::string getEmailAddressesWork(std::string& emailRefs, std::string& connectionString);
  bool checkEmailAddressWork(std::string& emailAddress);
  std::int32_t getIndividualRefWork(std::int32_t& emailRef);
  std::string getEmailAddressWork(std::int32_t& emailRef);
  std::string buildEmailTextWork(std::string& emailBody, std::int32_t& emailRef,
                                 std::int32_t& group, Optional<bool>& ReturnIfMergeValuesFalse,
                                 std::string& connectionString);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "MailMerge";

  // --- Merge field lists ---

  // Adds MergeField with its description to the merge-field list; 457 when it is there already.
  Checked<&MailMerge::addMergeFieldWork> addMergeField{this};
  // Adds MergeField with the statement that yields its value to the merge-SQL list; 457 when it
  // is there already.
  Checked<&MailMerge::addSqlFieldWork> addSqlField{this};
  // The merge-field list as HTML options, each labelled by the site's "MailMerge" label of the
  // field or else its description; empty text for an empty list.
  Checked<&MailMerge::returnMergeOptionsListWork> ReturnMergeOptionsList{this};
  // Empties the merge-field list; the switches stay as they are.
  Checked<&MailMerge::clearMergeListWork> ClearMergeList{this};
  // Empties the merge-SQL list; the switches stay as they are.
  Checked<&MailMerge::clearSqlListWork> ClearSqlList{this};
  // Adds the merge fields of a group, ordered by description, while clearMergeObj is true; with
  // `clear` the list is emptied first and clearMergeObj set true. A field already in the list
  // fails (trapped: LastError and LastSql), leaving the fields added before it.
  Checked<&MailMerge::getMergeFieldsWork> GetMergeFields{this};

  // --- Recipients and merged text ---

  // One option per e-mail record of the comma list: "Company Forenames Surname (address)",
  // HTML-encoded, ordered by surname or company. Empties the merge-field list first. A list
  // shorter than two characters gives empty text with "No email refs entered" in LastError; an
  // item that is no whole number fails with 13 before any statement runs.
  Checked<&MailMerge::getEmailAddressesWork> GetEmailAddresses{this};
  // Whether the address passes IsValidEmail.
  Checked<&MailMerge::checkEmailAddressWork> CheckEmailAddress{this};
  // The e-mail record's individual_ref; 0 when it has none or the record does not exist.
  Checked<&MailMerge::getIndividualRefWork> GetIndividualRef{this};
  // The e-mail record's address when it passes IsValidEmail, otherwise (or when the record does
  // not exist) empty text.
  Checked<&MailMerge::getEmailAddressWork> GetEmailAddress{this};
  // emailBody with every merge field of the group that it holds replaced by the recipient's value
  // (the field's statement run once, "[/MEM]" in it standing for the member number). emailBody
  // is rewritten to the merged body. The result is that body, or empty text when a statement
  // found no value and ReturnIfMergeValuesFalse is true or omitted.
  Checked<&MailMerge::buildEmailTextWork> BuildEmailText{this};

  // While true, every merge re-reads the group's merge statements into the merge-SQL list.
  bool clearSqlMergeObj = true;
  // While true, GetMergeFields reads the group's merge fields into the merge-field list.
  bool clearMergeObj = true;

 private:
  // Adds the group's merge statements not yet in the merge-SQL list, while clearSqlMergeObj is
  // true (trapped: LastError and LastSql).
  void GetMergeSql(std::int32_t group);
  // The member number of a person (individual 1 or more) or else of an organisation; 0 when
  // there is none. LastSql is set to the statement.
  std::int32_t GetMemberRef(std::int32_t individual, std::int32_t organisation);

  OrderedMap<> mergeFields_;
  OrderedMap<> mergeSql_;
};

}  // namespace orvane
