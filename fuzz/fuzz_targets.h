// The bodies of the fuzz targets, shared by the libFuzzer executables and the
// corpus replay test. Each aborts when an invariant of the program breaks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace standwave {

// Arbitrary bytes as a measurement file, and as a console answering number
// and name prompts until its input ends or a number is malformed.
void fuzzTextRules(const std::uint8_t* data, std::size_t size);

// A whole run in memory: the first line of the bytes answers the extremum
// distance, the second the guide length, the rest is the measurement file.
void fuzzRun(const std::uint8_t* data, std::size_t size);

// A table for standwave convert: the first byte chooses the options given,
// the rest is the table. What it converts must read back as the same readings.
void fuzzTable(const std::uint8_t* data, std::size_t size);

// A batch's manifest as the CSV reader takes it: a refusal names a row and a
// line, each row's number and line follow the file, and the rows written
// back as RFC 4180 read back the same.
void fuzzCsvTable(const std::uint8_t* data, std::size_t size);

}  // namespace standwave
