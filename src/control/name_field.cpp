// Console file-name entry.
#include "control/name_field.h"

#include <algorithm>

#include "common/file_system.h"
#include "input/text_rules.h"

namespace standwave {

const char* filePrompt(FileKind kind) {
  switch (kind) {
    case FileKind::kMeasurement:
      return "nome del file da caricare:";
    case FileKind::kReport:
      return "nome del file di uscita:";
    case FileKind::kPlot:
      return "nome del file per la grafica:";
  }
  return "";
}

void readFileName(TextSource& console, TextSink& prompts, NameField& nameField, FileKind kind) {
  promptFor(console, prompts, filePrompt(kind), true);
  std::string& name = nameField.name;
  name.clear();
  name.reserve(kMaxNameBytes + 1);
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
      return;
    }
    name.append(heldBlanks, ' ');
    heldBlanks = 0;
    name.push_back(c);
    if (c == '\0') return;
  }
  skipLine(console);
}

std::array<char, kNameWidth> nameRow(const NameField& nameField) {
  std::array<char, kNameWidth> row{};
  row.fill(' ');
  std::copy_n(nameField.name.begin(), std::min(nameField.name.size(), row.size()), row.begin());
  return row;
}

}  // namespace standwave
