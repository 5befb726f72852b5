// In-memory files for in-process runs.
#include "control/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "common/fault.h"
#include "common/file_system.h"
#include "common/sites.h"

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

}  // namespace

RunFiles memoryFiles(MemoryFiles& files) {
  return RunFiles{
      .loadMeasurement =
          [&files](const std::string& name, Measurement& measurement) {
            checkFileName(name, site::kMeasurementOpen);
            const Destination to = destinationOf(files, name);
            if (to.error != 0) raiseOpenFailure(files, to.error, site::kMeasurementOpen, name);
            if (to.folder) raiseSystemFault(ErrorCode::kAccessDenied, site::kMeasurementOpen, EISDIR, name);
            const auto found = files.contents.find(to.file);
            if (found == files.contents.end()) raiseOpenFailure(files, ENOENT, site::kMeasurementOpen, name);
            if (to.trailingSlash) raiseOpenFailure(files, ENOTDIR, site::kMeasurementOpen, name);
            // As the file loader does, every fault of the reading names the file.
            try {
              TextSource source = sourceFromMemory(found->second);
              readMeasurement(source, measurement);
            } catch (Fault& fault) {
              assignText(fault.fileName, name);
              throw;
            }
            return identityOf(found->second);
          },
      .createOutput =
          [&files](const std::string& name, const site::OutputSites& sites, std::span<const GuardedFile> guarded,
                   FileIdentity& created) {
            checkFileName(name, sites.create);
            const Destination to = destinationOf(files, name);
            if (to.error != 0) raiseOpenFailure(files, to.error, sites.create, name);
            // The folder itself is refused; "name/" asks for a folder that is
            // not there (a file of that name is no folder either), as on disk.
            if (to.folder) raiseOpenFailure(files, EISDIR, sites.create, name);
            if (to.trailingSlash) raiseSystemFault(ErrorCode::kPathNotFound, sites.create, ENOENT, name);
            if (const auto existing = files.contents.find(to.file); existing != files.contents.end()) {
              const FileKind role = guardedKind(identityOf(existing->second), guarded);
              if (role != FileKind::kNone) refuseReplacing(role, sites.create, name);
            }
            if (std::find(files.created.begin(), files.created.end(), to.file) == files.created.end())
              files.created.push_back(to.file);
            std::string& text = files.contents[to.file];
            text.clear();
            created = identityOf(text);
            return sinkToMemory(text);
          },
      .closeOutput = [](TextSink& sink, const site::OutputSites&) { flush(sink); },
      .identify =
          [&files](const std::string& name) {
            const auto found = files.contents.find(name);
            return found == files.contents.end() ? FileIdentity{} : identityOf(found->second);
          },
  };
}

}  // namespace standwave
