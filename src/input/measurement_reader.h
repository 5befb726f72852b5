// The measurement file: a header line, an integer line, then one reading per
// line until the end of data.
#pragma once

#include <memory>
#include <string>

#include "common/file_system.h"
#include "common/measurement.h"
#include "input/text_source.h"
#include "platform/file_interface.h"

namespace standwave {

// Reads a whole measurement from `source` into `measurement`. A malformed
// number raises 106, and so does a line 2 that holds only blanks (with no
// number text); more than kMaxSamples readings raise 201 before any is
// stored past the capacity. A fault of the readings names the reading (1..).
void readMeasurement(TextSource& source, Measurement& measurement);

// Whether the run reads its answers from standard input, which the
// measurement file then must not be.
enum class StandardInputUse { kAnswers, kFree };

// Opens the file `name` of `files`, reads it with readMeasurement and closes
// it, and returns which file it was. Opening and read failures raise the file
// system's error numbers; every fault names the file. When the answers are
// read from standard input, a file that is standard input itself (not a
// terminal) is refused with 5.
FileIdentity loadMeasurementFile(FileInterface& files, const std::string& name, Measurement& measurement,
                                 StandardInputUse standardInput = StandardInputUse::kAnswers);

}  // namespace standwave
