#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "orvane/worddoc.hpp"

namespace orvane {
namespace {

ClassInfo buildWordDocInfo() {
  frame::ClassBuilder<WordDoc> builder("WordDoc");
  builder.property("DNSConnectionString", &WordDoc::DNSConnectionString)
      .property("IndProgrammeRef", &WordDoc::IndProgrammeRef)
      .property("WordTableFormat", &WordDoc::WordTableFormat)
      .property("ErrNo", &WordDoc::ErrNo)
      .property("ErrDesc", &WordDoc::ErrDesc)
      .method("SetOptions", &WordDoc::SetOptions, {"templateName"}, 1)
      .method("AddBookmarkField", &WordDoc::AddBookmarkField, {"bookName", "bookValue"}, 2)
      .method("AddSqlBookMark", &WordDoc::AddSqlBookMark, {"sqlStatement"}, 1)
      .method("ClearOptions", &WordDoc::ClearOptions, {"saveName", "protectDoc"}, 1)
      .method("GenerateCPDDocument", &WordDoc::GenerateCPDDocument,
              {"templateName", "saveName", "connectionString", "protectDoc"}, 2)
      .method("ReturnAddress", &WordDoc::ReturnAddress,
              {"LocationRef", "AddressDeliminator", "connectionString"}, 2);
  return builder.build();
}

const frame::RegisterClass<WordDoc> registration("WordDoc");

}  // namespace

const ClassInfo& WordDoc::classInfo() const {
  static const ClassInfo info = buildWordDocInfo();
  return info;
}

}  // namespace orvane
