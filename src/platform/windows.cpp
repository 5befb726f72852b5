// The Windows implementation of the platform layer: Win32 handles used as
// they are (no text mode, the program writes its own CR LF), names in UTF-8
// opened through the wide-character API, Windows error codes mapped as the
// POSIX errno values are.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/windows_errors.h"

namespace standwave {

namespace {

HANDLE asHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }
FileHandle fromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

// How long a console read that ended without data waits for a Ctrl-C handler
// that may be starting on its own thread, so that the interrupt wins.
constexpr DWORD kInterruptGraceMs = 250;

BOOL WINAPI endOnInterrupt(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ::ExitProcess(kInterruptExitCode);
  return FALSE;
}

// The name in UTF-16: from UTF-8 when it is valid UTF-8, else from the console's
// input code page (a console in another code page sends its own bytes), else
// from the ANSI code page.
std::wstring wideName(const std::string& name) {
  if (name.empty()) return {};
  const auto convert = [&](UINT codePage, DWORD flags) {
    const int length = ::MultiByteToWideChar(codePage, flags, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
      ::MultiByteToWideChar(codePage, flags, name.data(), static_cast<int>(name.size()), wide.data(), length);
    return wide;
  };
  std::wstring wide = convert(CP_UTF8, MB_ERR_INVALID_CHARS);
  if (!wide.empty()) return wide;
  const UINT consoleCodePage = ::GetConsoleCP();
  return convert(consoleCodePage != 0 ? consoleCodePage : CP_ACP, 0);
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// A folder or file name over 255 bytes is refused as Linux refuses it (3),
// whatever this system would say of it.
void checkNameParts(const std::string& name, Location where) {
  std::size_t partStart = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !isSeparator(name[i])) continue;
    if (i - partStart > kMaxNamePartBytes) raiseSystemFault(ErrorCode::kPathNotFound, where, ENAMETOOLONG, name);
    partStart = i + 1;
  }
}

bool isDirectoryName(const std::wstring& wide) {
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the folder part of the name (a drive "C:" counts as one) does not exist.
bool folderMissing(const std::wstring& wide) {
  std::size_t end = wide.find_last_of(L"\\/");
  if (end == std::wstring::npos) {
    if (wide.size() >= 2 && wide[1] == L':') return !isDirectoryName(wide.substr(0, 2) + L"\\");
    return false;
  }
  if (end == 0 || (end == 2 && wide[1] == L':')) ++end;  // the root of the drive or of the path
  return !isDirectoryName(wide.substr(0, end));
}

bool isDirectoryHandle(HANDLE handle) {
  FILE_STANDARD_INFO information{};
  return ::GetFileInformationByHandleEx(handle, FileStandardInfo, &information, sizeof information) != 0 &&
         information.Directory != 0;
}

FileIdentity identityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle, &information) == 0) return {};
  const bool regular =
      ::GetFileType(handle) == FILE_TYPE_DISK && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return FileIdentity{information.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
                      regular};
}

[[noreturn]] void raiseOpenFailure(DWORD error, Location where, const std::string& name, const std::wstring& wide) {
  const bool notFound = error == ERROR_FILE_NOT_FOUND;
  const WindowsFailure failure =
      windowsFailure(error, WindowsOperation::kOpen, notFound && folderMissing(wide), isDirectoryName(wide));
  raiseSystemFault(failure.code, where, failure.systemError, name);
}

[[noreturn]] void raiseHandleFailure(DWORD error, WindowsOperation operation, HANDLE handle, Location where) {
  const WindowsFailure failure = windowsFailure(error, operation, false, isDirectoryHandle(handle));
  raiseSystemFault(failure.code, where, failure.systemError, {});
}

// A failed write, sync or close of a file written; `name` names it where known.
[[noreturn]] void raiseWriteFailure(DWORD error, Location where, const std::string& name) {
  const WindowsFailure failure = windowsFailure(error, WindowsOperation::kWrite, false, false);
  raiseSystemFault(failure.code, where, failure.systemError, name);
}

// An empty name names no file (on POSIX too), which Windows would call a missing path.
void refuseEmptyName(const std::string& name, Location where) {
  if (name.empty()) raiseSystemFault(ErrorCode::kFileNotFound, where, ENOENT, name);
}

}  // namespace

