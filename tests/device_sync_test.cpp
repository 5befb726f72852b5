// End-to-end: an output file is synced before it is closed, so a device that
// cannot take the data ends the run with its error instead of a report of
// zeros. The device is an ext4 image on a loop device whose backing tmpfs is
// full; this needs root and loop devices, and is skipped, with the reason,
// where they are missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/run_program.h"

namespace standwave_test {
namespace {

const std::string kSource = STANDWAVE_SOURCE_DIR;

bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A small file system whose blocks look free but whose backing store is full.
class FullBackingDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_ON_WINDOWS("no loop device; syncing is FlushFileBuffers, tested in-process");
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a loop device";
    back = dir.file("back");
    mnt = dir.file("mnt");
    if (!shell("mkdir -p " + back + " " + mnt) || !shell("mount -t tmpfs -o size=12m tmpfs " + back))
      GTEST_SKIP() << "cannot mount a tmpfs here";
    backMounted = true;
    if (!shell("truncate -s 64M " + back + "/img && mkfs.ext4 -q -F " + back + "/img"))
      GTEST_SKIP() << "cannot make an ext4 image (mkfs.ext4 from e2fsprogs missing?)";
    if (!shell("mount -o loop,errors=continue " + back + "/img " + mnt))
      GTEST_SKIP() << "no loop device can be attached here";
    mntMounted = true;
    // Fill the backing store: what ext4 accepts into its cache cannot be written out.
    shell("dd if=/dev/zero of=" + back + "/fill bs=1M count=64");
    writeFile(mnt + "/waveguide.txt", readFile(kSource + "/examples/waveguide.txt"));
  }
  void TearDown() override {
    if (mntMounted) shell("umount " + mnt);
    if (backMounted) shell("umount " + back);
  }
  TempDir dir;
  std::string back;
  std::string mnt;
  bool backMounted = false;
  bool mntMounted = false;
};

TEST_F(FullBackingDevice, TheReportsSyncFailsAtItsCloseSite) {
  const ProgramResult result = runProgram({.input = "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n", .workDir = mnt});
  // The loop device passes the backing store's ENOSPC on (101); older kernels say EIO (160).
  EXPECT_TRUE(result.exitCode == 101 || result.exitCode == 160) << result.exitCode;
  EXPECT_TRUE(result.output.ends_with(promptsUpTo(4) + "Runtime error " + std::to_string(result.exitCode) +
                                      " at 0001:0022.\r\n"))
      << result.output;
  EXPECT_TRUE(result.errors.starts_with("standwave: the report 'report.txt' could not be saved on its device: "))
      << result.errors;
  EXPECT_FALSE(fileExists(mnt + "/plot.txt"));
}

}  // namespace
}  // namespace standwave_test
