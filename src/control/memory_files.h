// Files held in memory, so that whole runs can be driven in-process by tests
// and fuzzers with no file system in the way.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "control/run.h"

namespace standwave {

struct MemoryFiles {
  std::map<std::string, std::string> contents;  // by name; std::map keeps each text in place
  std::vector<std::string> created;             // the names created, in order, each once
};

// Names are checked as the file system checks them. Loading a name that is not
// held raises 2; creating one empties or adds it, unless it is one of the
// guarded files (5).
RunFiles memoryFiles(MemoryFiles& files);

}  // namespace standwave