WindowsFailure windowsFailure(std::uint32_t error, WindowsOperation operation, bool pathMissing, bool isDirectory) {
  if (isDirectory && (operation != WindowsOperation::kWrite)) return {ErrorCode::kAccessDenied, EISDIR};
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return {pathMissing ? ErrorCode::kPathNotFound : ErrorCode::kFileNotFound, ENOENT};
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return {ErrorCode::kPathNotFound, ENOENT};
    case ERROR_FILENAME_EXCED_RANGE:
      return {ErrorCode::kPathNotFound, ENAMETOOLONG};
    // A name with a tab, '*' or '?' names no file that can exist here: not found, as a missing file on Linux.
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return {ErrorCode::kFileNotFound, ENOENT};
    case ERROR_TOO_MANY_OPEN_FILES:
      return {ErrorCode::kTooManyOpenFiles, EMFILE};
    case ERROR_WRITE_PROTECT:
      return {ErrorCode::kWriteProtected, EROFS};
    case ERROR_NOT_READY:
      return {ErrorCode::kDriveNotReady, ENODEV};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {ErrorCode::kDiskWriteError, ENOSPC};
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
      if (operation == WindowsOperation::kWrite) return {ErrorCode::kDeviceWriteFault, EPIPE};
      break;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE:
      if (operation == WindowsOperation::kRead) return {ErrorCode::kDeviceReadFault, EIO};
      if (operation == WindowsOperation::kWrite) return {ErrorCode::kDeviceWriteFault, EIO};
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return {ErrorCode::kAccessDenied, EACCES};
    default:
      break;
  }
  switch (operation) {
    case WindowsOperation::kOpen:
      return {ErrorCode::kAccessDenied, EACCES};
    case WindowsOperation::kRead:
      return {ErrorCode::kDiskReadError, EIO};
    case WindowsOperation::kWrite:
      break;
  }
  return {ErrorCode::kDiskWriteError, EIO};
}

FileHandle standardInput() { return fromHandle(::GetStdHandle(STD_INPUT_HANDLE)); }
FileHandle standardOutput() { return fromHandle(::GetStdHandle(STD_OUTPUT_HANDLE)); }
FileHandle standardError() { return fromHandle(::GetStdHandle(STD_ERROR_HANDLE)); }

void prepareConsole() {
  // The handler runs on a thread of its own when Ctrl-C or Ctrl-Break is pressed.
  ::SetConsoleCtrlHandler(endOnInterrupt, TRUE);
  // No dialog box of the system may stop a run on a drive that is not ready.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

bool isTerminal(FileHandle handle) {
  DWORD mode = 0;
  return ::GetConsoleMode(asHandle(handle), &mode) != 0;
}

std::size_t readSome(FileHandle handle, unsigned char* into, std::size_t size, Location where) {
  const HANDLE file = asHandle(handle);
  DWORD got = 0;
  const DWORD wanted = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
  if (::ReadFile(file, into, wanted, &got, nullptr) == 0) {
    const DWORD error = ::GetLastError();
    // The writer of a pipe has gone: the input has ended.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED || error == ERROR_HANDLE_EOF) return 0;
    if (error != ERROR_OPERATION_ABORTED) raiseHandleFailure(error, WindowsOperation::kRead, file, where);
    got = 0;  // a console read cut off by Ctrl-C
  }
  if (got == 0 && isTerminal(handle)) ::Sleep(kInterruptGraceMs);  // the interrupt's handler ends the run here
  return got;
}

void writeAll(FileHandle handle, const char* data, std::size_t size, Location where) {
  const HANDLE file = asHandle(handle);
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (::WriteFile(file, data, chunk, &written, nullptr) == 0)
      raiseHandleFailure(::GetLastError(), WindowsOperation::kWrite, file, where);
    if (written == 0) raiseFault(ErrorCode::kDiskWriteError, where);
    data += written;
    size -= written;
  }
}

void writeBestEffort(FileHandle handle, std::string_view text) {
  DWORD written = 0;
  ::WriteFile(asHandle(handle), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

FileIdentity identityOfHandle(FileHandle handle) {
  const HANDLE file = asHandle(handle);
  FileIdentity identity = identityOf(file);
  if (identity.regular || ::GetFileType(file) != FILE_TYPE_DISK) return identity;
  // Wine answers no GetFileInformationByHandle for the standard handles it
  // was started with, but tells their file id (with volume serial 0).
  FILE_ID_INFO id{};
  if (::GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id) == 0 || isDirectoryHandle(file)) return identity;
  std::uint64_t index = 0;
  std::memcpy(&index, id.FileId.Identifier, sizeof index);
  return FileIdentity{id.VolumeSerialNumber, index, true, id.VolumeSerialNumber != 0};
}

FileIdentity identityOfName(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) return {};
  const std::wstring wide = wideName(name);
  const HANDLE file = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  const FileIdentity identity = identityOf(file);
  ::CloseHandle(file);
  return identity;
}

bool sharesStandardInput(FileHandle handle) {
  // Only a file on a disk has an identity here; a pipe opened by name is
  // another end than the one standard input holds.
  return sameFile(identityOfHandle(fromHandle(::GetStdHandle(STD_INPUT_HANDLE))), identityOf(asHandle(handle)));
}

FileHandle openForReading(const std::string& name, Location where, FileIdentity& identity) {
  checkFileName(name, where);
  checkNameParts(name, where);
  refuseEmptyName(name, where);
  const std::wstring wide = wideName(name);
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) raiseOpenFailure(::GetLastError(), where, name, wide);
  if (isDirectoryHandle(file)) {
    ::CloseHandle(file);
    raiseSystemFault(ErrorCode::kAccessDenied, where, EISDIR, name);
  }
  identity = identityOf(file);
  return fromHandle(file);
}

