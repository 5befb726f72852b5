// Line editing of the answers typed at a terminal: the cursor keys, the
// answers of the run as history, and Tab completing file names. Where the
// system has no line editor (Windows, the web build) none is ever opened and
// the console is read as it comes.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "common/fault.h"
#include "platform/platform.h"

namespace standwave {

struct LineEditor;

struct LineEditorClose {
  void operator()(LineEditor* editor) const;
};
using LineEditorPtr = std::unique_ptr<LineEditor, LineEditorClose>;

// A line editor over the terminals `input` and `output`, or null when the
// system has no line editor or it cannot be opened.
LineEditorPtr openTerminalLineEditor(FileHandle input, FileHandle output);

// A line editor over the terminal `input` showing on the terminal `output`,
// or null when either is no terminal or the system has no line editor: output
// that is a file or a pipe must receive the dialogue's bytes and nothing else.
// Inline, so that a run from a file or a pipe never executes the editor's
// code, which lies apart from the code every run executes.
inline LineEditorPtr openLineEditor(FileHandle input, FileHandle output) {
  return isTerminal(input) && isTerminal(output) ? openTerminalLineEditor(input, output) : nullptr;
}

// Hands the editor the prompt of the next line, and whether Tab completes a
// file name there (else it is typed as it is). The editor shows the prompt
// when it reads that line, so a redraw keeps it. Returns false when the next
// bytes are already read (the rest of a line longer than the caller's buffer):
// then no line is asked for and the caller writes the prompt itself.
bool promptNextLine(LineEditor& editor, std::string_view prompt, bool completeNames);

// Copies at most `size` bytes of the edited line, its line end included,
// asking for a new line once the last one is handed over; 0 at the end of
// input (Ctrl-D on an empty line). A failed read raises the read error number
// at `where`.
std::size_t readEditedLine(LineEditor& editor, unsigned char* into, std::size_t size, Location where);

}  // namespace standwave
