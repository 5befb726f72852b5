// The system's files behind the file interface: each operation is the one of
// platform.h that posix.cpp or windows.cpp implements.
#include "platform/file_interface.h"
#include "platform/platform.h"

namespace standwave {

namespace {

// Owns one open handle, with kNoFile marking it as closed. Copying is deleted because two owners
// would close the same handle twice.
class SystemFile final : public WritableFile {
 public:
  explicit SystemFile(FileHandle handle) : handle_(handle) {}
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;
  ~SystemFile() override {
    // Reached with an open handle when close was not called, for instance because a write raised.
    // A destructor must not throw, so a failure to close goes unreported here.
    if (handle_ != kNoFile) closeQuietly(handle_);
  }

  void write(const char* data, std::size_t size, Location where) override { writeAll(handle_, data, size, where); }
  void sync(Location where) override { syncWritten(handle_, where); }
  void close(Location where) override {
    const FileHandle handle = handle_;
    handle_ = kNoFile;  // a failed close leaves nothing to close again
    closeWritten(handle, where);
  }

 private:
  FileHandle handle_;
};

// Owns its handle as SystemFile does, but a failed close raises the read error number instead of
// the write one.
class SystemReadFile final : public ReadableFile {
 public:
  explicit SystemReadFile(FileHandle handle) : handle_(handle) {}
  SystemReadFile(const SystemReadFile&) = delete;
  SystemReadFile& operator=(const SystemReadFile&) = delete;
  ~SystemReadFile() override {
    if (handle_ != kNoFile) closeQuietly(handle_);
  }

  std::size_t read(unsigned char* into, std::size_t size, Location where) override {
    return readSome(handle_, into, size, where);
  }
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument, and hides the function of the platform layer.
  bool sharesStandardInput() const override { return standwave::sharesStandardInput(handle_); }
  void close(Location where) override {
    const FileHandle handle = handle_;
    // Cleared before closing because closeRead may raise. The destructor would otherwise close the
    // same number again, which might by then belong to another file.
    handle_ = kNoFile;
    closeRead(handle, where);
  }

 private:
  FileHandle handle_;
};

// Holds no state and only forwards, wrapping each returned handle in an object that closes it.
class SystemFiles final : public FileInterface {
 public:
  std::unique_ptr<ReadableFile> openForReading(const std::string& name, Location where,
                                               FileIdentity& identity) override {
    return std::make_unique<SystemReadFile>(standwave::openForReading(name, where, identity));
  }
  std::unique_ptr<WritableFile> create(const std::string& name, Location where, std::span<const GuardedFile> guarded,
                                       FileIdentity& created) override {
    // This empties an existing file at once. To keep the old contents until the new ones are
    // complete, createNew under another name followed by rename is the way.
    return std::make_unique<SystemFile>(createForWriting(name, where, guarded, created));
  }
  std::unique_ptr<WritableFile> createNew(const std::string& name, Location where, FileIdentity& created) override {
    return std::make_unique<SystemFile>(createNewFile(name, where, created));
  }
  FileIdentity checkReplaceable(const std::string& name, Location where) override {
    return standwave::checkReplaceable(name, where);
  }
  void syncNew(const std::string& folder, std::span<const std::string> names, Location where) override {
    syncNewFiles(folder, names, where);
  }
  bool rename(const std::string& from, const std::string& to, Location where) override {
    return renameInto(from, to, where);
  }
  void remove(const std::string& name) override { removeQuietly(name); }
  void syncFolder(const std::string& folder, Location where) override { standwave::syncFolder(folder, where); }
  FileIdentity identify(const std::string& name) override { return identityOfName(name); }
};

}  // namespace

FileInterface& systemFiles() {
  // Built on the first call, which C++ makes safe across threads, and kept until the program ends,
  // so callers may hold the reference but must not delete it.
  static SystemFiles files;  // stateless: one serves every caller
  return files;
}

}  // namespace standwave
