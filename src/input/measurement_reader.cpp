// Loading the measurement file.
#include "input/measurement_reader.h"

#include <unistd.h>

#include <utility>

#include "common/file_system.h"
#include "input/text_rules.h"

namespace standwave {

namespace {

constexpr Location kOpenSite{subsystem::kInput, 0x0010};
constexpr Location kReadSite{subsystem::kInput, 0x0011};
constexpr Location kCloseSite{subsystem::kInput, 0x0012};
constexpr Location kHeaderNumberSite{subsystem::kInput, 0x0020};
constexpr Location kReadingSite{subsystem::kInput, 0x0021};
constexpr Location kTooManyReadingsSite{subsystem::kInput, 0x0022};

// Closes the file when a fault ends the reading; after a complete reading
// the descriptor is released and closed with its outcome tested.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

}  // namespace

void readMeasurement(TextSource& source, Measurement& measurement) {
  readTextField(source, measurement.headerLine);
  skipLine(source);
  measurement.headerNumber = readInteger(source, kHeaderNumberSite);
  skipLine(source);
  SampleSeries& series = measurement.series;
  series.n = 0;
  while (!endOfData(source)) {
    if (series.n == kMaxSamples) raiseFault(ErrorCode::kRangeCheck, kTooManyReadingsSite);
    series.x[static_cast<std::size_t>(series.n) + 1] = readReal(source, kReadingSite);
    ++series.n;
    skipLine(source);
  }
}

void loadMeasurementFile(const std::string& name, Measurement& measurement) {
  FileCloser file{openForReading(name, kOpenSite)};
  TextSource source = sourceFromFd(file.fd, kReadSite);
  readMeasurement(source, measurement);
  closeRead(file.release(), kCloseSite);
}

}  // namespace standwave
