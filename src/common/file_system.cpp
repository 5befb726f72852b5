// POSIX file access behind the fault policy.
#include "common/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace standwave {

namespace {

bool directoryPartMissing(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  struct stat info {};
  return ::stat(name.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

}  // namespace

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

int openForReading(const std::string& name, Location where) {
  // A NUL would silently cut the name short and open some other file.
  if (name.find('\0') != std::string::npos) raiseFault(ErrorCode::kFileNotFound, where);
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) raiseFault(openFailureCode(errno, name), where);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    raiseFault(ErrorCode::kAccessDenied, where);
  }
  return fd;
}

int createForWriting(const std::string& name, Location where) {
  if (name.find('\0') != std::string::npos) raiseFault(ErrorCode::kFileNotFound, where);
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) raiseFault(openFailureCode(errno, name), where);
  return fd;
}

void writeAll(int fd, const char* data, std::size_t size, Location where) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      raiseFault(writeFailureCode(errno), where);
    }
    if (written == 0) raiseFault(ErrorCode::kDiskWriteError, where);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void closeWritten(int fd, Location where) {
  if (::close(fd) != 0 && errno != EINTR) raiseFault(writeFailureCode(errno), where);
}

void closeRead(int fd, Location where) {
  if (::close(fd) != 0 && errno != EINTR) raiseFault(readFailureCode(errno), where);
}

}  // namespace standwave
