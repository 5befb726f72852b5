// The POSIX implementation of the platform layer.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/platform.h"
#include "platform/posix_errors.h"

namespace standwave {

namespace {

// Where a chain of symbolic links ends, as far as it can be followed: a
// dangling link into a missing folder is missing that folder.
std::string linkTarget(std::string name) {
  // The limit ends a circle of links, such as a to b to a, which would otherwise be followed
  // forever; the name reached by then is returned.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it. A name that is missing or is no
    // link ends the walk and is the answer, so a dangling link yields the missing target's name.
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    // readlink cuts a long target silently and adds no terminator. The spare byte lets a length
    // above kMaxNameBytes show that the target did not fit.
    std::string target(kMaxNameBytes + 1, '\0');
    const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) > kMaxNameBytes) break;
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = name.find_last_of('/');
    // An absolute target replaces the whole name, and so does a relative one when the link's own
    // name has no folder part.
    if (target.front() == '/' || slash == std::string::npos) {
      name = target;
    } else {
      // A relative target starts from the link's folder, not the current one: "/a/link" leading to
      // "b/c" becomes "/a/b/c". The slash stays in place as the joint.
      name.resize(slash + 1);
      name.append(target);
    }
  }
  return name;
}

// Follows the links first, then asks only about what stands before the last slash: for
// "/tmp/d/x.txt" that is "/tmp/d". A name without a slash lies in the current folder and "/x.txt"
// in the root, so neither lacks a folder.
bool directoryPartMissing(const std::string& typed) {
  const std::string name = linkTarget(typed);
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  struct stat info {};
  return ::stat(name.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

// Device and inode together tell one file from another, so hard links and differing spellings of a
// path give equal identities.
FileIdentity identityFrom(const struct stat& info) {
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                      S_ISREG(info.st_mode)};
}

// Asks the descriptor, not the name, so the answer holds even if the name has since been given to
// another file.
FileIdentity identityOfOpen(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {};
  return identityFrom(info);
}

// The errno value is handed in as a copy because openFailureCode may call stat, which can
// overwrite errno.
[[noreturn]] void raiseOpenFailure(int error, Location where, const std::string& name) {
  raiseSystemFault(openFailureCode(error, name), where, error, name);
}

int descriptor(FileHandle handle) { return static_cast<int>(handle); }

// _exit may be called from a signal handler, exit may not: it runs no destructors and flushes no
// buffers, which the interrupted code could hold half changed.
extern "C" void endOnInterrupt(int) { ::_exit(kInterruptExitCode); }

}  // namespace

// For ENOENT the answer depends on the disk at the time of the call, since the folder part is
// looked up then; the other cases depend on `error` alone.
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

// EISDIR gives the same number as opening a directory does, so a directory is reported alike
// wherever it is noticed.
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
    // EPIPE can get here only while SIGPIPE is ignored, as prepareConsole arranges; by default the
    // signal would end the process first.
    case EPIPE:
      return ErrorCode::kDeviceWriteFault;
    default:  // ENOSPC, EDQUOT, EFBIG and anything unforeseen
      return ErrorCode::kDiskWriteError;
  }
}

FileHandle standardInput() { return STDIN_FILENO; }
FileHandle standardOutput() { return STDOUT_FILENO; }
FileHandle standardError() { return STDERR_FILENO; }

void prepareConsole() {
  struct sigaction interrupt {};
  interrupt.sa_handler = endOnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  static_cast<void>(::sigaction(SIGINT, &interrupt, nullptr));
  // A closed output or a file-size limit must surface as a write error
  // (160, 101) with its message, not end the process unannounced.
  static_cast<void>(::signal(SIGPIPE, SIG_IGN));
  // A write past the limit then fails with EFBIG, which writeFailureCode turns into
  // kDiskWriteError.
  static_cast<void>(::signal(SIGXFSZ, SIG_IGN));
}

bool isTerminal(FileHandle handle) { return ::isatty(descriptor(handle)) == 1; }

// A short count is no error and no end of input: a pipe or terminal may deliver fewer bytes than
// asked for. Only an interrupted read is repeated.
std::size_t readSome(FileHandle handle, unsigned char* into, std::size_t size, Location where) {
  for (;;) {
    const ssize_t got = ::read(descriptor(handle), into, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) raiseSystemFault(readFailureCode(errno), where, errno, {});
  }
}

