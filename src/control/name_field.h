// The console's file-name entry, used for the measurement file, the report
// file and the plot file in turn.
#pragma once

#include <array>
#include <string>

#include "common/constants.h"
#include "common/text_sink.h"
#include "input/text_source.h"

namespace standwave {

// The name typed at the last file-name prompt, trailing blanks dropped. It
// holds at most kMaxNameBytes + 1 bytes: a longer answer is kept to that, so
// that opening it is refused as too long while memory stays bounded.
struct NameField {
  std::string name;
};

// Which name is asked: 1 measurement file, 2 report file, 3 plot file.
enum class FileKind : int { kMeasurement = 1, kReport = 2, kPlot = 3 };

// The prompt written for a file kind, without a line end.
const char* filePrompt(FileKind kind);

// Writes and flushes the prompt, then stores the answer as typed up to its
// line end (leading and inner blanks kept, trailing blanks dropped) and
// discards the line end. At the end of input the name is empty. An answer
// that can never be opened (longer than kMaxNameBytes, or holding a NUL) is
// stored only as far as that shows, and the rest of its line stays unread,
// since the run ends when the name is used. A failed console read or write
// raises its error number.
void readFileName(TextSource& console, TextSink& prompts, NameField& nameField, FileKind kind);

// The name to open.
inline const std::string& fileNameOf(const NameField& nameField) { return nameField.name; }

// The report's first row: the name's first kNameWidth characters, blank-filled.
std::array<char, kNameWidth> nameRow(const NameField& nameField);

}  // namespace standwave
