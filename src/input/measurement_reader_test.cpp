// The measurement loader's edge cases on in-memory files.
#include "input/measurement_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/text_source.h"

namespace standwave {
namespace {

// Runs the measurement reader on byte strings and checks what ends up in the measurement or which
// fault is thrown. The load helper reads into a fresh measurement and returns the header, header
// number and readings as plain values that compare with ==; it lets a Fault pass, which the tests
// of malformed numbers and of capacity catch. Tests that need other fields or their own source
// call readMeasurement directly, and one goes through a real file to cover reads that end inside a
// line end.
struct Loaded {
  std::string header;
  int headerNumber;
  std::vector<double> readings;
};

Loaded load(const std::string& bytes) {
  TextSource source = sourceFromMemory(bytes);
  Measurement measurement;
  readMeasurement(source, measurement);
  Loaded loaded{
      std::string(measurement.headerLine.data(), measurement.headerLine.size()), measurement.headerNumber, {}};
  // Readings are stored from index 1, so n is itself the index of the last one.
  for (int i = 1; i <= measurement.series.n; ++i)
    loaded.readings.push_back(measurement.series.x[static_cast<std::size_t>(i)]);
  return loaded;
}

// A table's further column is counted, not read; a unit or a comment is no number.
TEST(MeasurementReader, CountsTheLinesThatHoldASecondNumber) {
  // `first` counts readings, not lines: in the case with a blank line, `856  -1e3` is the second
  // reading though it stands on the third data line. In the last case `2x` fails to scan as a
  // number, but the lone point after the 2 scans as one, so only reading 2 counts.
  const struct {
    const char* bytes;
    int lines;
    int first;
  } cases[] = {
      {"h\r\n2\r\n1\r\n2\r\n", 0, 0},
      {"h\r\n2\r\n12.5 mV\r\n13 # top\r\n", 0, 0},
      {"h\r\n3\r\n0.0\t855.24\r\n0.5 856\r\n1 857 mV\r\n", 3, 1},
      {"h\r\n3\r\n855\r\n\r\n856  -1e3\r\n857\r\n", 1, 2},
      {"h\r\n2\r\n1 2\n", 1, 1},
      {"h\r\n2\r\n1 2x\r\n2 .\r\n", 1, 2},
  };
  for (const auto& c : cases) {
    TextSource source = sourceFromMemory(c.bytes);
    Measurement measurement;
    readMeasurement(source, measurement);
    EXPECT_EQ(measurement.secondNumberLines, c.lines) << c.bytes;
    EXPECT_EQ(measurement.firstSecondNumber, c.first) << c.bytes;
  }
}

// The text must be at most 78 characters; a longer one would wrap the unsigned difference to a
// huge count and make the string constructor throw.
std::string padded(const std::string& text) { return text + std::string(78 - text.size(), ' '); }

TEST(MeasurementReader, LoaderCases) {
  // A Ctrl-Z ends the data where it stands: after `he` it leaves no number line, so the header
  // number is 0 and there are no readings. In `3 4` only the 3 is stored, since the line skip
  // drops the rest, and `-$10` is hexadecimal, hence -16.
  const struct {
    const char* name;
    std::string bytes;
    std::string header;
    int headerNumber;
    std::vector<double> readings;
  } cases[] = {
      {"empty file", "", padded(""), 0, {}},
      {"header only", "Probe A\r\n", padded("Probe A"), 0, {}},
      {"plain", "Probe A\r\n7\r\n1.5\r\n2\r\n", padded("Probe A"), 7, {1.5, 2}},
      {"lf line ends", "Probe A\n7\n1.5\n2\n", padded("Probe A"), 7, {1.5, 2}},
      {"cr line ends", "Probe A\r7\r1.5\r2\r", padded("Probe A"), 7, {1.5, 2}},
      {"blanks after the header line, then the end", "h\r\n  \t", padded("h"), 0, {}},
      {"blank lines between", "h\r\n1\r\n1\r\n\r\n\r\n2\r\n", padded("h"), 1, {1, 2}},
      {"unit after blank", "h\r\n1\r\n12.5 mV\r\n", padded("h"), 1, {12.5}},
      {"two numbers", "h\r\n1\r\n3 4\r\n5\r\n", padded("h"), 1, {3, 5}},
      {"leading blanks", "h\r\n\t 1\r\n  \t6\r\n", padded("h"), 1, {6}},
      {"trailing blank lines", "h\r\n1\r\n6\r\n\r\n  \r\n\r\n", padded("h"), 1, {6}},
      {"ctrl-z after last",
       "h\r\n1\r\n6\r\n\x1a"
       "7\r\n",
       padded("h"),
       1,
       {6}},
      {"no final line end", "h\r\n1\r\n6\r\n7", padded("h"), 1, {6, 7}},
      {"ctrl-z in header", "he\x1allo\r\n1\r\n6\r\n", padded("he"), 0, {}},
      {"negative and hex header", "h\r\n-$10\r\n-6\r\n", padded("h"), -16, {-6}},
      {"lone point", "h\r\n1\r\n.\r\n", padded("h"), 1, {0}},
      {"nul in the header and after a reading's blank",
       std::string("h\0\r\n1\r\n8 \0\r\n", 11),
       padded(std::string("h\0", 2)),
       1,
       {8}},
  };
  for (const auto& c : cases) {
    const Loaded loaded = load(c.bytes);
    EXPECT_EQ(loaded.header, c.header) << c.name;
    EXPECT_EQ(loaded.headerNumber, c.headerNumber) << c.name;
    EXPECT_EQ(loaded.readings, c.readings) << c.name;
  }
}

TEST(MeasurementReader, LongHeaderKeepsFirst78AndNextLineIsTheInteger) {
  const std::string header(10'000'000, 'h');
  // The header line is 10,000,001 characters long. Its surplus must be skipped up to the line end,
  // or the leftover would be read as the header number.
  const Loaded loaded = load(header + "x\r\n12\r\n3\r\n");
  EXPECT_EQ(loaded.header, std::string(78, 'h'));
  EXPECT_EQ(loaded.headerNumber, 12);
  EXPECT_EQ(loaded.readings, std::vector<double>{3});
}

TEST(MeasurementReader, MalformedNumbersRaise106AtTheirReading) {
  // The length is passed because the text holds NULs, where a plain C string would end. The
  // literal is split before the digits because `\0` followed by `1` would be read as the single
  // octal escape `\01`. The line after the header then starts with a NUL, which makes the header
  // number malformed.
  const std::string utf16le(
      "h\0\r\0\n\0"
      "1\0\r\0\n\0"
      "2\0\r\0\n\0",
      18);
  const std::string utf16be(
      "\0h\0\r\0\n"
      "\0"
      "1\0\r\0\n"
      "\0"
      "2\0\r\0\n",
      18);
  const struct {
    std::string bytes;
    int item;  // 0: the header number
  } cases[] = {
      {"h\r\n1.5\r\n", 0},
      {"h\r\n\r\n2.5\r\n", 0},
      {"h\r\n\r\n3\r\n4\r\n", 0},  // a blank line 2 never takes the first reading
      {"h\r\n \t \r\n3\r\n", 0},
      {"h\n\n3\n", 0},
      {"h\r\n1\r\n12,5\r\n", 1},
      {"h\r\n1\r\n3\r\n12.5mV\r\n", 2},
      {"h\r\n40000\r\n", 0},
      {"h\r\n1\r\n1e99\r\n", 1},
      {"h\r\n" + std::string(33, '1') + "\r\n", 0},
      {"h\r\n1\r\n2." + std::string(62, '0') + "e1\r\n", 1},
      {std::string("h\r\n1\r\n8\0\r\n", 10), 1},
      {std::string("h\r\n1\r\n8\r\n9\r\n\0\0\0\0", 16), 3},  // a zero-filled tail
      {std::string("h\r\n1\r\n8\r\n\r\n \0\r\n", 14), 2},
      {utf16le, 0},
      {utf16be, 0},
  };
  for (const auto& c : cases) {
    try {
      load(c.bytes);
      // Reached only when the load threw nothing; it records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << c.bytes;
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.code, ErrorCode::kInvalidNumericFormat) << c.bytes;
      // Inside the reading loop the fault gets n + 1: with 8 and 9 stored, the zero-filled tail is
      // reading 3. A header number fault arises before that loop and keeps 0.
      EXPECT_EQ(fault.readingNumber, c.item) << c.bytes;
    }
  }
}

TEST(MeasurementReader, CapacityBoundary) {
  // At exactly kMaxSamples the end of data is seen before the capacity check, so the file is
  // accepted; one reading more enters the loop again and raises the fault.
  for (const int count : {kMaxSamples - 1, kMaxSamples, kMaxSamples + 1}) {
    std::string bytes = "h\r\n1\r\n";
    for (int i = 0; i < count; ++i) bytes += std::to_string(i % 7) + "\r\n";
    if (count <= kMaxSamples) {
      EXPECT_EQ(load(bytes).readings.size(), static_cast<std::size_t>(count));
    } else {
      try {
        load(bytes);
        ADD_FAILURE() << "accepted " << count << " readings";
      } catch (const Fault& fault) {
        EXPECT_EQ(fault.code, ErrorCode::kRangeCheck);
      }
    }
  }
}

TEST(MeasurementReader, MegabyteReadingLineIsCutAtItsRun) {
  // The look for a second number takes at most kRealRunLimit characters of the `z` text, and the
  // line skip discards the rest, so 6 is still read as the next reading.
  const Loaded loaded = load("h\r\n1\r\n5 " + std::string(1 << 20, 'z') + "\r\n6\r\n");
  EXPECT_EQ(loaded.readings, (std::vector<double>{5, 6}));
}

}  // namespace
}  // namespace standwave