void writeAll(FileHandle handle, const char* data, std::size_t size, Location where) {
  while (size > 0) {
    // One write may take only part of the data: of 10 bytes with 4 written, the next round starts
    // at data + 4 with 6 left. A size of 0 makes no call at all.
    const ssize_t written = ::write(descriptor(handle), data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      raiseSystemFault(writeFailureCode(errno), where, errno, {});
    }
    // Without this a write that takes nothing and reports no error would repeat forever.
    if (written == 0) raiseFault(ErrorCode::kDiskWriteError, where);
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void writeBestEffort(FileHandle handle, std::string_view text) {
  // A single attempt, with no retry after a short or interrupted write. The named variable takes
  // the result, as some C libraries have the compiler warn when it is dropped.
  [[maybe_unused]] const ssize_t ignored = ::write(descriptor(handle), text.data(), text.size());
}

FileIdentity identityOfHandle(FileHandle handle) { return identityOfOpen(descriptor(handle)); }

FileIdentity identityOfName(const std::string& name) {
  struct stat info {};
  // c_str() ends at the first NUL, so a name holding one would be looked up as the shorter name
  // before it.
  if (name.find('\0') != std::string::npos || ::stat(name.c_str(), &info) != 0) return {};
  return identityFrom(info);
}

bool sharesStandardInput(FileHandle handle) {
  struct stat input {};
  struct stat opened {};
  if (::fstat(STDIN_FILENO, &input) != 0 || ::fstat(descriptor(handle), &opened) != 0) return false;
  // Only the kind of standard input is tested. The handle needs no test of its own, since equal
  // device and inode numbers mean it is the same object.
  const bool streams = S_ISREG(input.st_mode) || S_ISFIFO(input.st_mode) || S_ISSOCK(input.st_mode);
  return streams && input.st_dev == opened.st_dev && input.st_ino == opened.st_ino;
}

FileHandle openForReading(const std::string& name, Location where, FileIdentity& identity) {
  checkFileName(name, where);
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) raiseOpenFailure(errno, where, name);
  struct stat info {};
  // Opening a directory with O_RDONLY succeeds on POSIX, so it must be refused here, after the
  // open. `identity` is not touched in that case.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    raiseSystemFault(ErrorCode::kAccessDenied, where, EISDIR, name);
  }
  identity = identityFrom(info);
  return fd;
}

FileHandle openOutputFile(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                          FileIdentity& identity, bool emptyFirst) {
  checkFileName(name, where);
  struct stat existing {};
  // This first look spares a guarded file from being opened for writing at all. When stat fails
  // there is usually no file yet, and the open below creates it or reports the reason.
  if (::stat(name.c_str(), &existing) == 0) {
    const FileKind role = guardedKind(identityFrom(existing), guarded);
    if (role != FileKind::kNone) refuseReplacing(role, where, name);
  }
  // Opened without O_TRUNC: the file is emptied only once it is known not to
  // be one of the run's own files.
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Saved at once, because the stat below may overwrite errno.
    const int error = errno;
    // "newname/" names a folder that is not there, not a directory in the way.
    struct stat folder {};
    if (error == EISDIR && name.ends_with('/') && ::stat(name.c_str(), &folder) != 0)
      raiseSystemFault(ErrorCode::kPathNotFound, where, ENOENT, name);
    raiseOpenFailure(error, where, name);
  }
  identity = identityOfOpen(fd);
  // Checked again on the descriptor, because the name could have come to lead elsewhere between
  // the stat and the open. The file has not been emptied yet, so its bytes survive a refusal.
  const FileKind role = guardedKind(identity, guarded);
  if (role != FileKind::kNone) {
    ::close(fd);
    refuseReplacing(role, where, name);
  }
  // Devices and pipes have no length to cut, and ftruncate would fail on them, so only a regular
  // file is emptied.
  if (emptyFirst && identity.regular && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    raiseOpenFailure(error, where, name);
  }
  return fd;
}

void trimAndClose(FileHandle handle, Location where) {
  const int fd = descriptor(handle);
  // The file was opened at offset 0 without O_APPEND, so after plain writes the offset equals the
  // bytes written: 4 bytes over an old file of 10 cut it to 4. A pipe gives -1 here and is not
  // trimmed.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat info {};
  int error = 0;
  // Only a regular file has a tail to cut; a pipe or a device has no length.
  if (end >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size != end && ::ftruncate(fd, end) != 0)
    error = errno;
  // The descriptor is closed even when the cut failed, and the earlier error is the one reported.
  // An interrupted close is neither repeated nor counted as a failure: on Linux the descriptor is
  // already released.
  if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error != 0) raiseSystemFault(writeFailureCode(error), where, error, {});
}

