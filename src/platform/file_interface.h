// How the program reaches the files it reads and writes, in the manner of leveldb's Env:
// the system's files (systemFiles), files held in memory (memory_files.h) and,
// for tests, a wrapper that fails a chosen operation (tests/support/fault_files.h).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "common/fault.h"
#include "common/file_system.h"

namespace standwave {

// A file open for writing. A failure raises the write error number at the
// location given, naming no file: the caller knows which file it is. A file
// destroyed while open is closed, failures ignored, as a failed run leaves it.
class WritableFile {
 public:
  WritableFile() = default;
  WritableFile(const WritableFile&) = delete;
  WritableFile& operator=(const WritableFile&) = delete;
  virtual ~WritableFile() = default;

  // Writes all of `size` bytes.
  virtual void write(const char* data, std::size_t size, Location where) = 0;
  // Syncs what was written to its device; a file that takes no sync by its
  // nature (a pipe, a terminal, the null device) is left as it is.
  virtual void sync(Location where) = 0;
  // Closes the file; nothing is written to it after.
  virtual void close(Location where) = 0;
};

// A file open for reading. A failure raises the read error number at the
// location given, naming no file. A file destroyed while open is closed.
class ReadableFile {
 public:
  ReadableFile() = default;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;
  virtual ~ReadableFile() = default;

  // What one read delivers, at most `size` bytes into `into`; 0 at the end.
  virtual std::size_t read(unsigned char* into, std::size_t size, Location where) = 0;
  // Whether it reads the same file, pipe or socket as standard input, so that
  // the two would take bytes from each other (sharesStandardInput).
  virtual bool sharesStandardInput() const = 0;
  // Closes the file.
  virtual void close(Location where) = 0;
};

// The operations on names. Each follows the function of platform.h it is
// named after, and raises what that raises.
class FileInterface {
 public:
  FileInterface() = default;
  FileInterface(const FileInterface&) = delete;
  FileInterface& operator=(const FileInterface&) = delete;
  virtual ~FileInterface() = default;

  // openForReading: an existing file; `identity` receives it; a directory raises 5.
  virtual std::unique_ptr<ReadableFile> openForReading(const std::string& name, Location where,
                                                       FileIdentity& identity) = 0;
  // createForWriting: `name` emptied or made, unless it leads to one of
  // `guarded` (5, and that file stays as it was); `created` is the file.
  virtual std::unique_ptr<WritableFile> create(const std::string& name, Location where,
                                               std::span<const GuardedFile> guarded, FileIdentity& created) = 0;
  // createNewFile: a new file `name`, a file or link of that name removed first.
  virtual std::unique_ptr<WritableFile> createNew(const std::string& name, Location where, FileIdentity& created) = 0;
  // checkReplaceable: what `name` leads to now, for a file to be renamed over it.
  virtual FileIdentity checkReplaceable(const std::string& name, Location where) = 0;
  // syncNewFiles: the new files `names` of `folder` synced to their device.
  virtual void syncNew(const std::string& folder, std::span<const std::string> names, Location where) = 0;
  // renameInto: `from` takes the name `to` in one step; false when `from` is gone.
  virtual bool rename(const std::string& from, const std::string& to, Location where) = 0;
  // removeQuietly: the file `name` removed, if it can be.
  virtual void remove(const std::string& name) = 0;
  // syncFolder: the names in `folder` synced to its device.
  virtual void syncFolder(const std::string& folder, Location where) = 0;
  // Which file `name` leads to now; an empty identity when none.
  virtual FileIdentity identify(const std::string& name) = 0;
};

// The system's files, through platform.h. It holds no state.
FileInterface& systemFiles();

}  // namespace standwave
