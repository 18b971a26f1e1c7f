#pragma once

#include <memory>
#include <string>
#include <vector>

#include "documents/docx/document.hpp"

namespace orvane::docx {

// The word-processor instance that page code creates as "Word.Application": it opens documents
// from templates and ends without saving them. It runs in the calling thread and never shows a
// window, so it can never wait for a user.
class Application {
 public:
  // A new document based on the template at path (see Document::open), held by the instance until
  // it quits. Failures leave the instance as it was.
  Document& addDocument(const std::string& templatePath);

  // Closes every document without saving it. The instance can open documents again afterwards.
  void quit();

 private:
  std::vector<std::unique_ptr<Document>> documents_;
};

}  // namespace orvane::docx
