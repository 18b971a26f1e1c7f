/*
 * Builds the reference text for classes and members that Python shows as help. It joins two
 * sources: the class descriptions, which give names, kinds and parameters, and the table of header
 * comments, which gives the prose. describeClass writes the class's heading and comment, then one
 * describeMember entry per member, and both fetch their prose through contractComment.
 */
#include <string>
#include <vector>

#include "catalogue/class_list.hpp"
#include "catalogue/header_comments.hpp"
#include "orvane/catalogue.hpp"

namespace orvane {
namespace {

const char* typeName(VarType type) {
  // Indexed by the enumerator's value, so the names must stay in the order of VarType and a new
  // type needs its entry here.
  static constexpr const char* names[] = {"Variant", "Null",   "Boolean", "Byte",   "Integer",
                                          "Long",    "Double", "Date",    "String", "Object"};
  return names[static_cast<int>(type)];
}

std::string kindOf(const MemberInfo& member) {
  if (member.kind == MemberInfo::Kind::Method) return "method";
  if (!member.parameters.empty()) return "property with arguments";
  return member.put ? "property" : "read-only property";
}

// Matches the exact letter case, with no "Orvane." prefix; an empty member selects the entry of
// the class itself.
const catalogue::HeaderComment* findComment(std::string_view className, std::string_view member) {
  for (const catalogue::HeaderComment& comment : catalogue::headerComments()) {
    if (comment.className == className && comment.member == member) return &comment;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> classNames() {
  std::vector<std::string> names;
  for (const catalogue::ClassEntry& entry : catalogue::libraryClasses()) {
    // With the prefix, each name can be passed to create as it stands.
    names.push_back("Orvane." + std::string(entry.name));
  }
  return names;
}

std::string contractComment(std::string_view className, std::string_view member) {
  // A member may be declared by a class the class derives from (the frame members).
  for (std::string_view current = className; !current.empty();) {
    if (const catalogue::HeaderComment* found = findComment(current, member)) {
      return std::string(found->text);
    }
    const catalogue::HeaderComment* self = findComment(current, "");
    // The class's own entry names its base: a member of B declared in A is missed under B, then
    // found under A. An empty member stops after one round, so a class without a comment does not
    // show its base's.
    current = self == nullptr || member.empty() ? std::string_view() : self->base;
  }
  return {};
}

std::string describeMember(const ClassInfo& info, const MemberInfo& member) {
  std::string text = member.name;
  if (member.kind == MemberInfo::Kind::Method || !member.parameters.empty()) {
    text += "(";
    for (std::size_t i = 0; i < member.parameters.size(); ++i) {
      if (i > 0) text += ", ";
      text += member.parameters[i].name;
    }
    text += ")";
  }
  text += ": " + kindOf(member);
  // With two parameters of which one is required, this gives "; a (String, required), b (Long,
  // optional)".
  for (std::size_t i = 0; i < member.parameters.size(); ++i) {
    const ParameterInfo& parameter = member.parameters[i];
    text += i == 0 ? "; " : ", ";
    text += parameter.name + " (" + typeName(parameter.type) +
            (i < member.required ? ", required" : ", optional") +
            (parameter.byReference ? ", by reference)" : ")");
  }
  text += ".";
  if (const std::string comment = contractComment(info.name(), member.name); !comment.empty()) {
    text += " " + comment;
  }
  return text;
}

std::string describeClass(const ClassInfo& info) {
  std::string text = "## Orvane." + info.name() + "\n\n";
  if (const std::string comment = contractComment(info.name(), ""); !comment.empty()) {
    text += comment + "\n\n";
  }
  if (const MemberInfo* member = info.defaultMember()) {
    text += "Default member: `" + member->name + "` (calling the object itself calls it).\n";
  }
  if (const MemberInfo* member = info.enumerator()) {
    text += "Enumerator: `" + member->name + "` (a for-each over the object walks it).\n";
  }
  // The blank line ends the paragraph above, so that the member list starts on its own.
  if (info.defaultMember() != nullptr || info.enumerator() != nullptr) text += "\n";
  for (const MemberInfo* member : info.members())
    text += "- " + describeMember(info, *member) + "\n";
  return text;
}

}  // namespace orvane
