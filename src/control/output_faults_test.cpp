// Every output's create, write, sync and close (and a batch's rename) failing
// in-process, on every system alike: the message, the termination line, the
// exit code and what the run's files hold after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/batch.h"
#include "control/fault_explanation.h"
#include "control/memory_files.h"
#include "control/run.h"
#include "support/fault_files.h"

namespace standwave {
namespace {

// What the failing output holds after the run.
enum class Left { kAbsent, kEmpty, kComplete };

// Each row drives one run and fixes all that is checked after it. The termination and explanation
// must match to the byte, the code must be the one injected, and `left` decides what the failing
// file itself must hold.
struct OutputFaultRow {
  // The name also narrows the injected fault to this file. It may be the measurement file w.txt,
  // which is not among the created outputs, and then every output must be absent.
  const char* file;         // the output of the run that fails
  FileOperation operation;  // its first operation of this kind fails
  ErrorCode code;
  // The errno value handed to the injected fault. The end of the explanation depends on it: ENOSPC
  // must read "No space left on device", EIO "Input/output error".
  int systemError;
  const char* termination;  // the termination message; its number is the exit code
  const char* explanation;  // the line on standard error
  // A failed create leaves no file, and a failed first write leaves one created but empty. A
  // failed sync or close comes after the last byte was written, so the file must equal the
  // reference run's.
  Left left;
};

// Within one output the last digit of the address tells the step: for r.txt 0020 is the create,
// 0021 the write and 0022 both the sync and the close. Those last two share their wording as well,
// so only the code and the system error tell them apart. For p.txt both rows inject EIO with the
// same code, and the expected texts are identical.
const OutputFaultRow kRows[] = {
    // The measurement file: no output is written.
    {"w.txt", FileOperation::kOpen, ErrorCode::kTooManyOpenFiles, EMFILE, "Runtime error 004 at 0002:0010.\r\n",
     "standwave: cannot open measurement file 'w.txt': Too many open files\n", Left::kAbsent},
    {"w.txt", FileOperation::kRead, ErrorCode::kDiskReadError, EIO, "Runtime error 100 at 0002:0011.\r\n",
     "standwave: measurement file 'w.txt' cannot be read: Input/output error\n", Left::kAbsent},
    {"w.txt", FileOperation::kClose, ErrorCode::kDiskReadError, EIO, "Runtime error 100 at 0002:0012.\r\n",
     "standwave: measurement file 'w.txt' cannot be read: Input/output error\n", Left::kAbsent},
    {"r.txt", FileOperation::kCreate, ErrorCode::kAccessDenied, EACCES, "Runtime error 005 at 0001:0020.\r\n",
     "standwave: cannot create the report 'r.txt': Permission denied\n", Left::kAbsent},
    {"r.txt", FileOperation::kWrite, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0021.\r\n",
     "standwave: cannot write the report 'r.txt': No space left on device\n", Left::kEmpty},
    {"r.txt", FileOperation::kSync, ErrorCode::kDeviceWriteFault, EIO, "Runtime error 160 at 0001:0022.\r\n",
     "standwave: the report 'r.txt' could not be saved on its device: Input/output error\n", Left::kComplete},
    {"r.txt", FileOperation::kClose, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0022.\r\n",
     "standwave: the report 'r.txt' could not be saved on its device: No space left on device\n", Left::kComplete},
    {"p.txt", FileOperation::kCreate, ErrorCode::kWriteProtected, EROFS, "Runtime error 150 at 0001:0030.\r\n",
     "standwave: cannot create the plot file 'p.txt': Read-only file system\n", Left::kAbsent},
    {"p.txt", FileOperation::kWrite, ErrorCode::kDiskWriteError, EFBIG, "Runtime error 101 at 0001:0031.\r\n",
     "standwave: cannot write the plot file 'p.txt': File too large\n", Left::kEmpty},
    {"p.txt", FileOperation::kSync, ErrorCode::kDeviceWriteFault, EIO, "Runtime error 160 at 0001:0032.\r\n",
     "standwave: the plot file 'p.txt' could not be saved on its device: Input/output error\n", Left::kComplete},
    {"p.txt", FileOperation::kClose, ErrorCode::kDeviceWriteFault, EIO, "Runtime error 160 at 0001:0032.\r\n",
     "standwave: the plot file 'p.txt' could not be saved on its device: Input/output error\n", Left::kComplete},
    {"c.svg", FileOperation::kCreate, ErrorCode::kTooManyOpenFiles, EMFILE, "Runtime error 004 at 0001:0050.\r\n",
     "standwave: cannot create the chart 'c.svg': Too many open files\n", Left::kAbsent},
    {"c.svg", FileOperation::kWrite, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0051.\r\n",
     "standwave: cannot write the chart 'c.svg': No space left on device\n", Left::kEmpty},
    {"c.svg", FileOperation::kSync, ErrorCode::kDeviceWriteFault, EIO, "Runtime error 160 at 0001:0052.\r\n",
     "standwave: the chart 'c.svg' could not be saved on its device: Input/output error\n", Left::kComplete},
    {"c.svg", FileOperation::kClose, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0052.\r\n",
     "standwave: the chart 'c.svg' could not be saved on its device: No space left on device\n", Left::kComplete},
    {"j.json", FileOperation::kCreate, ErrorCode::kAccessDenied, EACCES, "Runtime error 005 at 0001:0060.\r\n",
     "standwave: cannot create the JSON file 'j.json': Permission denied\n", Left::kAbsent},
    {"j.json", FileOperation::kWrite, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0061.\r\n",
     "standwave: cannot write the JSON file 'j.json': No space left on device\n", Left::kEmpty},
    {"j.json", FileOperation::kSync, ErrorCode::kDeviceWriteFault, EIO, "Runtime error 160 at 0001:0062.\r\n",
     "standwave: the JSON file 'j.json' could not be saved on its device: Input/output error\n", Left::kComplete},
    {"j.json", FileOperation::kClose, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0062.\r\n",
     "standwave: the JSON file 'j.json' could not be saved on its device: No space left on device\n", Left::kComplete},
    {"d.csv", FileOperation::kCreate, ErrorCode::kAccessDenied, EACCES, "Runtime error 005 at 0001:0070.\r\n",
     "standwave: cannot create the CSV file 'd.csv': Permission denied\n", Left::kAbsent},
    {"d.csv", FileOperation::kWrite, ErrorCode::kDiskWriteError, EFBIG, "Runtime error 101 at 0001:0071.\r\n",
     "standwave: cannot write the CSV file 'd.csv': File too large\n", Left::kEmpty},
    {"d.csv", FileOperation::kSync, ErrorCode::kDeviceWriteFault, EIO, "Runtime error 160 at 0001:0072.\r\n",
     "standwave: the CSV file 'd.csv' could not be saved on its device: Input/output error\n", Left::kComplete},
    {"d.csv", FileOperation::kClose, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0072.\r\n",
     "standwave: the CSV file 'd.csv' could not be saved on its device: No space left on device\n", Left::kComplete},
    {"s.svg", FileOperation::kCreate, ErrorCode::kAccessDenied, EACCES, "Runtime error 005 at 0001:0090.\r\n",
     "standwave: cannot create the Smith chart 's.svg': Permission denied\n", Left::kAbsent},
    {"s.svg", FileOperation::kWrite, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0091.\r\n",
     "standwave: cannot write the Smith chart 's.svg': No space left on device\n", Left::kEmpty},
    {"s.svg", FileOperation::kSync, ErrorCode::kDeviceWriteFault, EIO, "Runtime error 160 at 0001:0092.\r\n",
     "standwave: the Smith chart 's.svg' could not be saved on its device: Input/output error\n", Left::kComplete},
    {"s.svg", FileOperation::kClose, ErrorCode::kDiskWriteError, ENOSPC, "Runtime error 101 at 0001:0092.\r\n",
     "standwave: the Smith chart 's.svg' could not be saved on its device: No space left on device\n", Left::kComplete},
};

// One line for each prompt, in the order asked: distance 10, length 20, then the measurement,
// report and plot names. The three names must stay those used in the rows, or the fault meant for
// a file would meet no operation on it.
const char* const kAnswers = "10\n20\nw.txt\nr.txt\np.txt\n";

// Names the four outputs that only an option can ask for; the report and the plot file get their
// names from the answers. An output left out here would never be created, and its rows would fail
// for want of a fault.
RunOptions everyOutput() {
  RunOptions options;
  nameOf(options.outputNames, FileKind::kChart) = "c.svg";
  nameOf(options.outputNames, FileKind::kJson) = "j.json";
  nameOf(options.outputNames, FileKind::kCsv) = "d.csv";
  nameOf(options.outputNames, FileKind::kSmith) = "s.svg";
  return options;
}

// A run of the example with every output, its files in memory, failing as `fault` says.
struct FaultedRun {
  // Declared before `outputs`, which is built over it: members are constructed in the order of
  // declaration, so the files must come first.
  MemoryFiles files;
  FaultFiles outputs;
  std::string console;
  // Kept after the run because the messages are built from the fault together with the
  // circumstances read from this state.
  RunState state;

