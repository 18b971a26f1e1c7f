#pragma once

#include <span>

namespace orvane::tool {

// `orvane classes [NAME] [--pyi] [--output FILE]`: prints the class reference in Markdown (every
// class, or the one NAME names, with or without "Orvane."), or with --pyi a Python stub of the
// module's classes and members for editors. Exit status 0, 1 for an unknown class or a file that
// cannot be written; wrong usage is a UsageError.
int classesCommand(std::span<char* const> arguments);

}  // namespace orvane::tool
