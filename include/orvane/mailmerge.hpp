#pragma once

#include "orvane/export.hpp"
#include "orvane/framed_object.hpp"

namespace orvane {

// Merge-field lists, recipients' e-mail addresses and merged e-mail text. Created by
// "Orvane.MailMerge".
class ORVANE_EXPORT MailMerge : public FramedObject {
 public:
  const ClassInfo& classInfo() const override;

  // Public switches of the merge lists, both true when the object is created.
  bool clearSqlMergeObj = true;
  bool clearMergeObj = true;
};

}  // namespace orvane