  // The example goes straight into the memory files, not through `outputs`, so placing it cannot
  // set off the fault. Binary mode keeps its line ends as they are on disk.
  explicit FaultedRun(InjectedFault fault) : outputs(files, fault) {
    std::ifstream example(std::string(STANDWAVE_SOURCE_DIR) + "/examples/waveguide.txt", std::ios::binary);
    files.contents["w.txt"] = std::string(std::istreambuf_iterator<char>(example), {});
  }
  // The fault that ended the run; none when it completed.
  std::optional<Fault> run() {
    Console terminal{sourceFromMemory(kAnswers), sinkToMemory(console)};
    return runToEnd(terminal, filesOver(outputs), state, everyOutput());
  }
};

// A run without a fault gives the order of creation and the bytes of every output. Each row then
// has a run of its own with fresh files, which is compared with that reference.
TEST(OutputFaults, EachEndsTheRunWithItsMessageAndLeavesTheFilesBeforeIt) {
  // With `nth` at 0 no operation is made to fail, as the next assertion confirms; the rows pass 1,
  // for the first matching operation.
  FaultedRun reference(InjectedFault{.nth = 0});
  ASSERT_FALSE(reference.run().has_value());
  const std::vector<std::string> order = reference.files.created;
  // The checks below walk this order to tell what came before the failing output from what came
  // after, so it is pinned before any row relies on it.
  ASSERT_EQ(order, (std::vector<std::string>{"r.txt", "p.txt", "c.svg", "j.json", "d.csv", "s.svg"}));
  for (const OutputFaultRow& row : kRows) {
    SCOPED_TRACE(std::string(row.file) + " " + std::to_string(static_cast<int>(row.operation)));
    FaultedRun run(InjectedFault{row.operation, 1, row.code, row.systemError, row.file});
    const std::optional<Fault> fault = run.run();
    ASSERT_TRUE(fault.has_value());
    const FaultMessages messages = faultMessages(*fault, circumstancesOf(run.state));
    EXPECT_EQ(messages.termination.view(), row.termination);
    EXPECT_EQ(messages.explanation.view(), row.explanation);
    EXPECT_EQ(static_cast<int>(fault->code), static_cast<int>(row.code));
    // Every output before the failing one is whole, every one after it absent.
    bool before = std::find(order.begin(), order.end(), row.file) != order.end();
    // For p.txt, `before` starts true: r.txt must be whole, p.txt must be as `left` says, and
    // c.svg to s.svg must be absent. For w.txt, which is not in `order`, it starts false and all
    // six must be absent.
    for (const std::string& name : order) {
      const auto held = run.files.contents.find(name);
      if (name == row.file) {
        before = false;
        if (row.left == Left::kAbsent) {
          EXPECT_EQ(held, run.files.contents.end());
        } else {
          // An ASSERT, not an EXPECT, since the next line reads through the iterator and must not
          // be reached when the file is missing.
          ASSERT_NE(held, run.files.contents.end());
          EXPECT_EQ(held->second, row.left == Left::kEmpty ? "" : reference.files.contents.at(name));
        }
      } else if (before) {
        ASSERT_NE(held, run.files.contents.end()) << name;
        EXPECT_EQ(held->second, reference.files.contents.at(name)) << name;
      } else {
        EXPECT_EQ(held, run.files.contents.end()) << name;
      }
    }
  }
}

// A batch of the example in a folder of its own. A fault of a file's run is
// that file's row of the summary, and the batch goes on; a fault of the sync,
// of putting the outputs in place or of a summary ends the batch as a single
// run ends. {dir} in a text stands for the folder.
struct BatchFaultRow {
  // The name tells the step that fails. One ending in .standwave-new is the file being written, a
  // plain output name is the target of its rename, and the bare folder is the sync made before the
  // renames.
  const char* file;  // the name whose operation fails: a new file beside its output, or the output
  FileOperation operation;
  ErrorCode code;
  int systemError;
  // Also selects the checks. When empty, the batch must return kBatchFailedExitCode without a
  // fault; otherwise it must end with a fault that gives these messages.
  const char* termination;           // the batch's termination message; empty when the file's row takes the fault
  // For a file's own fault this is looked for in summary.csv, right after the code's number and a
  // comma, so it has neither the program's name in front nor a line end.
  const char* explanation;           // the message, or the row's error text
  // The list must be complete: any batch output not named here is required to be absent from the
  // folder.
  std::vector<const char*> inPlace;  // the outputs that hold their new text after the batch
};

const std::vector<const char*> kEveryBatchOutput = {"w.report.txt", "w.plot.txt", "summary.csv", "summary.json",
                                                    "summary.svg"};

// The first three rows fail inside the file's run, and the summaries are still written. The others
// end the batch. Outputs are renamed one at a time, so a failed rename of w.plot.txt leaves
// w.report.txt in place and no summary, while a failed sync of the folder comes before any rename
// and leaves nothing.
const BatchFaultRow kBatchRows[] = {
    {"{dir}/w.report.txt.standwave-new",
     FileOperation::kCreate,
     ErrorCode::kAccessDenied,
     EACCES,
     "",
     "cannot create the report 'w.report.txt': Permission denied",
     {"summary.csv", "summary.json", "summary.svg"}},
    {"{dir}/w.report.txt.standwave-new",
     FileOperation::kWrite,
     ErrorCode::kDiskWriteError,
     ENOSPC,
     "",
     "cannot write the report 'w.report.txt': No space left on device",
     {"summary.csv", "summary.json", "summary.svg"}},
    {"{dir}/w.plot.txt.standwave-new",
     FileOperation::kClose,
     ErrorCode::kDeviceWriteFault,
     EIO,
     "",
     "the plot file 'w.plot.txt' could not be saved on its device: Input/output error",
     {"w.report.txt", "summary.csv", "summary.json", "summary.svg"}},  // the report is whole
    {"{dir}",
     FileOperation::kSync,
     ErrorCode::kDeviceWriteFault,
     EIO,
     "Runtime error 160 at 0001:0083.\r\n",
     "standwave: a file of the batch '{dir}' could not be saved on its device: Input/output error\n",
     {}},
    {"{dir}/w.plot.txt",
     FileOperation::kRename,
     ErrorCode::kDiskWriteError,
     ENOSPC,
     "Runtime error 101 at 0001:0083.\r\n",
     "standwave: a file of the batch '{dir}/w.plot.txt' could not be saved on its device: No space left on device\n",
     {"w.report.txt"}},
    {"{dir}/summary.csv.standwave-new",
     FileOperation::kCreate,
     ErrorCode::kAccessDenied,
     EACCES,
     "Runtime error 005 at 0001:0080.\r\n",
     "standwave: cannot create the batch summary '{dir}/summary.csv': Permission denied\n",
     {"w.report.txt", "w.plot.txt"}},
    {"{dir}/summary.json.standwave-new",
     FileOperation::kWrite,
     ErrorCode::kDiskWriteError,
     ENOSPC,
     "Runtime error 101 at 0001:0081.\r\n",
     "standwave: cannot write the batch summary '{dir}/summary.json': No space left on device\n",
     {"w.report.txt", "w.plot.txt", "summary.csv"}},
    {"{dir}/summary.svg.standwave-new",
     FileOperation::kSync,
     ErrorCode::kDeviceWriteFault,
     EIO,
     "Runtime error 160 at 0001:0082.\r\n",
     "standwave: the batch summary '{dir}/summary.svg' could not be saved on its device: Input/output error\n",
     {"w.report.txt", "w.plot.txt", "summary.csv", "summary.json"}},
    {"{dir}/summary.csv",
     FileOperation::kRename,
     ErrorCode::kDiskWriteError,
     ENOSPC,
     "Runtime error 101 at 0001:0082.\r\n",
     "standwave: the batch summary '{dir}/summary.csv' could not be saved on its device: No space left on device\n",
     {"w.report.txt", "w.plot.txt"}},
};

std::string withFolder(std::string text, const std::string& folder) {
  // The search resumes after the inserted folder, so a folder whose own name holds the placeholder
  // is not expanded again and the loop ends. With "{dir}/a" and "/tmp/x" the text becomes
  // "/tmp/x/a" and the next search starts at 6.
  for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at + folder.size()))
    text.replace(at, 5, folder);
  return text;
}

