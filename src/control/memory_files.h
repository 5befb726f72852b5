// Files held in memory, so that whole runs can be driven in-process by tests,
// fuzzers and the web page with no file system in the way.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "control/run.h"

namespace standwave {

// One folder, which is both the current folder and the root, holding files by
// their names in it; it has no sub-folders.
struct MemoryFiles {
  std::map<std::string, std::string> contents;  // by name in the folder; std::map keeps each text in place
  std::vector<std::string> created;             // the names created, in order, each once
};

// Names lead to files as the system's paths do: "." and ".." are the folder
// itself, repeated slashes count as one, and "a/../r.txt" with no folder "a" is
// error 3 as it is on disk. A blank name or one not held raises 2 when loaded;
// a folder part that names no folder raises 3, the folder itself 5. Creating a
// name empties or adds it, unless it leads to one of the guarded files (5).
RunFiles memoryFiles(MemoryFiles& files);

}  // namespace standwave
