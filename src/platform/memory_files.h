// Files held in memory behind the file interface, so that whole runs can be
// driven in-process by tests, fuzzers and the web page with no file system in
// the way.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/file_interface.h"

namespace standwave {

// One folder, which is both the current folder and the root, holding files by
// their names in it; it has no sub-folders. Names lead to files as the
// system's paths do: "." and ".." are the folder itself, repeated slashes
// count as one, and "a/../r.txt" with no folder "a" is error 3 as it is on
// disk. A folder part that names no folder raises 3, the folder itself 5.
// Syncing does nothing; a write never fails.
class MemoryFiles final : public FileInterface {
 public:
  std::map<std::string, std::string> contents;  // by name in the folder; std::map keeps each text in place
  std::vector<std::string> created;             // the names created, in order, each once

  // A blank name or one not held raises 2; the file reads its text as held
  // when it was opened, and never shares standard input.
  std::unique_ptr<ReadableFile> openForReading(const std::string& name, Location where,
                                               FileIdentity& identity) override;
  std::unique_ptr<WritableFile> create(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                                       FileIdentity& made) override;
  std::unique_ptr<WritableFile> createNew(const std::string& name, Location where, FileIdentity& made) override;
  FileIdentity checkReplaceable(const std::string& name, Location where) override;
  void syncNew(const std::string& folder, std::span<const std::string> names, Location where) override;
  bool rename(const std::string& from, const std::string& to, Location where) override;
  void remove(const std::string& name) override;
  void syncFolder(const std::string& folder, Location where) override;
  FileIdentity identify(const std::string& name) override;
};

}  // namespace standwave
