// Every output's create, write, sync and close failing in-process, on every
// system alike: the message, the termination line, the exit code and what the
// run's files hold after.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "control/fault_explanation.h"
#include "control/memory_files.h"
#include "control/run.h"
#include "support/fault_files.h"

namespace standwave {
namespace {

// What the failing output holds after the run.
enum class Left { kAbsent, kEmpty, kComplete };

struct OutputFaultRow {
  const char* file;         // the output of the run that fails
  FileOperation operation;  // its first operation of this kind fails
  ErrorCode code;
  int systemError;
  const char* termination;  // the termination message; its number is the exit code
  const char* explanation;  // the line on standard error
  Left left;
};

const OutputFaultRow kRows[] = {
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

const char* const kAnswers = "10\n20\nw.txt\nr.txt\np.txt\n";

RunOptions everyOutput() {
  RunOptions options;
  options.chartName = "c.svg";
  options.jsonName = "j.json";
  options.csvName = "d.csv";
  options.smithName = "s.svg";
  return options;
}

// A run of the example with every output, its files in memory, failing as `fault` says.
struct FaultedRun {
  MemoryFiles files;
  FaultFiles outputs;
  std::string console;
  RunState state;

  explicit FaultedRun(InjectedFault fault) : outputs(files, fault) {
    std::ifstream example(std::string(STANDWAVE_SOURCE_DIR) + "/examples/waveguide.txt", std::ios::binary);
    files.contents["w.txt"] = std::string(std::istreambuf_iterator<char>(example), {});
  }
  // The fault that ended the run; none when it completed.
  std::optional<Fault> run() {
    Console terminal{sourceFromMemory(kAnswers), sinkToMemory(console)};
    return runToEnd(terminal, memoryFiles(files, outputs), state, everyOutput());
  }
};

TEST(OutputFaults, EachEndsTheRunWithItsMessageAndLeavesTheFilesBeforeIt) {
  FaultedRun reference(InjectedFault{.nth = 0});  // fails nothing
  ASSERT_FALSE(reference.run().has_value());
  const std::vector<std::string> order = reference.files.created;
  ASSERT_EQ(order, (std::vector<std::string>{"r.txt", "p.txt", "c.svg", "j.json", "d.csv", "s.svg"}));
  for (const OutputFaultRow& row : kRows) {
    SCOPED_TRACE(std::string(row.file) + " " + std::to_string(static_cast<int>(row.operation)));
    const int nth = FaultFiles::nthOf(reference.outputs.trace(), row.operation, row.file);
    ASSERT_GT(nth, 0);
    FaultedRun run(InjectedFault{row.operation, nth, row.code, row.systemError});
    const std::optional<Fault> fault = run.run();
    ASSERT_TRUE(fault.has_value());
    const FaultMessages messages = faultMessages(*fault, circumstancesOf(run.state));
    EXPECT_EQ(messages.termination.view(), row.termination);
    EXPECT_EQ(messages.explanation.view(), row.explanation);
    EXPECT_EQ(static_cast<int>(fault->code), static_cast<int>(row.code));
    bool before = true;
    for (const std::string& name : order) {
      const auto held = run.files.contents.find(name);
      if (name == row.file) {
        before = false;
        if (row.left == Left::kAbsent) {
          EXPECT_EQ(held, run.files.contents.end());
        } else {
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

}  // namespace
}  // namespace standwave
