// Console file-name entry.
#include "control/name_field.h"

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
  put(prompts, filePrompt(kind));
  flush(prompts);
  readTextField(console, nameField);
  skipLine(console);
}

std::string fileNameOf(const NameField& nameField) {
  std::size_t length = nameField.size();
  while (length > 0 && nameField[length - 1] == ' ') --length;
  return std::string(nameField.data(), length);
}

}  // namespace standwave
