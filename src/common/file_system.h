// The rules every platform applies to the run's files: which names may be
// opened, and which existing files an output must never replace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/fault.h"
#include "common/file_kind.h"

namespace standwave {

// The longest file name the run opens or creates, in bytes.
inline constexpr std::size_t kMaxNameBytes = 4095;
// The longest folder or file name within it, in bytes, as Linux allows.
inline constexpr std::size_t kMaxNamePartBytes = 255;

// Which file a handle or name leads to, whatever path or link led there.
// Only regular files have an identity worth comparing.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool regular = false;
  // False when the system tells the file's index but not its volume (wine,
  // for the standard handles it was started with): then the index alone
  // decides, erring on the side of refusing.
  bool deviceKnown = true;
};

// Both are the same regular file.
bool sameFile(const FileIdentity& left, const FileIdentity& right);

// A file of the run that an output must not replace.
struct GuardedFile {
  FileIdentity identity;
  FileKind kind = FileKind::kNone;
};

// The kind of the first of `guarded` that `identity` is, or kNone.
FileKind guardedKind(const FileIdentity& identity, std::span<const GuardedFile> guarded);
// Raises 5 at `where`: the output `name` would replace the run's file of `kind`.
[[noreturn]] void refuseReplacing(FileKind kind, Location where, const std::string& name);

// Refuses a name that would not open the file typed: longer than kMaxNameBytes
// raises 3, a NUL byte (which the system would take as the name's end) raises 2.
void checkFileName(std::string_view name, Location where);

}  // namespace standwave
