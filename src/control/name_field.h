// The console's file-name field: one 30-character blank-padded entry, reused
// for the measurement file, the report file and the plot file.
#pragma once

#include <array>
#include <string>

#include "common/constants.h"
#include "common/text_sink.h"
#include "input/text_source.h"

namespace standwave {

using NameField = std::array<char, kNameWidth>;

// Which name is asked: 1 measurement file, 2 report file, 3 plot file.
enum class FileKind : int { kMeasurement = 1, kReport = 2, kPlot = 3 };

// The prompt written for a file kind, without a line end.
const char* filePrompt(FileKind kind);

// Writes and flushes the prompt, then stores the answer's first 30 characters
// as typed (blank-padded) and discards the rest of its line. At the end of
// input the field stays blank; a failed console read or write raises its
// error number.
void readFileName(TextSource& console, TextSink& prompts, NameField& nameField, FileKind kind);

// The name to open: the field without its trailing blanks.
std::string fileNameOf(const NameField& nameField);

}  // namespace standwave
