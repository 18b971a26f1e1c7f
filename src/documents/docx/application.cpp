/*
 * Keeps each opened document on the heap, so returned references hold until quit() destroys it.
 */
#include "documents/docx/application.hpp"

namespace orvane::docx {

Document& Application::addDocument(const std::string& templatePath) {
  documents_.push_back(Document::open(templatePath));
  return *documents_.back();
}

void Application::quit() { documents_.clear(); }

}  // namespace orvane::docx
