#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// Creates a new, independent object of the class named "Orvane." + class name (letter case does
// not matter: page scripts write class names in any case); -2147221005 "Invalid class string"
// otherwise.
ORVANE_EXPORT ObjectRef create(std::string_view progId);

// Whether create(progId) would make an object, answered without making one.
ORVANE_EXPORT bool isLibraryClass(std::string_view progId);

// The name each class that page scripts create is created by ("Orvane.address", ...), in the
// order of the class list.
ORVANE_EXPORT std::vector<std::string> classNames();

// What the public headers say of a class (an empty member) or of one of its members, found
// through the classes it derives from; empty when they say nothing.
ORVANE_EXPORT std::string contractComment(std::string_view className, std::string_view member);

// One member as the class reference shows it, on one line: its call form, its kind, each
// parameter (type, required or optional, by reference) and its contract comment.
ORVANE_EXPORT std::string describeMember(const ClassInfo& info, const MemberInfo& member);

// The reference of one class in Markdown: a heading with its creatable name, its comment, its
// default member and enumerator, and a list item per member as describeMember gives it.
ORVANE_EXPORT std::string describeClass(const ClassInfo& info);

}  // namespace orvane