FileHandle openOutputFile(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                          FileIdentity& identity, bool emptyFirst) {
  checkFileName(name, where);
  checkNameParts(name, where);
  refuseEmptyName(name, where);
  const std::wstring wide = wideName(name);
  // Which file the name leads to now, asked without opening it for writing.
  const HANDLE existing = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    const FileIdentity before = identityOf(existing);
    ::CloseHandle(existing);
    const FileKind role = guardedKind(before, guarded);
    if (role != FileKind::kNone) refuseReplacing(role, where, name);
  }
  // Opened without truncating: the file is emptied only once it is known not
  // to be one of the run's own files.
  const HANDLE file =
      ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) raiseOpenFailure(::GetLastError(), where, name, wide);
  identity = identityOf(file);
  const FileKind role = guardedKind(identity, guarded);
  if (role != FileKind::kNone) {
    ::CloseHandle(file);
    refuseReplacing(role, where, name);
  }
  if (emptyFirst && identity.regular && ::SetEndOfFile(file) == 0) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    raiseOpenFailure(error, where, name, wide);
  }
  return fromHandle(file);
}

void trimAndClose(FileHandle handle, Location where) {
  const HANDLE file = asHandle(handle);
  DWORD error = 0;
  // SetEndOfFile cuts at the file pointer, which stands after the last byte written.
  if (::GetFileType(file) == FILE_TYPE_DISK && ::SetEndOfFile(file) == 0) error = ::GetLastError();
  if (::CloseHandle(file) == 0 && error == 0) error = ::GetLastError();
  if (error != 0) raiseWriteFailure(error, where, {});
}

void syncWritten(FileHandle handle, Location where) {
  const HANDLE file = asHandle(handle);
  // Only files on a disk are synced: consoles and the null device take no
  // sync, and a pipe's would wait for its reader.
  if (::GetFileType(file) == FILE_TYPE_DISK && ::FlushFileBuffers(file) == 0)
    raiseWriteFailure(::GetLastError(), where, {});
}

void syncNewFiles(const std::string& /*folder*/, std::span<const std::string> names, Location where) {
  // Windows syncs a volume only for an administrator: each file on its own.
  for (const std::string& name : names) {
    const HANDLE file = ::CreateFileW(wideName(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = file == INVALID_HANDLE_VALUE ? ::GetLastError() : 0;
    if (file != INVALID_HANDLE_VALUE) {
      if (::GetFileType(file) == FILE_TYPE_DISK && ::FlushFileBuffers(file) == 0) error = ::GetLastError();
      ::CloseHandle(file);
    }
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) continue;  // told when put in place
    if (error != 0) raiseWriteFailure(error, where, name);
  }
}

FileIdentity checkReplaceable(const std::string& name, Location where) {
  checkFileName(name, where);
  const std::wstring wide = wideName(name);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND && !folderMissing(wide)) return {};
    raiseOpenFailure(error, where, name, wide);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) raiseSystemFault(ErrorCode::kAccessDenied, where, EISDIR, name);
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) raiseOpenFailure(ERROR_ACCESS_DENIED, where, name, wide);
  return identityOfName(name);
}

bool renameInto(const std::string& from, const std::string& to, Location where) {
  if (::MoveFileExW(wideName(from).c_str(), wideName(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
      0)
    return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return false;
  raiseWriteFailure(error, where, to);
}

FileHandle createNewFile(const std::string& name, Location where, FileIdentity& identity) {
  checkFileName(name, where);
  const std::wstring wide = wideName(name);
  static_cast<void>(::DeleteFileW(wide.c_str()));  // left by a batch that was killed
  const HANDLE file =
      ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) raiseOpenFailure(::GetLastError(), where, name, wide);
  identity = identityOf(file);
  return fromHandle(file);
}

void syncFolder(const std::string& /*folder*/, Location /*where*/) {}

void removeQuietly(const std::string& name) { static_cast<void>(::DeleteFileW(wideName(name).c_str())); }

bool identifyFile(const std::string& name, FileIdentity& identity) {
  const HANDLE file = ::CreateFileW(wideName(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  identity = identityOf(file);
  ::CloseHandle(file);
  return true;
}

bool isFolder(const std::string& name) { return isDirectoryName(wideName(name)); }

void closeRead(FileHandle handle, Location where) {
  if (::CloseHandle(asHandle(handle)) == 0) {
    const WindowsFailure failure = windowsFailure(::GetLastError(), WindowsOperation::kRead, false, false);
    raiseSystemFault(failure.code, where, failure.systemError, {});
  }
}

void closeWritten(FileHandle handle, Location where) {
  if (::CloseHandle(asHandle(handle)) == 0) raiseWriteFailure(::GetLastError(), where, {});
}

void closeQuietly(FileHandle handle) { ::CloseHandle(asHandle(handle)); }

}  // namespace standwave
