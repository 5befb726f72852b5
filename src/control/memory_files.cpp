// In-memory files for in-process runs.
#include "control/memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "common/fault.h"
#include "common/file_system.h"
#include "common/sites.h"

namespace standwave {

namespace {

// A held text is one file for as long as it is held: std::map keeps it in place.
FileIdentity identityOf(const std::string& text) {
  return FileIdentity{1, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&text)), true};
}

}  // namespace

RunFiles memoryFiles(MemoryFiles& files) {
  return RunFiles{
      .loadMeasurement =
          [&files](const std::string& name, Measurement& measurement) {
            checkFileName(name, site::kMeasurementOpen);
            // As the file loader does, every fault of the reading names the file.
            const auto found = files.contents.find(name);
            if (found == files.contents.end())
              raiseSystemFault(ErrorCode::kFileNotFound, site::kMeasurementOpen, ENOENT, name);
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
            if (const auto existing = files.contents.find(name); existing != files.contents.end()) {
              const FileKind role = guardedKind(identityOf(existing->second), guarded);
              if (role != FileKind::kNone) refuseReplacing(role, sites.create, name);
            }
            if (std::find(files.created.begin(), files.created.end(), name) == files.created.end())
              files.created.push_back(name);
            std::string& text = files.contents[name];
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
