// standwave convert: a spreadsheet's or a logger's table to a measurement file.
#pragma once

#include <string>

#include "control/command_line.h"
#include "input/table_reader.h"

namespace standwave {

// Exit status of a table that cannot be converted: no error number uses it.
inline constexpr int kTableRefusedExitCode = 65;

// The measurement file's bytes: the title, the number of readings and the
// readings, each line ending in CR LF.
std::string measurementText(const std::string& title, const ConvertedTable& table);

// The title a converted file gets without --title: "NAME, column C (HEADER)",
// NAME without its folders.
std::string defaultTitle(const std::string& tableName, const ConvertedTable& table);

// Reads the table IN, writes the measurement file OUT (never over IN or the
// file a standard stream leads to) and tells on standard output what it
// wrote and the positions' step. A table that cannot be converted is told on
// standard error and gives kTableRefusedExitCode, with nothing written; a
// file that cannot be read or written raises its Fault.
int runConvert(const CommandLine& line);

}  // namespace standwave
