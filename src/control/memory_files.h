// The run's files held in memory (platform/memory_files.h), so that whole
// runs can be driven in-process by tests, fuzzers and the web page.
#pragma once

#include "control/run.h"
#include "platform/memory_files.h"

namespace standwave {

// The run reads its measurement file from `files` and writes its outputs
// there: a blank name or one not held raises 2 when loaded, creating a name
// empties or adds it, unless it leads to one of the guarded files (5).
inline RunFiles memoryFiles(MemoryFiles& files) { return filesOver(files); }

}  // namespace standwave