// A file that cannot be opened reads as "(none)", which keeps it distinct from an empty file, read
// as "".
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
}

// A batch of w.txt in a folder of its own through `outputs`; the fault that
// ended it, or none, and its exit code.
struct FaultedBatch {
  // Owned by this object: the constructor creates the folder and the destructor removes it with
  // all it holds.
  std::filesystem::path dir;
  explicit FaultedBatch(const std::string& name) {
    // A name of its own: other builds' tests may run beside this one.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock's count also separates the rows of one test, which all pass the same name.
    dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(now));
    std::filesystem::create_directories(dir);
    std::ifstream example(std::string(STANDWAVE_SOURCE_DIR) + "/examples/waveguide.txt", std::ios::binary);
    // The stream is a temporary, closed at the end of this statement, so w.txt is complete on disk
    // before the batch reads it.
    std::ofstream(dir / "w.txt", std::ios::binary) << std::string(std::istreambuf_iterator<char>(example), {});
  }
  // A copy would own the same folder, and whichever was destroyed first would delete it from under
  // the other.
  FaultedBatch(const FaultedBatch&) = delete;
  FaultedBatch& operator=(const FaultedBatch&) = delete;
  // Runs at the end of each row, and also when an ASSERT leaves the test early.
  ~FaultedBatch() { std::filesystem::remove_all(dir); }
  // Forward slashes on every system, so that the expected texts, written as "{dir}/summary.csv",
  // match on Windows too.
  std::string folder() const { return dir.generic_string(); }

  // `exitCode` is set only when the batch returns. After a fault it keeps the caller's value.
  std::optional<Fault> run(FileInterface& outputs, int& exitCode) const {
    // Named strings, because the argument list holds only pointers into them; they must live until
    // the batch has returned.
    const std::string out = folder();
    const std::string input = (dir / "w.txt").generic_string();
    const CommandLine line = parseCommandLine(
        std::vector<const char*>{"batch", "--distance", "10", "--length", "20", "--out", out.c_str(), input.c_str()});
    try {
      exitCode = runBatch(line, outputs);
    } catch (const Fault& fault) {
      return fault;
    }
    return std::nullopt;
  }
};

