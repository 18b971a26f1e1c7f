#include "catalogue/class_list.hpp"

#include <memory>

#include "orvane/address.hpp"
#include "orvane/cccheck.hpp"
#include "orvane/cmd5.hpp"
#include "orvane/decrypt.hpp"
#include "orvane/dedupe.hpp"
#include "orvane/dllinfo.hpp"
#include "orvane/encoder.hpp"
#include "orvane/helper.hpp"
#include "orvane/iniprefs.hpp"
#include "orvane/likely_duplicates.hpp"
#include "orvane/mailmerge.hpp"
#include "orvane/oledb.hpp"
#include "orvane/ordernumber.hpp"
#include "orvane/report.hpp"
#include "orvane/report_page_instance.hpp"
#include "orvane/report_parameter.hpp"
#include "orvane/report_parameter_set.hpp"
#include "orvane/worddoc.hpp"

namespace orvane::catalogue {
namespace {

// The entry of class C: the name its header gives, and a factory of new objects.
template <class C>
constexpr ClassEntry entry() {
  return {C::className, [] { return ObjectRef(std::make_shared<C>()); }};
}

}  // namespace

// A new class is one line here; its name is in its header and its members in its _class.cpp.
std::span<const ClassEntry> libraryClasses() {
  static constexpr ClassEntry classes[] = {
      entry<address>(),
      entry<cccheck>(),
      entry<cMD5>(),
      entry<decrypt>(),
      entry<dedupe>(),
      entry<dllInfo>(),
      entry<Encoder>(),
      entry<Helper>(),
      entry<InIPrefs>(),
      entry<LikelyDuplicates>(),
      entry<MailMerge>(),
      entry<OleDB>(),
      entry<orderNumber>(),
      entry<Report>(),
      entry<ReportOriginalParameter>(),
      entry<ReportPageInstance>(),
      entry<ReportPageInstanceTpParam>(),
      entry<ReportParameter>(),
      entry<ReportParameterSet>(),
      entry<WordDoc>(),
  };
  return classes;
}

}  // namespace orvane::catalogue
