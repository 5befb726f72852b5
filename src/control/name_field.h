// The console's file-name entry, used for the measurement file, the report
// file and the plot file in turn.
#pragma once

#include <array>
#include <string>

#include "common/constants.h"
#include "common/file_kind.h"
#include "input/text_source.h"
#include "output/text_sink.h"

namespace standwave {

// Writes and flushes the prompt of `kind`, then stores in `nameField` the
// answer as typed up to its line end (leading and inner blanks kept, trailing
// blanks dropped) and discards the line end. At the end of input the name is empty. An answer
// that can never be opened (longer than kMaxNameBytes, or holding a NUL) is
// stored only as far as that shows (at most kMaxNameBytes + 1 bytes, so memory
// stays bounded), and the rest of its line stays unread, since the run ends
// when the name is used. A failed console read or write raises its error number.
// Returns whether the input ended (or met a Ctrl-Z) before any byte of the answer.
bool readFileName(TextSource& console, TextSink& prompts, std::string& nameField, FileKind kind);

// The report's first row: the name's first kNameWidth characters, blank-filled.
std::array<char, kNameWidth> nameRow(const std::string& nameField);

}  // namespace standwave
