// The five prompts of the dialogue, in the order asked (the one place their
// texts are spelled out in the program), and how a prompt is shown.
#pragma once

#include <array>
#include <string_view>

#include "common/file_kind.h"
#include "input/text_source.h"
#include "output/text_sink.h"

namespace standwave {

inline constexpr std::string_view kDistancePrompt = "valoarea distantei dintre un max si un min consecutiv:";
inline constexpr std::string_view kLengthPrompt = "lungimea ghidului in cm:";
inline constexpr std::string_view kMeasurementPrompt = "nome del file da caricare:";
inline constexpr std::string_view kReportPrompt = "nome del file di uscita:";
inline constexpr std::string_view kPlotPrompt = "nome del file per la grafica:";

inline constexpr std::array<std::string_view, 5> kPrompts = {kDistancePrompt, kLengthPrompt, kMeasurementPrompt,
                                                             kReportPrompt, kPlotPrompt};

// The prompt for one of the three files named in the dialogue; empty for any other.
constexpr std::string_view filePrompt(FileKind kind) {
  switch (kind) {
    case FileKind::kMeasurement:
      return kMeasurementPrompt;
    case FileKind::kReport:
      return kReportPrompt;
    case FileKind::kPlot:
      return kPlotPrompt;
    case FileKind::kNone:
    case FileKind::kChart:
    case FileKind::kJson:
    case FileKind::kCsv:
    case FileKind::kStandardInput:
    case FileKind::kStandardOutput:
    case FileKind::kStandardError:
    case FileKind::kBatchMeasurement:
    case FileKind::kBatchOutput:
    case FileKind::kTable:
    case FileKind::kConverted:
    case FileKind::kSmith:
    case FileKind::kBatchManifest:
      break;
  }
  return {};
}

// Writes and flushes a prompt on `prompts`. When the source's next line will
// come from a line editor, the editor is handed the prompt instead (it shows
// it while the line is edited), with Tab completing file names when
// `completeNames` is set; the rest of the sink is flushed first.
void promptFor(TextSource& source, TextSink& prompts, std::string_view prompt, bool completeNames);

}  // namespace standwave
