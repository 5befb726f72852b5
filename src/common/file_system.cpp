// The platform-independent rules for the run's files.
#include "common/file_system.h"

#include <algorithm>
#include <cerrno>

namespace standwave {

// Decides whether two identities are one regular file, a device unknown on either side counting as
// a match, and raises the faults for outputs and names that must be refused. A default
// FileIdentity is not regular, so it matches nothing.
bool sameFile(const FileIdentity& left, const FileIdentity& right) {
  const bool sameDevice = left.device == right.device || !left.deviceKnown || !right.deviceKnown;
  return left.regular && right.regular && sameDevice && left.inode == right.inode;
}

FileKind guardedKind(const FileIdentity& identity, std::span<const GuardedFile> guarded) {
  const auto found = std::find_if(guarded.begin(), guarded.end(),
                                  [&](const GuardedFile& file) { return sameFile(identity, file.identity); });
  return found == guarded.end() ? FileKind::kNone : found->kind;
}

void refuseReplacing(FileKind kind, Location where, const std::string& name) {
  Fault fault(ErrorCode::kAccessDenied, where);
  fault.guardedFile = kind;
  assignText(fault.fileName, name);
  throw fault;
}

void checkFileName(std::string_view name, Location where) {
  // A name of exactly 4095 bytes passes. The fault keeps the first 120 bytes of a longer one along
  // with its full length.
  if (name.size() > kMaxNameBytes) raiseSystemFault(ErrorCode::kPathNotFound, where, ENAMETOOLONG, name);
  // A NUL would silently cut the name short and open some other file.
  if (name.find('\0') != std::string_view::npos) raiseSystemFault(ErrorCode::kFileNotFound, where, 0, name);
}

}  // namespace standwave
