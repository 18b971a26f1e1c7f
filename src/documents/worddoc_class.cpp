/*
 * Describes WordDoc to callers that reach it by name, pairing each published property and method
 * name with its C++ member and argument names.
 */
#include "frame/class_definition.hpp"
#include "orvane/worddoc.hpp"

namespace orvane {

// Argument names stand in the order of the method's parameters, required ones first. An optional
// one may be left out: protectDoc arrives in clearOptionsWork as an Optional whose given flag is
// tested there.
const ClassInfo& WordDoc::classInfo() const {
  using frame::required;
  return frame::defineClass<WordDoc>([](frame::ClassBuilder<WordDoc>& members) {
    members.property("DNSConnectionString", &WordDoc::DNSConnectionString)
        .property("IndProgrammeRef", &WordDoc::IndProgrammeRef)
        .property("WordTableFormat", &WordDoc::WordTableFormat)
        .property("ErrNo", &WordDoc::ErrNo)
        .property("ErrDesc", &WordDoc::ErrDesc)
        .method("SetOptions", &WordDoc::SetOptions, required("templateName"))
        .method("AddBookmarkField", &WordDoc::AddBookmarkField, required("bookName", "bookValue"))
        .method("AddSqlBookMark", &WordDoc::AddSqlBookMark, required("sqlStatement"))
        .method("ClearOptions", &WordDoc::ClearOptions, required("saveName").optional("protectDoc"))
        .method("GenerateCPDDocument", &WordDoc::GenerateCPDDocument,
                required("templateName", "saveName").optional("connectionString", "protectDoc"))
        .method("ReturnAddress", &WordDoc::ReturnAddress,
                required("LocationRef", "AddressDeliminator").optional("connectionString"));
  });
}

}  // namespace orvane
