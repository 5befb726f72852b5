// Opening, creating, writing, syncing and closing files by name, with the file
// system's failures turned into the run's error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/fault.h"

namespace standwave {

// The longest file name the run opens or creates, in bytes.
inline constexpr std::size_t kMaxNameBytes = 4095;

// Which of the run's own files a fault names, for its explanation.
enum class RunFileRole : int { kNone = 0, kMeasurement = 1, kReport = 2, kPlot = 3 };

// Which file a descriptor or name leads to, whatever path or link led there.
// Only regular files have an identity worth comparing.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool regular = false;
};

// Both are the same regular file.
bool sameFile(const FileIdentity& left, const FileIdentity& right);

// A file of the run that an output must not replace.
struct GuardedFile {
  FileIdentity identity;
  RunFileRole role = RunFileRole::kNone;
};

// The role of the first of `guarded` that `identity` is, or kNone.
RunFileRole guardedRole(const FileIdentity& identity, std::span<const GuardedFile> guarded);
// Raises 5 at `where`: the output `name` would replace the run's file of `role`.
[[noreturn]] void refuseReplacing(RunFileRole role, Location where, const std::string& name);

// Error number for a failed open or create of `name` with errno `error`.
// ENOENT gives 3 when the directory part of the name does not exist, else 2.
ErrorCode openFailureCode(int error, const std::string& name);
// Error number for a failed read (console or file).
ErrorCode readFailureCode(int error);
// Error number for a failed write, sync or close (console or file).
ErrorCode writeFailureCode(int error);

// Refuses a name that would not open the file typed: longer than kMaxNameBytes
// raises 3, a NUL byte (which the system would take as the name's end) raises 2.
void checkFileName(std::string_view name, Location where);

// Opens an existing file for reading and returns its descriptor; `identity`
// receives the file opened. Names are checked as by checkFileName; a directory
// is refused with 5.
int openForReading(const std::string& name, Location where, FileIdentity& identity);

// Creates `name` empty for writing, emptying a regular file that exists, and
// returns its descriptor; `identity` receives the file created. When the name
// leads to one of `guarded`, 5 is raised before anything is opened for writing
// (and again after opening, should the name have changed in between), and the
// file stays as it was. Names are checked as by checkFileName.
int createForWriting(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                     FileIdentity& identity);

// Writes all of `size` bytes; any failure raises the write error number.
void writeAll(int fd, const char* data, std::size_t size, Location where);
// Syncs a descriptor opened for writing to its device, then closes it. A file
// that cannot be synced by its nature (a pipe, a terminal, /dev/null) is just
// closed; any other failure raises the write error number.
void syncAndClose(int fd, Location where);
// Closes a descriptor opened for reading; a failure raises the read error number.
void closeRead(int fd, Location where);

}  // namespace standwave
