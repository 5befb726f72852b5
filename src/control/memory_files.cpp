// In-memory files for in-process runs.
#include "control/memory_files.h"

#include "common/fault.h"

namespace standwave {

namespace {

constexpr Location kMemoryOpenSite{subsystem::kInput, 0x0010};

}  // namespace

RunFiles memoryFiles(MemoryFiles& files) {
  return RunFiles{
      .loadMeasurement =
          [&files](const std::string& name, Measurement& measurement) {
            const auto found = files.contents.find(name);
            if (found == files.contents.end()) raiseFault(ErrorCode::kFileNotFound, kMemoryOpenSite);
            TextSource source = sourceFromMemory(found->second);
            readMeasurement(source, measurement);
          },
      .createOutput =
          [&files](const std::string& name, const OutputSites&) {
            std::string& text = files.contents[name];
            text.clear();
            return sinkToMemory(text);
          },
      .closeOutput = [](TextSink& sink, const OutputSites&) { flush(sink); },
  };
}

}  // namespace standwave
