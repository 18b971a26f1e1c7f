#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/schema_loader.hpp"

namespace orvane::bench {

// The path of a sample database made for this run of the program and removed when it ends. The
// path is never destroyed, so the exit handler can still read it.
inline const std::string& samplePath() {
  static const std::string* path = [] {
    auto* p = new std::string("/tmp/orvane-bench-" + std::to_string(::getpid()) + ".db");
    std::remove(p->c_str());
    db::initDatabase("sqlite:" + *p, true);
    std::atexit([] {
      for (const char* suffix : {"", "-wal", "-shm"}) std::remove((samplePath() + suffix).c_str());
    });
    return p;
  }();
  return *path;
}

}  // namespace orvane::bench
