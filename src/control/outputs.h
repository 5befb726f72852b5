// The run's output files, one row each, which every place that names,
// writes, guards or explains an output goes through.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "analysis/run_result.h"
#include "common/file_kind.h"
#include "common/sites.h"
#include "control/run.h"
#include "output/text_sink.h"

namespace standwave {

// One output: adding an output is one row here and one writer.
struct OutputRow {
  FileKind kind;            // the part it plays (what the guard and the explanations call it)
  site::OutputSites sites;  // its create, write and close sites
  const char* shownAs;      // how a message names it ("the chart"), a phrase of the catalog to translate
  std::string_view option;  // the option that names it; empty for those asked at a prompt
  // What a batch names it: the stem and this; empty where a batch writes none.
  std::string_view batchSuffix;
  // Fills the sink from the result (and the options' forms, such as the CSV dialect).
  void (*write)(TextSink& sink, const RunResult& result, const RunOptions& options);
};

// The outputs in the order a run writes them: the report and the plot file,
// asked at their prompts, then those named by options.
std::span<const OutputRow> runOutputs();

// The row of the output of `kind`; null for a kind that is no output of a run.
const OutputRow* outputOfKind(FileKind kind);

// The name the run gives the output of `row`: the answer at its prompt, or the option's (empty: not asked for).
const std::string& outputName(const OutputRow& row, const RunState& state, const RunOptions& options);

}  // namespace standwave
