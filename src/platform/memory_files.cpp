// Files held in memory, with the system's name rules.
#include "platform/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>
#include <utility>

#include "common/fault.h"
#include "common/file_system.h"

namespace standwave {

namespace {

// A held text is one file for as long as it is held: std::map keeps it in place.
FileIdentity identityOf(const std::string& text) {
  return FileIdentity{1, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&text)), true};
}

// Where a name leads, found part by part in the order the system walks a path,
// so that the first part that fails gives the same error as on disk.
struct Destination {
  int error = 0;               // the errno of a walk that failed, else 0
  bool folder = true;          // the name leads to the folder itself
  std::string file;            // else the file's name in the folder, held or not
  bool trailingSlash = false;  // a file name followed by "/": the system wants a folder there
};

Destination destinationOf(const MemoryFiles& files, std::string_view name) {
  Destination to;
  if (name.empty()) {
    to.error = ENOENT;
    return to;
  }
  std::size_t at = 0;
  while (at < name.size()) {
    if (name[at] == '/') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(name.find('/', at), name.size());
    const std::string_view part = name.substr(at, end - at);
    at = end;
    if (!to.folder) {  // the part before was a file's name, used as a folder
      to.error = files.contents.contains(to.file) ? ENOTDIR : ENOENT;
      return to;
    }
    if (part.size() > kMaxNamePartBytes) {
      to.error = ENAMETOOLONG;
      return to;
    }
    if (part == "." || part == "..") continue;  // the one folder is its own parent
    to.folder = false;
    to.file.assign(part);
  }
  to.trailingSlash = !to.folder && name.back() == '/';
  return to;
}

// As on disk, a file that is not there is error 3 when the name's part before
// its last slash is no folder, else 2.
ErrorCode missingFileCode(const MemoryFiles& files, std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string_view::npos || slash == 0) return ErrorCode::kFileNotFound;
  const Destination folder = destinationOf(files, name.substr(0, slash));
  return folder.error == 0 && folder.folder ? ErrorCode::kFileNotFound : ErrorCode::kPathNotFound;
}

[[noreturn]] void raiseOpenFailure(const MemoryFiles& files, int error, Location where, const std::string& name) {
  const ErrorCode code = error == ENOENT   ? missingFileCode(files, name)
                         : error == EISDIR ? ErrorCode::kAccessDenied
                                           : ErrorCode::kPathNotFound;  // ENOTDIR, ENAMETOOLONG
  raiseSystemFault(code, where, error, name);
}

// A held text open for writing: what is written is appended to it.
class MemoryFile final : public WritableFile {
 public:
  explicit MemoryFile(std::string& text) : text_(text) {}
  void write(const char* data, std::size_t size, Location /*where*/) override { text_.append(data, size); }
  void sync(Location /*where*/) override {}
  void close(Location /*where*/) override {}

 private:
  std::string& text_;
};

// A held text open for reading, a block at a time as a file is read.
class MemoryReadFile final : public ReadableFile {
 public:
  explicit MemoryReadFile(std::string_view text) : text_(text) {}
  std::size_t read(unsigned char* into, std::size_t size, Location /*where*/) override {
    const std::size_t part = std::min(size, text_.size());
    std::copy_n(text_.data(), part, reinterpret_cast<char*>(into));
    text_.remove_prefix(part);
    return part;
  }
  bool sharesStandardInput() const override { return false; }
  void close(Location /*where*/) override {}

 private:
  std::string_view text_;
};

// Where `name` leads for a file to be made there, raising what creating it
// would: the folder itself is refused, and "name/" asks for a folder that is
// not there (a file of that name is no folder either), as on disk.
std::string fileToMake(const MemoryFiles& files, const std::string& name, Location where) {
  checkFileName(name, where);
  const Destination to = destinationOf(files, name);
  if (to.error != 0) raiseOpenFailure(files, to.error, where, name);
  if (to.folder) raiseOpenFailure(files, EISDIR, where, name);
  if (to.trailingSlash) raiseSystemFault(ErrorCode::kPathNotFound, where, ENOENT, name);
  return to.file;
}

}  // namespace

std::unique_ptr<ReadableFile> MemoryFiles::openForReading(const std::string& name, Location where,
                                                          FileIdentity& identity) {
  checkFileName(name, where);
  const Destination to = destinationOf(*this, name);
  if (to.error != 0) raiseOpenFailure(*this, to.error, where, name);
  if (to.folder) raiseSystemFault(ErrorCode::kAccessDenied, where, EISDIR, name);
  const auto found = contents.find(to.file);
  if (found == contents.end()) raiseOpenFailure(*this, ENOENT, where, name);
  if (to.trailingSlash) raiseOpenFailure(*this, ENOTDIR, where, name);
  identity = identityOf(found->second);
  return std::make_unique<MemoryReadFile>(found->second);
}

std::unique_ptr<WritableFile> MemoryFiles::create(const std::string& name, Location where,
                                                  std::span<const GuardedFile> guarded, FileIdentity& made) {
  const std::string file = fileToMake(*this, name, where);
  if (const auto existing = contents.find(file); existing != contents.end()) {
    const FileKind role = guardedKind(identityOf(existing->second), guarded);
    if (role != FileKind::kNone) refuseReplacing(role, where, name);
  }
  if (std::find(created.begin(), created.end(), file) == created.end()) created.push_back(file);
  std::string& text = contents[file];
  text.clear();
  made = identityOf(text);
  return std::make_unique<MemoryFile>(text);
}

std::unique_ptr<WritableFile> MemoryFiles::createNew(const std::string& name, Location where, FileIdentity& made) {
  const std::string file = fileToMake(*this, name, where);
  contents.erase(file);  // a new file, not the one that held the name
  if (std::find(created.begin(), created.end(), file) == created.end()) created.push_back(file);
  std::string& text = contents[file];
  made = identityOf(text);
  return std::make_unique<MemoryFile>(text);
}

FileIdentity MemoryFiles::checkReplaceable(const std::string& name, Location where) {
  const std::string file = fileToMake(*this, name, where);
  const auto found = contents.find(file);
  return found == contents.end() ? FileIdentity{} : identityOf(found->second);
}

void MemoryFiles::syncNew(const std::string& /*folder*/, std::span<const std::string> /*names*/, Location /*where*/) {}

bool MemoryFiles::rename(const std::string& from, const std::string& to, Location where) {
  const Destination source = destinationOf(*this, from);
  if (source.error != 0 || source.folder || !contents.contains(source.file)) return false;
  const std::string target = fileToMake(*this, to, where);
  if (target == source.file) return true;
  std::string text = std::move(contents.at(source.file));
  contents.erase(source.file);
  contents[target] = std::move(text);
  if (std::find(created.begin(), created.end(), target) == created.end()) created.push_back(target);
  return true;
}

void MemoryFiles::remove(const std::string& name) {
  const Destination to = destinationOf(*this, name);
  if (to.error == 0 && !to.folder) contents.erase(to.file);
}

void MemoryFiles::syncFolder(const std::string& /*folder*/, Location /*where*/) {}

FileIdentity MemoryFiles::identify(const std::string& name) {
  const auto found = contents.find(name);
  return found == contents.end() ? FileIdentity{} : identityOf(found->second);
}

}  // namespace standwave
