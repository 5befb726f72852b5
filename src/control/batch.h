// The batch: many measurement files through the same run, then a summary.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control/command_line.h"
#include "control/run.h"
#include "output/summary_writer.h"
#include "platform/file_interface.h"
#include "platform/platform.h"

namespace standwave {

// Exit status of a batch in which some file's run failed.
inline constexpr int kBatchFailedExitCode = 1;

// The name a file's outputs are named after: the last part of its path
// without its last extension ("data/run1.txt" -> "run1"); a name that starts
// with its only dot keeps it (".txt" -> ".txt").
std::string stemOf(std::string_view path);

// What a batch writes, planned before anything is written.
struct BatchPlan {
  std::vector<std::string> stems;        // per input, in the order given
  std::vector<std::string> outputNames;  // every output, inside the folder
  std::string refusal;                   // why the batch may not start, else empty
};

// The outputs of each input, its report and plot file and those of `asked`
// (each named after the stem by its suffix), and the summaries; refuses two
// inputs with one stem and two outputs of one name. Touches no file.
BatchPlan planBatch(const std::vector<std::string>& inputs, const std::vector<FileKind>& asked);

// What every file's run of a batch shares of the console: the files its
// streams lead to, which no output may replace, and whether standard error
// shows a progress line.
struct BatchConsole {
  FileIdentity standardOutputFile;
  FileIdentity standardErrorFile;
  bool showProgress = false;
};

// A file's run in a batch, in two parts: startBatchFile runs it as far as
// its outputs, finishBatchFile computes what its summary row shows besides
// (the fit, the longest part, where no output computed it) and may be called
// on another thread, as the runs of the next files go on.
struct BatchFileRun {
  std::string input;
  SummaryRow row;
  std::string messages;             // what standard error says of the file, once finished
  std::unique_ptr<RunState> state;  // of a run that completed its outputs, until finished
  bool finished = false;            // set by whoever finished it, for the batch's thread
};

// Runs `input` with the answers of `line` as far as its outputs; a fault or
// running out of memory ends the run and is recorded in its row and messages.
BatchFileRun startBatchFile(const CommandLine& line, const std::string& input, const std::string& stem,
                            const RunFiles& files, const BatchConsole& shared);
// Computes the fit of a completed run where its outputs did not, fills its
// row and its warnings' messages, and frees its state; touches no file and
// nothing shared, so that any thread may call it.
void finishBatchFile(BatchFileRun& run);

// One file's whole run in a batch, with the answers of the command line and
// `files`; returns its row of the summary. A fault or running out of memory
// ends that file's run only: its row holds the error, a line on standard
// error tells it (first clearing the progress line), and the output being
// written is closed.
SummaryRow runBatchFile(const CommandLine& line, const std::string& input, const std::string& stem,
                        const RunFiles& files, const BatchConsole& shared);

// Runs `standwave batch` with the file system: each file's run with the
// answers of the command line, its outputs unsynced, then every output
// synced, then the summaries. Returns 0 when every file's run completed,
// kBatchFailedExitCode when any failed, kUsageExitCode (with its message on
// standard error) when the batch is refused before anything is written. A
// fault outside the files' runs (an answer that is no number, the sync, a
// summary) is raised as for a single run. The manifest and the measurement
// files are read through `files`, every output is written through it.
int runBatch(const CommandLine& line, FileInterface& files = systemFiles());

}  // namespace standwave
