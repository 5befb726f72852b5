// In-memory files for in-process runs.
#include "control/memory_files.h"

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
            const auto found = files.contents.find(name);
            if (found == files.contents.end()) raiseFault(ErrorCode::kFileNotFound, site::kMeasurementOpen);
            TextSource source = sourceFromMemory(found->second);
            readMeasurement(source, measurement);
            return identityOf(found->second);
          },
      .createOutput =
          [&files](const std::string& name, const OutputSites& sites, std::span<const GuardedFile> guarded,
                   FileIdentity& created) {
            checkFileName(name, sites.create);
            if (const auto existing = files.contents.find(name); existing != files.contents.end()) {
              for (const GuardedFile& file : guarded)
                if (sameFile(identityOf(existing->second), file.identity))
                  raiseFault(ErrorCode::kAccessDenied, sites.create);
            }
            std::string& text = files.contents[name];
            text.clear();
            created = identityOf(text);
            return sinkToMemory(text);
          },
      .closeOutput = [](TextSink& sink, const OutputSites&) { flush(sink); },
  };
}

}  // namespace standwave
