// Running a batch over many measurement files and writing its summary.
#include "control/batch.h"

#include <algorithm>
#include <utility>

#include "analysis/uncertainty.h"
#include "common/fault.h"
#include "common/sites.h"
#include "control/fault_explanation.h"
#include "control/run.h"
#include "input/text_rules.h"
#include "output/summary_writer.h"
#include "platform/platform.h"

namespace standwave {

namespace {

constexpr std::string_view kSummaryNames[] = {"summary.csv", "summary.json", "summary.svg"};

// Joined by append: g++ 12 warns falsely of overlapping copies in "text" +
// std::string (GCC bug 105329).
template <typename... Parts>
std::string concat(const Parts&... parts) {
  std::string out;
  (out.append(parts), ...);
  return out;
}

// A name as a message quotes it.
std::string quoted(std::string_view text) { return concat("'", escapeForMessage(text), "'"); }

// Appended, not added: g++ 12 warns falsely of overlapping copies in
// std::string + "text" (GCC bug 105329).
std::string reportOf(const std::string& stem) { return std::string(stem).append(".report.txt"); }
std::string plotOf(const std::string& stem) { return std::string(stem).append(".plot.txt"); }
std::string chartOf(const std::string& stem) { return std::string(stem).append(".svg"); }
std::string jsonOf(const std::string& stem) { return std::string(stem).append(".json"); }
std::string csvOf(const std::string& stem) { return std::string(stem).append(".csv"); }

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? concat(folder, name) : concat(folder, "/", name);
}

std::string answerOf(const CommandLine& line, Answer answer) {
  return line.answers[static_cast<std::size_t>(answer)].value_or(std::string());
}

// The files of a batch's runs: outputs are named inside the folder, rewritten
// in place and closed unsynced, each remembered for the one sync at the end.
// `open` is the output being written, which a run that fails leaves for the
// batch to cut and close.
RunFiles batchFiles(const std::string& folder, std::vector<std::string>& written, FileHandle& open) {
  return RunFiles{
      .loadMeasurement = loadMeasurementFile,
      .createOutput =
          [&folder, &written, &open](const std::string& name, const site::OutputSites& sites,
                                     std::span<const GuardedFile> guarded, FileIdentity& created) {
            const std::string path = inFolder(folder, name);
            TextSink sink = sinkToFd(openForRewriting(path, sites.create, guarded, created), sites.write);
            open = sink.fd;
            written.push_back(path);
            return sink;
          },
      .closeOutput =
          [&open](TextSink& sink, const site::OutputSites& sites) {
            flush(sink);
            open = kNoFile;
            trimAndClose(sink.fd, sites.close);
          },
      .identify = identityOfName,
  };
}

std::string trimmedHeader(const Measurement& measurement) {
  std::string header(measurement.headerLine.data(), measurement.headerLine.size());
  header.erase(header.find_last_not_of(' ') + 1);
  return header;
}

void refuseBatch(const std::string& message) { writeBestEffort(standardError(), concat("standwave: ", message, "\n")); }

void writeSummary(const std::string& path, std::span<const GuardedFile> guarded, std::span<const SummaryRow> rows,
                  void (*write)(TextSink&, std::span<const SummaryRow>)) {
  FileIdentity created;
  try {
    TextSink sink =
        sinkToFd(createForWriting(path, site::kSummarySites.create, guarded, created), site::kSummarySites.write);
    write(sink, rows);
    flush(sink);
    syncAndClose(sink.fd, site::kSummarySites.close);
  } catch (Fault& fault) {
    if (site::isSiteOf(site::kSummarySites, fault.where)) assignText(fault.fileName, path);
    throw;
  }
}

// Why the planned outputs may not be written, or nothing: no output may
// replace an input or another output, by any path or link. Fills `inputs`
// with the measurement files that exist.
std::string guardRefusal(const CommandLine& line, const BatchPlan& plan, std::vector<GuardedFile>& inputs) {
  const std::string& folder = line.outDir;
  for (const std::string& input : line.inputFiles) {
    FileIdentity identity;
    if (identifyFile(input, identity)) inputs.push_back({identity, FileKind::kMeasurement});
  }
  // A file named that does not exist yet may still be an output's name: a run
  // after the one that writes it would read it.
  FileIdentity outFolder;
  identifyFile(folder, outFolder);
  for (const std::string& input : line.inputFiles) {
    const std::size_t slash = input.find_last_of("/\\");
    const std::string inputFolder = slash == std::string::npos ? "." : input.substr(0, slash == 0 ? 1 : slash);
    const std::string_view base = slash == std::string::npos ? input : std::string_view(input).substr(slash + 1);
    FileIdentity identity;
    if (!identifyFile(inputFolder, identity) || identity.device != outFolder.device ||
        identity.inode != outFolder.inode)
      continue;
    if (std::find(plan.outputNames.begin(), plan.outputNames.end(), base) != plan.outputNames.end())
      return concat("the output ", quoted(inFolder(folder, std::string(base))), " would replace a measurement file");
  }
  std::vector<std::pair<FileIdentity, std::string>> existing;
  for (const std::string& name : plan.outputNames) {
    const std::string path = inFolder(folder, name);
    FileIdentity identity;
    if (!identifyFile(path, identity)) continue;
    if (guardedKind(identity, inputs) != FileKind::kNone) {
      return concat("the output ", quoted(path), " would replace a measurement file");
    }
    for (const auto& [other, otherPath] : existing)
      if (sameFile(identity, other)) {
        return concat("the outputs ", quoted(otherPath), " and ", quoted(path), " are the same file");
      }
    existing.emplace_back(identity, path);
  }
  return {};
}

// One file's whole run with the batch's answers; its row of the summary.
SummaryRow runFile(const CommandLine& line, const std::string& input, const std::string& stem, const RunFiles& files,
                   FileHandle& open, bool showProgress) {
  SummaryRow row;
  row.file = input;
  row.label = escapeForMessage(stem);
  RunOptions options{line.batchChart ? chartOf(stem) : std::string(),
                     {line.answers[static_cast<std::size_t>(Answer::kDistance)],
                      line.answers[static_cast<std::size_t>(Answer::kLength)], input, reportOf(stem), plotOf(stem)},
                     0.0,
                     line.batchJson ? jsonOf(stem) : std::string(),
                     line.batchCsv ? csvOf(stem) : std::string()};
  std::string unseen;  // every answer is given: the console stays silent
  Console console{sourceFromMemory(""), sinkToMemory(unseen)};
  RunState state;
  // As in a single run, no output may land where the console's streams write.
  state.standardOutputFile = identityOfHandle(standardOutput());
  state.standardErrorFile = identityOfHandle(standardError());
  // Besides main, the one place a Fault is caught: it ends that file's run
  // only, and the batch records it and goes on with the next file.
  try {
    runDialogue(console, files, state, options);
    row.completed = true;
    row.header = trimmedHeader(state.measurement);
    row.headerNumber = state.measurement.headerNumber;
    row.periods = state.table.periodCount;
    row.meanK = state.summary.meanK;
    row.meanA = state.summary.meanA;
    row.deviationPercent = state.summary.devA * 100.0;
    const MeanUncertainty uncertainty = attenuationUncertainty(state.table).a;
    if (uncertainty.hasInterval) {
      row.standardError = uncertainty.standardError;
      row.intervalLow = state.summary.meanA - uncertainty.halfWidth;
      row.intervalHigh = state.summary.meanA + uncertainty.halfWidth;
    }
    // As a single run says them, each named with its file.
    std::string warnings;
    for (const Finding& finding : state.findings) {
      row.warnings.push_back(finding.code);
      warnings.append("standwave: ").append(escapeForMessage(input)).append(": warning: ");
      warnings.append(finding.text).append("\n");
    }
    if (!warnings.empty()) writeBestEffort(standardError(), (showProgress ? "\r\x1B[K" : "") + warnings);
  } catch (const Fault& fault) {
    // The file then holds what was written before the fault, as after a single run.
    if (open != kNoFile) {
      try {
        trimAndClose(open, site::kBatchSync);
      } catch (const Fault&) {
        // The run's own fault is the one recorded.
      }
    }
    open = kNoFile;
    row.errorNumber = static_cast<int>(fault.code);
    std::string explanation(explainFault(fault).view());
    if (explanation.starts_with("standwave: ")) explanation.erase(0, 11);
    if (explanation.ends_with('\n')) explanation.pop_back();
    row.errorText = explanation;
    std::string termination(terminationMessage(fault).view());
    termination.erase(termination.find_last_not_of("\r\n") + 1);
    std::string message = showProgress ? "\r\x1B[K" : "";  // over the progress line
    message.append("standwave: ").append(escapeForMessage(input)).append(": ");
    message.append(termination).append(" ").append(explanation).append("\n");
    writeBestEffort(standardError(), message);
  }
  return row;
}

}  // namespace

