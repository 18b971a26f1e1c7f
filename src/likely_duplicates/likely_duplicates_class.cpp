/*
 * Describes the two classes to the frame, so that their members can be reached by name. Each
 * classInfo passes a builder function that ties a member's name to its C++ method and, for
 * methods, names the parameters.
 */
#include "frame/class_definition.hpp"
#include "orvane/likely_duplicates.hpp"

namespace orvane {

// Parameter names stand in the order of the C++ parameters, required ones first, so a change to a
// signature has to be repeated here.
const ClassInfo& LikelyDuplicates::classInfo() const {
  using frame::required;
  return frame::defineClass<LikelyDuplicates>([](frame::ClassBuilder<LikelyDuplicates>& members) {
    members
        .method("Find", &LikelyDuplicates::Find,
                required("Surname", "Forenames", "Postcode", "Email", "DateOfBirth")
                    .optional("Limit", frame::connection("connectionString")))
        .method("FindPairs", &LikelyDuplicates::FindPairs,
                frame::optional("Threshold", frame::connection("connectionString")))
        .readOnlyProperty("Count", &LikelyDuplicates::Count)
        .method("Item", &LikelyDuplicates::Item, required("i"));
  });
}

// One match is exposed as values that can be read but not set.
const ClassInfo& LikelyDuplicate::classInfo() const {
  return frame::defineClass<LikelyDuplicate>([](frame::ClassBuilder<LikelyDuplicate>& members) {
    members.readOnlyProperty("IndividualRef", &LikelyDuplicate::IndividualRef)
        .readOnlyProperty("OtherIndividualRef", &LikelyDuplicate::OtherIndividualRef)
        .readOnlyProperty("Score", &LikelyDuplicate::Score)
        .readOnlyProperty("Reasons", &LikelyDuplicate::Reasons);
  });
}

}  // namespace orvane
