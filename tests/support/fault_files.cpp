// Files that fail where a test says (see fault_files.h).
#include "support/fault_files.h"

#include <utility>

namespace standwave {

namespace {

// A file of the wrapped interface whose operations are counted first.
class FaultFile final : public WritableFile {
 public:
  // The wrapper owns the wrapped file but just refers to `files`, which holds the shared counts
  // and so must outlive every file it hands out.
  FaultFile(FaultFiles& files, std::string name, std::unique_ptr<WritableFile> base)
      : files_(files), name_(std::move(name)), base_(std::move(base)) {}

  void write(const char* data, std::size_t size, Location where) override {
    // The count comes before the real call, so a write chosen to fail leaves no bytes in the
    // wrapped file.
    files_.step(FileOperation::kWrite, where, name_, false);
    base_->write(data, size, where);
  }
  void sync(Location where) override {
    files_.step(FileOperation::kSync, where, name_, false);
    base_->sync(where);
  }
  void close(Location where) override {
    // When this raises, the wrapped file's close is not called; the file is released when this
    // object is destroyed.
    files_.step(FileOperation::kClose, where, name_, false);
    base_->close(where);
  }

 private:
  FaultFiles& files_;
  std::string name_;
  std::unique_ptr<WritableFile> base_;
};

// A file read of the wrapped interface whose reads and close are counted first.
class FaultReadFile final : public ReadableFile {
 public:
  FaultReadFile(FaultFiles& files, std::string name, std::unique_ptr<ReadableFile> base)
      : files_(files), name_(std::move(name)), base_(std::move(base)) {}

  std::size_t read(unsigned char* into, std::size_t size, Location where) override {
    // Each call counts as one read, whatever its size and however many bytes it returns.
    files_.step(FileOperation::kRead, where, name_, false);
    return base_->read(into, size, where);
  }
  bool sharesStandardInput() const override { return base_->sharesStandardInput(); }
  void close(Location where) override {
    files_.step(FileOperation::kClose, where, name_, false);
    base_->close(where);
  }

 private:
  FaultFiles& files_;
  std::string name_;
  std::unique_ptr<ReadableFile> base_;
};

}  // namespace

std::unique_ptr<ReadableFile> FaultFiles::openForReading(const std::string& name, Location where,
                                                         FileIdentity& identity) {
  // A fault raised here leaves `identity` unset, since the wrapped interface has not been asked
  // yet.
  step(FileOperation::kOpen, where, name, true);
  return std::make_unique<FaultReadFile>(*this, name, base_.openForReading(name, where, identity));
}

void FaultFiles::step(FileOperation operation, Location where, const std::string& file, bool named) {
  // Operations that do not match are not counted. With kWrite, nth 2 and file "p.txt", writes to
  // "r.txt" pass freely, the first write to "p.txt" counts 1 and the second raises.
  if (operation != fault_.operation || (!fault_.file.empty() && file != fault_.file)) return;
  int done = 0;
  {
    // The lock covers the increment alone. Each thread takes its own number out in `done`, so
    // exactly one of them can meet nth; fault_ needs no lock because it does not change after
    // construction.
    const std::lock_guard<std::mutex> hold(mutex_);
    done = ++counts_[static_cast<std::size_t>(operation)];
  }
  // Equality, not "at least", lets the operations after the chosen one through.
  if (done == fault_.nth) raiseSystemFault(fault_.code, where, fault_.systemError, named ? file : std::string());
}

std::unique_ptr<WritableFile> FaultFiles::create(const std::string& name, Location where,
                                                 std::span<const GuardedFile> guarded, FileIdentity& created) {
  step(FileOperation::kCreate, where, name, true);
  return std::make_unique<FaultFile>(*this, name, base_.create(name, where, guarded, created));
}

std::unique_ptr<WritableFile> FaultFiles::createNew(const std::string& name, Location where, FileIdentity& created) {
  // Shares its count with create, so nth runs over both kinds of creation.
  step(FileOperation::kCreate, where, name, true);
  return std::make_unique<FaultFile>(*this, name, base_.createNew(name, where, created));
}

void FaultFiles::syncNew(const std::string& folder, std::span<const std::string> names, Location where) {
  // One call counts once under the folder's name, however many names it syncs.
  step(FileOperation::kSync, where, folder, true);
  base_.syncNew(folder, names, where);
}

bool FaultFiles::rename(const std::string& from, const std::string& to, Location where) {
  // Counted under the new name; a fault leaves the file under its old one.
  step(FileOperation::kRename, where, to, true);
  return base_.rename(from, to, where);
}

}  // namespace standwave
