// POSIX file access behind the fault policy.
#include "common/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace standwave {

namespace {

bool directoryPartMissing(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  struct stat info {};
  return ::stat(name.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

FileIdentity identityFrom(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      S_ISREG(info.st_mode)};
}

FileIdentity identityOfOpen(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return identityFrom(info);
}

}  // namespace

RunFileRole guardedRole(const FileIdentity& identity, std::span<const GuardedFile> guarded) {
  const auto found = std::find_if(guarded.begin(), guarded.end(),
                                  [&](const GuardedFile& file) { return sameFile(identity, file.identity); });
  return found == guarded.end() ? RunFileRole::kNone : found->role;
}

void refuseReplacing(RunFileRole role, Location where, const std::string& name) {
  Fault fault(ErrorCode::kAccessDenied, where);
  fault.item = static_cast<int>(role);
  assignText(fault.fileName, name);
  throw fault;
}

namespace {

[[noreturn]] void raiseOpenFailure(int error, Location where, const std::string& name) {
  raiseSystemFault(openFailureCode(error, name), where, error, name);
}

}  // namespace

bool sameFile(const FileIdentity& left, const FileIdentity& right) {
  return left.regular && right.regular && left.device == right.device && left.inode == right.inode;
}

ErrorCode openFailureCode(int error, const std::string& name) {
  switch (error) {
    case ENOENT:
      return directoryPartMissing(name) ? ErrorCode::kPathNotFound : ErrorCode::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ErrorCode::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return ErrorCode::kTooManyOpenFiles;
    case EROFS:
      return ErrorCode::kWriteProtected;
    case ENXIO:
    case ENODEV:
      return ErrorCode::kDriveNotReady;
    case ENOSPC:
    case EDQUOT:
      return ErrorCode::kDiskWriteError;
    default:  // EACCES, EPERM, EISDIR, ETXTBSY and anything unforeseen
      return ErrorCode::kAccessDenied;
  }
}

ErrorCode readFailureCode(int error) {
  switch (error) {
    case EISDIR:
      return ErrorCode::kAccessDenied;
    case EIO:
      return ErrorCode::kDeviceReadFault;
    default:
      return ErrorCode::kDiskReadError;
  }
}

ErrorCode writeFailureCode(int error) {
  switch (error) {
    case EROFS:
      return ErrorCode::kWriteProtected;
    case EIO:
    case EPIPE:
      return ErrorCode::kDeviceWriteFault;
    default:  // ENOSPC, EDQUOT, EFBIG and anything unforeseen
      return ErrorCode::kDiskWriteError;
  }
}

void checkFileName(std::string_view name, Location where) {
  if (name.size() > kMaxNameBytes) raiseSystemFault(ErrorCode::kPathNotFound, where, ENAMETOOLONG, name);
  // A NUL would silently cut the name short and open some other file.
  if (name.find('\0') != std::string_view::npos) raiseSystemFault(ErrorCode::kFileNotFound, where, 0, name);
}

int openForReading(const std::string& name, Location where, FileIdentity& identity) {
  checkFileName(name, where);
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) raiseOpenFailure(errno, where, name);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    raiseSystemFault(ErrorCode::kAccessDenied, where, EISDIR, name);
  }
  identity = identityFrom(info);
  return fd;
}

int createForWriting(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                     FileIdentity& identity) {
  checkFileName(name, where);
  struct stat existing {};
  if (::stat(name.c_str(), &existing) == 0) {
    const RunFileRole role = guardedRole(identityFrom(existing), guarded);
    if (role != RunFileRole::kNone) refuseReplacing(role, where, name);
  }
  // Opened without O_TRUNC: the file is emptied only once it is known not to
  // be one of the run's own files.
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) raiseOpenFailure(errno, where, name);
  identity = identityOfOpen(fd);
  const RunFileRole role = guardedRole(identity, guarded);
  if (role != RunFileRole::kNone) {
    ::close(fd);
    refuseReplacing(role, where, name);
  }
  if (identity.regular && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    raiseOpenFailure(error, where, name);
  }
  return fd;
}

void writeAll(int fd, const char* data, std::size_t size, Location where) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      raiseSystemFault(writeFailureCode(errno), where, errno, {});
    }
    if (written == 0) raiseFault(ErrorCode::kDiskWriteError, where);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void syncAndClose(int fd, Location where) {
  int syncError = 0;
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // Pipes, terminals and character devices take no sync; nothing waits there.
    if (errno != EINVAL && errno != EROFS && errno != ENOTSUP) syncError = errno;
    break;
  }
  if (::close(fd) != 0 && errno != EINTR && syncError == 0) syncError = errno;
  if (syncError != 0) raiseSystemFault(writeFailureCode(syncError), where, syncError, {});
}

void closeRead(int fd, Location where) {
  if (::close(fd) != 0 && errno != EINTR) raiseSystemFault(readFailureCode(errno), where, errno, {});
}

}  // namespace standwave