std::string stemOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
  return std::string(name);
}

BatchPlan planBatch(const std::vector<std::string>& inputs, BatchOutputs outputs) {
  BatchPlan plan;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::string stem = stemOf(inputs[i]);
    if (stem.empty() && plan.refusal.empty())
      plan.refusal = concat(quoted(inputs[i]), " names no file to name the outputs after");
    for (std::size_t j = 0; j < i && plan.refusal.empty(); ++j)
      if (plan.stems[j] == stem)
        plan.refusal = concat(quoted(inputs[j]), " and ", quoted(inputs[i]), " would write the same files (",
                              escapeForMessage(stem), ".*)");
    plan.outputNames.push_back(reportOf(stem));
    plan.outputNames.push_back(plotOf(stem));
    if (outputs.chart) plan.outputNames.push_back(chartOf(stem));
    if (outputs.json) plan.outputNames.push_back(jsonOf(stem));
    if (outputs.csv) plan.outputNames.push_back(csvOf(stem));
    plan.stems.push_back(std::move(stem));
  }
  for (const std::string_view name : kSummaryNames) plan.outputNames.emplace_back(name);
  // A stem "summary" with a chart would draw over the summary's chart.
  for (std::size_t i = 0; i < plan.outputNames.size() && plan.refusal.empty(); ++i)
    for (std::size_t j = 0; j < i && plan.refusal.empty(); ++j)
      if (plan.outputNames[i] == plan.outputNames[j])
        plan.refusal = concat("two outputs of the batch would be ", quoted(plan.outputNames[i]));
  return plan;
}

