// How POSIX errno values become the run's error numbers.
#pragma once

#include <string>

#include "common/fault.h"

namespace standwave {

// Error number for a failed open or create of `name` with errno `error`.
// ENOENT gives 3 when the directory part of the name does not exist, else 2.
ErrorCode openFailureCode(int error, const std::string& name);
// Error number for a failed read (console or file).
ErrorCode readFailureCode(int error);
// Error number for a failed write, sync or close (console or file).
ErrorCode writeFailureCode(int error);

}  // namespace standwave
