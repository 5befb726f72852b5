// Opening, creating, writing and closing files by name, with the file
// system's failures turned into the run's error numbers.
#pragma once

#include <cstddef>
#include <string>

#include "common/fault.h"

namespace standwave {

// Error number for a failed open or create of `name` with errno `error`.
// ENOENT gives 3 when the directory part of the name does not exist, else 2.
ErrorCode openFailureCode(int error, const std::string& name);
// Error number for a failed read (console or file).
ErrorCode readFailureCode(int error);
// Error number for a failed write, flush or close (console or file).
ErrorCode writeFailureCode(int error);

// Opens an existing file for reading and returns its descriptor. A directory
// is refused with 5; a name holding a NUL byte names no file (2).
int openForReading(const std::string& name, Location where);
// Creates `name` empty (an existing file is emptied) for writing.
int createForWriting(const std::string& name, Location where);
// Writes all of `size` bytes; any failure raises the write error number.
void writeAll(int fd, const char* data, std::size_t size, Location where);
// Closes a descriptor opened for writing; a failure raises the write error number.
void closeWritten(int fd, Location where);
// Closes a descriptor opened for reading; a failure raises the read error number.
void closeRead(int fd, Location where);

}  // namespace standwave
