// A file interface that fails one chosen operation of another: the Nth
// create, write, sync, close or rename (of one file, or of any), or the Nth
// open or read of a file read (closing one counts as kClose), with a chosen
// error number and errno, as a full disk, a quota or a lost network share
// would. Each operation before it, and every one after, goes through to the
// files it wraps. Safe to call from several threads, as a batch renames.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "common/fault.h"
#include "platform/file_interface.h"

namespace standwave {

enum class FileOperation { kCreate, kWrite, kSync, kClose, kRename, kOpen, kRead };
inline constexpr std::size_t kFileOperationCount = 7;

// Which operation fails, counted from 1 (0: none), and how.
struct InjectedFault {
  FileOperation operation = FileOperation::kWrite;
  int nth = 1;
  ErrorCode code = ErrorCode::kDiskWriteError;
  int systemError = 0;  // an errno value, as both systems' faults hold it
  std::string file{};   // when not empty, only the operations on this name count
};

class FaultFiles final : public FileInterface {
 public:
  FaultFiles(FileInterface& base, InjectedFault fault) : base_(base), fault_(fault) {}

  // Counts one `operation` on `file` (the name it was created or renamed
  // to, or the folder synced); raises the fault when it is the one chosen, at
  // `where`, naming the file when `named` (a failed create or rename names
  // it; the caller names an open file).
  void step(FileOperation operation, Location where, const std::string& file, bool named);

  std::unique_ptr<ReadableFile> openForReading(const std::string& name, Location where,
                                               FileIdentity& identity) override;
  std::unique_ptr<WritableFile> create(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                                       FileIdentity& created) override;
  std::unique_ptr<WritableFile> createNew(const std::string& name, Location where, FileIdentity& created) override;
  FileIdentity checkReplaceable(const std::string& name, Location where) override {
    return base_.checkReplaceable(name, where);
  }
  void syncNew(const std::string& folder, std::span<const std::string> names, Location where) override;
  bool rename(const std::string& from, const std::string& to, Location where) override;
  void remove(const std::string& name) override { base_.remove(name); }
  void syncFolder(const std::string& folder, Location where) override { base_.syncFolder(folder, where); }
  FileIdentity identify(const std::string& name) override { return base_.identify(name); }

 private:
  FileInterface& base_;
  InjectedFault fault_;
  std::mutex mutex_;  // guards counts_
  std::array<int, kFileOperationCount> counts_{};
};

}  // namespace standwave