// Unlike the single run, this one works on real files, with the fault laid over the system's. The
// reference folder stays until the end, since outputs are compared with it for every row.
TEST(OutputFaults, ABatchRecordsAFilesFaultAndEndsOnItsOwn) {
  FaultedBatch reference("standwave-batch-faults-reference");
  int referenceExit = -1;
  ASSERT_FALSE(reference.run(systemFiles(), referenceExit).has_value());
  ASSERT_EQ(referenceExit, 0);
  for (const BatchFaultRow& row : kBatchRows) {
    SCOPED_TRACE(std::string(row.file) + " " + std::to_string(static_cast<int>(row.operation)));
    // A new folder for each row, so an output found there can only come from this batch.
    FaultedBatch batch("standwave-batch-faults");
    const std::string folder = batch.folder();
    // The fault is matched by file name, so the placeholder must be expanded with the same folder
    // text that is given to --out.
    FaultFiles outputs(systemFiles(),
                       InjectedFault{row.operation, 1, row.code, row.systemError, withFolder(row.file, folder)});
    int exitCode = -1;
    const std::optional<Fault> fault = batch.run(outputs, exitCode);
    if (*row.termination == '\0') {
      ASSERT_FALSE(fault.has_value());
      EXPECT_EQ(exitCode, kBatchFailedExitCode);
      const std::string csv = fileText(batch.dir / "summary.csv");
      EXPECT_NE(csv.find(std::to_string(static_cast<int>(row.code)) + "," + row.explanation), std::string::npos) << csv;
    } else {
      ASSERT_TRUE(fault.has_value());
      const FaultMessages messages = faultMessages(*fault);
      EXPECT_EQ(messages.termination.view(), row.termination);
      EXPECT_EQ(messages.explanation.view(), withFolder(row.explanation, folder));
    }
    // Every output is checked in both directions: those in `inPlace` must exist and the rest must
    // not.
    for (const char* name : kEveryBatchOutput) {
      const bool inPlace = std::find_if(row.inPlace.begin(), row.inPlace.end(), [&](const char* held) {
                             return std::string_view(held) == name;
                           }) != row.inPlace.end();
      // Only the file's own outputs are compared with the reference. A summary is checked for
      // existence alone: after a file's fault it carries the error text, which the reference's
      // does not.
      if (inPlace && std::string_view(name).starts_with("w."))
        EXPECT_EQ(fileText(batch.dir / name), fileText(reference.dir / name)) << name;
      else if (inPlace)
        EXPECT_TRUE(std::filesystem::exists(batch.dir / name)) << name;
      else
        EXPECT_FALSE(std::filesystem::exists(batch.dir / name)) << name;
    }
  }
}

}  // namespace
}  // namespace standwave
