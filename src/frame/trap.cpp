/*
 * Turns a caught Error into text: number 13 described as "Type mismatch" gives "13: Type
 * mismatch", while the step form leaves the number out.
 */
#include "frame/trap.hpp"

namespace orvane::frame {

std::string numberAndDescription(const Error& failure) {
  return std::to_string(failure.number) + ": " + failure.description;
}

std::string describeWithStep(const Error& failure, std::string_view step, std::string_view suffix) {
  std::string text =
      "Description: " + failure.description + "<br>Source: " + failure.source + "<br>Step: ";
  text.append(step);
  text.append(suffix);
  return text;
}

}  // namespace orvane::frame
