// How Windows error codes become the run's error numbers, and the errno value
// of the same meaning that the explanation line names (so that it reads the
// same on every system).
#pragma once

#include <cstdint>

#include "common/fault.h"

namespace standwave {

// What the failed call was doing; the same code means different things.
enum class WindowsOperation { kOpen, kRead, kWrite };

struct WindowsFailure {
  ErrorCode code;
  int systemError;  // an errno value: ENOENT, EACCES, ENOSPC, ...
};

// The failure of `operation` with GetLastError() `error`. `pathMissing` tells,
// for a file that was not found, whether a folder of its name is missing too
// (3 instead of 2); `isDirectory` whether the name or handle is a directory.
WindowsFailure windowsFailure(std::uint32_t error, WindowsOperation operation, bool pathMissing, bool isDirectory);

}  // namespace standwave
