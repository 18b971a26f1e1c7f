#include <cstdint>
#include <string>

#include "db/gateway.hpp"
#include "forms/contact_parts.hpp"
#include "forms/form_markup.hpp"
#include "frame/thread_state.hpp"
#include "frame/trap.hpp"
#include "orvane/address.hpp"
#include "orvane/error.hpp"
#include "site/site_settings.hpp"

namespace orvane {
namespace {

// Gives the trace its spelling of booleans, which std::to_string would print as 1 or 0.
std::string_view trueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

std::string address::buildEmailWork(std::string& sfEmail, bool& Main, bool& readOnly,
                                    std::int32_t& sfEmailType, std::string& sfEmailTypeList,
                                    bool& NoMain, bool& sfContainsBoolean,
                                    std::string& sfContainsLookupType,
                                    std::string& /*connectionString*/) {
  forms::Markup html;
  // The arguments as the call had them; the connection string stays out, as it may hold a
  // password.
  const auto trace = [&] {
    const std::string crLf(forms::kCrLf);
    return "sfEmail: " + sfEmail + crLf + "Main: " + std::string(trueFalse(Main)) + crLf +
           "ReadOnly: " + std::string(trueFalse(readOnly)) + crLf +
           "sfEmailType: " + std::to_string(sfEmailType) + crLf +
           "sfEmailTypeList: " + sfEmailTypeList + crLf +
           "NoMain: " + std::string(trueFalse(NoMain)) + crLf +
           "sfContainsBoolean: " + std::string(trueFalse(sfContainsBoolean)) + crLf +
           "sfContainsLookupType: " + sfContainsLookupType + crLf;
  };
  frame::trapped(
      [&] {
        const general::BuilderCall builderCall;
        const std::string lockPrefix =
            readOnly ? std::string(forms::kLockImage) + " " : std::string();
        forms::emailPart(html, *this,
                         {.marker = {},
                          .labelPrefix = lockPrefix,
                          .value = sfEmail,
                          .attributes = readOnly ? forms::kReadonlyAttribute : "",
                          .type = forms::emailType({}, sfEmailTypeList, sfEmailType,
                                                   sfContainsBoolean, sfContainsLookupType)});
        if (NoMain) {
          html << " ";
          forms::hiddenInput(html, "main", "N");
          html.line();
        } else {
          // The label is read before the row opens, so that a trapped failure returns whole
          // rows only.
          const std::string label = forms::caption("EmailDefault", "Default Email:");
          html.line("<tr>");
          forms::mainFlagCells(html, " ", label, Main, "   ");
          html.line("</tr>");
        }
        if (frame::successReportWanted()) LastError = trace();
      },
      [&](const Error& failure) {
        LastError = frame::numberAndDescription(failure) + std::string(forms::kCrLf) + trace();
      });
  return html.take();
}

}  // namespace orvane
