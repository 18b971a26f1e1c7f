#include "frame/class_list.hpp"

#include "frame/class_definition.hpp"
#include "orvane/address.hpp"
#include "orvane/cmd5.hpp"
#include "orvane/dedupe.hpp"
#include "orvane/helper.hpp"
#include "orvane/mailmerge.hpp"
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
      makeObject<cMD5>,
      makeObject<dedupe>,
      makeObject<Helper>,
      makeObject<MailMerge>,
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
