// The run's files held in memory.
#include "control/memory_files.h"

#include "common/fault.h"
#include "common/sites.h"
#include "input/measurement_reader.h"

namespace standwave {

RunFiles memoryFiles(MemoryFiles& files) { return memoryFiles(files, files); }

RunFiles memoryFiles(MemoryFiles& files, FileInterface& outputs) {
  RunFiles run = filesOver(outputs);
  run.loadMeasurement = [&files](const std::string& name, Measurement& measurement) {
    FileIdentity identity;
    const std::string& text = files.openForReading(name, site::kMeasurementOpen, identity);
    // As the file loader does, every fault of the reading names the file.
    try {
      TextSource source = sourceFromMemory(text);
      readMeasurement(source, measurement);
    } catch (Fault& fault) {
      assignText(fault.fileName, name);
      throw;
    }
    return identity;
  };
  return run;
}

}  // namespace standwave
