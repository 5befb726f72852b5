// Files held in memory, so that whole runs can be driven in-process by tests
// and fuzzers with no file system in the way.
#pragma once

#include <map>
#include <string>

#include "control/run.h"

namespace standwave {

struct MemoryFiles {
  std::map<std::string, std::string> contents;  // by name; std::map keeps each text in place
};

// Loading a name that is not held raises 2; creating one empties or adds it.
RunFiles memoryFiles(MemoryFiles& files);

}  // namespace standwave