namespace {

// The error of syncing `fd`, or 0: pipes, terminals and character devices
// take no sync, and nothing waits there.
int syncError(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // These three mean that the descriptor supports no sync, and count as success. Others, such as
    // EIO or ENOSPC, can mean lost data and go back to the caller.
    if (errno != EINVAL && errno != EROFS && errno != ENOTSUP) return errno;
    break;
  }
  return 0;
}

}  // namespace

void syncWritten(FileHandle handle, Location where) {
  const int error = syncError(descriptor(handle));
  if (error != 0) raiseSystemFault(writeFailureCode(error), where, error, {});
}

void syncNewFiles(const std::string& folder, std::span<const std::string> names, Location where) {
  // With nothing to sync the folder is not even opened, so a missing folder raises nothing here.
  if (names.empty()) return;
  // The new files were created in the folder, so they lie on its file system.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) raiseSystemFault(writeFailureCode(errno), where, errno, folder);
#ifdef __linux__
  // Flushes the whole file system in one call, so the single names are not needed; it also waits
  // for data that other programs have written there.
  if (::syncfs(fd) != 0) {
    const int error = errno;
    ::close(fd);
    raiseSystemFault(writeFailureCode(error), where, error, folder);
  }
#else
  ::sync();  // the whole system: no call syncs only one file system here
#endif
  ::close(fd);
}

FileIdentity checkReplaceable(const std::string& name, Location where) {
  checkFileName(name, where);
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    // A missing file in an existing folder is fine, as it can be created later. A missing folder
    // goes on to raise 3.
    if (errno == ENOENT && !directoryPartMissing(name)) return {};
    raiseOpenFailure(errno, where, name);
  }
  if (S_ISDIR(info.st_mode)) raiseSystemFault(ErrorCode::kAccessDenied, where, EISDIR, name);
  // access asks about the permission without opening the file, so nothing is created or changed.
  if (::access(name.c_str(), W_OK) != 0) raiseOpenFailure(errno, where, name);
  return identityFrom(info);
}

bool renameInto(const std::string& from, const std::string& to, Location where) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  // rename reports ENOENT both when `from` is gone and when the folder of `to` is missing. Only
  // the first returns false; if `from` is still there, the error is raised.
  if (errno == ENOENT && ::access(from.c_str(), F_OK) != 0) return false;
  raiseSystemFault(writeFailureCode(errno), where, errno, to);
}

FileHandle createNewFile(const std::string& name, Location where, FileIdentity& identity) {
  checkFileName(name, where);
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    // O_EXCL: a new file, never one that a name or link there leads to.
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno == EINTR) continue;
    // A name in the way is removed once. If it is there again on a later attempt, something else
    // is creating it, and the loop gives up instead of contending for it.
    if (errno != EEXIST || attempt > 0) raiseOpenFailure(errno, where, name);
    static_cast<void>(::unlink(name.c_str()));  // left by a batch that was killed
  }
  identity = identityOfOpen(fd);
  return fd;
}

void syncFolder(const std::string& folder, Location where) {
  // A folder can be opened only for reading, which is enough for fsync. Syncing a file alone need
  // not save its entry in the folder, so a rename could be lost in a crash.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) raiseSystemFault(writeFailureCode(errno), where, errno, folder);
  const int error = syncError(fd);
  ::close(fd);
  if (error != 0) raiseSystemFault(writeFailureCode(error), where, error, folder);
}

void removeQuietly(const std::string& name) { static_cast<void>(::unlink(name.c_str())); }

// Unlike identityOfName, this tells a missing name from one leading to a device or folder, and
// leaves `identity` as it was when it returns false.
bool identifyFile(const std::string& name, FileIdentity& identity) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) return false;
  identity = identityFrom(info);
  return true;
}

bool isFolder(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void closeRead(FileHandle handle, Location where) {
  if (::close(descriptor(handle)) != 0 && errno != EINTR) raiseSystemFault(readFailureCode(errno), where, errno, {});
}

void closeWritten(FileHandle handle, Location where) {
  if (::close(descriptor(handle)) != 0 && errno != EINTR) raiseSystemFault(writeFailureCode(errno), where, errno, {});
}

// The result is dropped because the failure that led here is the one to report.
void closeQuietly(FileHandle handle) { ::close(descriptor(handle)); }

}  // namespace standwave
