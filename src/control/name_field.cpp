// Console file-name entry.
#include "control/name_field.h"

#include <algorithm>

#include "common/chars.h"
#include "common/file_system.h"
#include "control/prompts.h"
#include "input/text_rules.h"

namespace standwave {

bool readFileName(TextSource& console, TextSink& prompts, std::string& nameField, FileKind kind) {
  promptFor(console, prompts, filePrompt(kind), true);
  std::string& name = nameField;
  name.clear();
  // Blanks are held back as a count until something follows them, so that
  // trailing blanks, however many, are never stored.
  std::size_t heldBlanks = 0;
  while (!lineTest(console)) {
    const char c = readChar(console);
    if (c == ' ') {
      ++heldBlanks;
      continue;
    }
    if (name.size() + heldBlanks >= kMaxNameBytes) {
      name.append(std::min(heldBlanks, kMaxNameBytes + 1 - name.size()), ' ');
      if (name.size() <= kMaxNameBytes) name.push_back(c);
      return false;
    }
    name.append(heldBlanks, ' ');
    heldBlanks = 0;
    name.push_back(c);
    if (c == '\0') return false;
  }
  // The line test has looked at what follows: looking again waits for nothing.
  const int next = peekByte(console);
  const bool ended = name.empty() && heldBlanks == 0 && (next == kEndOfInput || next == kCtrlZ);
  skipLine(console);
  return ended;
}

std::array<char, kNameWidth> nameRow(const std::string& nameField) {
  std::array<char, kNameWidth> row{};
  row.fill(' ');
  std::copy_n(nameField.begin(), std::min(nameField.size(), row.size()), row.begin());
  return row;
}

}  // namespace standwave