namespace standwave {
namespace {

// A CR LF that straddles the reader's buffer (one read of kReadBlock bytes)
// must still be one line end: the CR ends one read, its LF begins the next.
TEST(MeasurementReader, LineEndsAcrossTheBufferBoundaryOfARealFile) {
  const std::string path = (std::filesystem::temp_directory_path() / "standwave-reader-boundary.txt").string();
  for (const std::size_t crAt :
       {kReadBlock - 2, kReadBlock - 1, kReadBlock, kReadBlock + 1, 2 * kReadBlock - 1, 2 * kReadBlock}) {
    const std::string bytes = std::string(crAt, 'h') + "\r\n5\r\n1.5\r\n\r\n2\r\n";
    {
      // The inner scope closes the stream, so the bytes are written out before the file is opened
      // for reading.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    Measurement measurement;
    loadMeasurementFile(systemFiles(), path, measurement);
    EXPECT_EQ(measurement.headerNumber, 5) << crAt;
    // Stops here on a wrong count, as the lines below rely on slots 1 and 2 being filled.
    ASSERT_EQ(measurement.series.n, 2) << crAt;
    EXPECT_EQ(measurement.series.x[1], 1.5) << crAt;
    EXPECT_EQ(measurement.series.x[2], 2.0) << crAt;
  }
  std::filesystem::remove(path);
}

TEST(MeasurementReader, HeaderWidthBoundary) {
  // 77 characters gain one blank, 78 fit exactly, and 79 lose the last one; the 9 on the next line
  // shows that the header line was left correctly each time.
  for (const std::size_t length : {77U, 78U, 79U}) {
    const std::string bytes = std::string(length, 'h') + "\r\n9\r\n";
    TextSource source = sourceFromMemory(bytes);
    Measurement measurement;
    readMeasurement(source, measurement);
    const std::string expected =
        std::string(std::min<std::size_t>(length, 78), 'h') + std::string(78 - std::min<std::size_t>(length, 78), ' ');
    EXPECT_EQ(std::string(measurement.headerLine.data(), 78), expected) << length;
    EXPECT_EQ(measurement.headerNumber, 9) << length;
  }
}

}  // namespace
}  // namespace standwave