int runBatch(const CommandLine& line) {
  const std::string& folder = line.outDir;
  if (!isFolder(folder)) {
    refuseBatch(concat("the output folder ", quoted(folder), " does not exist or is no folder"));
    return kUsageExitCode;
  }
  const BatchPlan plan = planBatch(line.inputFiles, {line.batchChart, line.batchJson, line.batchCsv});
  if (!plan.refusal.empty()) {
    refuseBatch(plan.refusal);
    return kUsageExitCode;
  }
  std::vector<GuardedFile> inputs;
  if (const std::string refusal = guardRefusal(line, plan, inputs); !refusal.empty()) {
    refuseBatch(refusal);
    return kUsageExitCode;
  }
  // The two numbers are read once by the rules of typed answers, so a
  // malformed one ends the batch before anything is written.
  for (const auto& [answer, where] :
       {std::pair{Answer::kDistance, site::kExtremumDistance}, std::pair{Answer::kLength, site::kGuideLength}}) {
    const std::string bytes = concat(answerOf(line, answer), "\n");
    TextSource source = sourceFromMemory(bytes);
    if (answer == Answer::kDistance)
      static_cast<void>(readInteger(source, where));
    else
      static_cast<void>(readReal(source, where));
  }

  const bool showProgress = isTerminal(standardError());
  std::vector<std::string> written;
  FileHandle open = kNoFile;
  const RunFiles files = batchFiles(folder, written, open);
  std::vector<SummaryRow> rows;
  rows.reserve(line.inputFiles.size());
  bool anyFailed = false;
  for (std::size_t i = 0; i < line.inputFiles.size(); ++i) {
    SummaryRow row = runFile(line, line.inputFiles[i], plan.stems[i], files, open, showProgress);
    anyFailed = anyFailed || !row.completed;
    rows.push_back(std::move(row));
    if (showProgress)
      writeBestEffort(standardError(), std::string("\rstandwave: batch ")
                                           .append(std::to_string(i + 1))
                                           .append(" of ")
                                           .append(std::to_string(line.inputFiles.size()))
                                           .append(" files"));
  }
  if (showProgress) writeBestEffort(standardError(), "\n");

  syncFiles(written, site::kBatchSync);
  // The outputs were checked against each other by name and link above.
  writeSummary(inFolder(folder, "summary.csv"), inputs, rows, writeSummaryCsv);
  writeSummary(inFolder(folder, "summary.json"), inputs, rows, writeSummaryJson);
  writeSummary(inFolder(folder, "summary.svg"), inputs, rows, writeSummarySvg);
  return anyFailed ? kBatchFailedExitCode : 0;
}

}  // namespace standwave
