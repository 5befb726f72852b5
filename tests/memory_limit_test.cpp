// End-to-end: a run that runs out of memory ends with error 203 and its
// message, never by a signal, whatever the address-space limit.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace standwave_test {
namespace {

const std::string kSource = STANDWAVE_SOURCE_DIR;

TEST(MemoryLimit, EveryRunThatStartsEndsWithZeroOrAnErrorNumber) {
  SKIP_ON_WINDOWS("no RLIMIT_AS for a program under wine");
#ifdef STANDWAVE_SANITIZED
  GTEST_SKIP() << "sanitizers reserve terabytes of address space; a limit cannot apply";
#endif
  TempDir dir;
  // A title line of 20 KB: the reader's buffer, a page at first, grows once
  // the file has filled it a few times, so the run still asks for memory after
  // its first prompt, where a limit can refuse it.
  writeFile(dir.file("waveguide.txt"), std::string(20000, 'h') + readFile(kSource + "/examples/waveguide.txt"));
  const auto runUnder = [&](long kib) {
    return runProgram({.input = "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n",
                       .workDir = dir.path(),
                       .addressSpaceLimit = kib * 1024});
  };
  // A program that started has written its first prompt; below some limit the
  // system cannot even load it (exit 127 from the loader, or a signal from exec).
  const auto started = [](const ProgramResult& result) { return !result.output.empty(); };
  long start = 256;
  while (start < 64 * 1024 && !started(runUnder(start))) start += 256;
  ASSERT_LT(start, 64 * 1024) << "the program never started under any limit";
  int outOfMemory = 0;
  int complete = 0;
  for (long kib = start - 256; kib < start + 2048 && complete < 8; kib += 4) {
    const ProgramResult result = runUnder(kib);
    if (!started(result)) continue;
    ASSERT_EQ(result.signal, 0) << "killed by a signal under " << kib << " KiB";
    if (result.exitCode == 0) {
      ++complete;
      EXPECT_EQ(result.errors, "");
      continue;
    }
    EXPECT_EQ(result.exitCode, 203) << kib << " KiB";
    EXPECT_TRUE(result.output.ends_with("Runtime error 203 at 0001:0040.\r\n")) << kib << " KiB";
    EXPECT_EQ(result.errors, "standwave: out of memory\n") << kib << " KiB";
    ++outOfMemory;
  }
  EXPECT_GT(complete, 0) << "no limit in the sweep let the run complete";
  EXPECT_GT(outOfMemory, 0) << "no limit in the sweep ran the memory out";
}

}  // namespace
}  // namespace standwave_test
