// Everything that touches the operating system: the standard streams, the
// keyboard interrupt, and opening, reading, writing, syncing and closing files,
// with the system's failures turned into the run's error numbers. One
// implementation per system: posix.cpp, windows.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/fault.h"
#include "common/file_system.h"

namespace standwave {

// What separates a path's folders: on Windows also the backslash, on other
// systems a character of the name like any other.
#ifdef _WIN32
inline constexpr std::string_view kFolderSeparators = "/\\";
#else
inline constexpr std::string_view kFolderSeparators = "/";
#endif

// A file descriptor (POSIX) or a HANDLE (Windows).
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

FileHandle standardInput();
FileHandle standardOutput();
FileHandle standardError();

// Readies the process for a run: the standard streams carry bytes as they are
// (the program writes its own CR LF), a keyboard interrupt ends the run with
// 255 and no message, and a closed output or a file-size limit comes back as a
// write error instead of ending the process.
void prepareConsole();

// Whether the handle is a terminal (a console) a person reads.
bool isTerminal(FileHandle handle);

// Reads what one read of the system delivers, at most `size` bytes; 0 at the
// end of input. A failed read raises the read error number at `where`.
std::size_t readSome(FileHandle handle, unsigned char* into, std::size_t size, Location where);

// Writes all of `size` bytes; any failure raises the write error number.
void writeAll(FileHandle handle, const char* data, std::size_t size, Location where);
// Writes what it can and ignores failure: for the termination message, whose
// own console may be what failed.
void writeBestEffort(FileHandle handle, std::string_view text);

// Which file an open handle leads to; a terminal, pipe or device is no
// regular file and so matches no other.
FileIdentity identityOfHandle(FileHandle handle);
// Which file `name` leads to at this moment, through any links; an empty
// identity when it leads to none.
FileIdentity identityOfName(const std::string& name);
// Whether `handle` reads the same file, pipe or socket as standard input, so
// that the two would take bytes from each other. A terminal does not count:
// it hands over one line per read.
bool sharesStandardInput(FileHandle handle);

// Opens an existing file for reading; `identity` receives the file opened.
// Names are checked as by checkFileName; a directory is refused with 5.
FileHandle openForReading(const std::string& name, Location where, FileIdentity& identity);

// Opens `name` for writing and returns its handle; `identity` receives the
// file opened. An existing regular file is emptied when `emptyFirst` says so,
// else it keeps its bytes. When the name leads to one of `guarded`, 5 is
// raised before anything is opened for writing (and again after opening,
// should the name have changed in between), and the file stays as it was.
// Names are checked as by checkFileName.
FileHandle openOutputFile(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                          FileIdentity& identity, bool emptyFirst);

// Creates `name` empty for writing, emptying a regular file that exists.
inline FileHandle createForWriting(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                                   FileIdentity& identity) {
  return openOutputFile(name, where, guarded, identity, true);
}

// Syncs a handle opened for writing to its device, leaving it open. A file
// that cannot be synced by its nature (a pipe, a terminal, the null device) is
// left as it is; any other failure raises the write error number.
void syncWritten(FileHandle handle, Location where);
// As createForWriting, but an existing file keeps its bytes until
// trimAndClose cuts what was not written over: rewriting a file in place
// frees none of its blocks, which costs a file system more than the writing.
inline FileHandle openForRewriting(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                                   FileIdentity& identity) {
  return openOutputFile(name, where, guarded, identity, false);
}
// Cuts a regular file opened by openForRewriting at what was written to it and
// closes it, without syncing (syncNewFiles does that for many files at once); a
// failure raises the write error number.
void trimAndClose(FileHandle handle, Location where);
// Syncs the new files `names`, all created in `folder`, to their device: on
// POSIX the folder's file system at once (syncfs), on Windows file by file,
// skipping a file that is gone. A failure raises the write error number at
// `where`, naming the file or folder.
void syncNewFiles(const std::string& folder, std::span<const std::string> names, Location where);
// What `name` leads to now, for an output that will be put in its place by
// renameInto: raises at `where` what creating it for writing would (5 for a
// folder or a file the run may not write, 3 for a missing folder), creating
// and changing nothing. An empty identity when there is no file yet.
FileIdentity checkReplaceable(const std::string& name, Location where);
// Gives the file `from` the name `to` in one step: `to` then names either
// the file it named before or the new one, also after a crash, and a link
// there is replaced itself, not followed. False when `from` is gone (moved
// or removed); any other failure raises the write error number at `where`,
// naming `to`.
bool renameInto(const std::string& from, const std::string& to, Location where);
// Creates `name` as a new, empty file for writing, removing a file or link
// of that name first (never what a link leads to); `identity` receives it.
// Raises what creating it fails with.
FileHandle createNewFile(const std::string& name, Location where, FileIdentity& identity);
// Syncs the names in `folder` (those renamed into it) to its device; on
// Windows a rename is written through already. A failure raises the write
// error number at `where`, naming the folder.
void syncFolder(const std::string& folder, Location where);
// Removes the file `name`, if it can.
void removeQuietly(const std::string& name);
// Which file `name` leads to now; false when there is none.
bool identifyFile(const std::string& name, FileIdentity& identity);
// Whether `name` leads to a folder.
bool isFolder(const std::string& name);
// Closes a handle opened for reading; a failure raises the read error number.
void closeRead(FileHandle handle, Location where);
// Closes a handle written to; a failure raises the write error number.
void closeWritten(FileHandle handle, Location where);
// Closes a handle whose run has already failed.
void closeQuietly(FileHandle handle);

}  // namespace standwave
