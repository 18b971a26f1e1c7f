#include "frame/class_list.hpp"

#include "frame/class_definition.hpp"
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

namespace orvane::frame {

// A new class is one line here; its name and members are in its own _class.cpp. The catalogue
// makes one object of each class once, to read the name from the class's description, so a
// class's constructor does nothing beyond setting up the object's own members.
std::span<const ClassFactory> libraryClasses() {
  static constexpr ClassFactory classes[] = {
      makeObject<address>,
      makeObject<cccheck>,
      makeObject<cMD5>,
      makeObject<decrypt>,
      makeObject<dedupe>,
      makeObject<dllInfo>,
      makeObject<Encoder>,
      makeObject<Helper>,
      makeObject<InIPrefs>,
      makeObject<LikelyDuplicates>,
      makeObject<MailMerge>,
      makeObject<OleDB>,
      makeObject<orderNumber>,
      makeObject<Report>,
      makeObject<ReportOriginalParameter>,
      makeObject<ReportPageInstance>,
      makeObject<ReportPageInstanceTpParam>,
      makeObject<ReportParameter>,
      makeObject<ReportParameterSet>,
      makeObject<WordDoc>,
  };
  return classes;
}

}  // namespace orvane::frame
