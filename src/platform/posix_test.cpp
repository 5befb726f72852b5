// The POSIX platform: errno values mapped to the run's error numbers, names
// refused, the run's own files guarded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/posix_errors.h"
#include "support/fault_test_support.h"

namespace standwave {
namespace {

// None of these values is ENOENT, so the name "x" is never looked up and need not exist. EINVAL
// stands for the values without a case of their own.
TEST(FileSystem, OpenFailureCodes) {
  const struct {
    int error;
    ErrorCode code;
  } cases[] = {{ENOTDIR, ErrorCode::kPathNotFound},    {ENAMETOOLONG, ErrorCode::kPathNotFound},
               {ELOOP, ErrorCode::kPathNotFound},      {EMFILE, ErrorCode::kTooManyOpenFiles},
               {ENFILE, ErrorCode::kTooManyOpenFiles}, {EACCES, ErrorCode::kAccessDenied},
               {EPERM, ErrorCode::kAccessDenied},      {EISDIR, ErrorCode::kAccessDenied},
               {ETXTBSY, ErrorCode::kAccessDenied},    {EROFS, ErrorCode::kWriteProtected},
               {ENXIO, ErrorCode::kDriveNotReady},     {ENODEV, ErrorCode::kDriveNotReady},
               {ENOSPC, ErrorCode::kDiskWriteError},   {EDQUOT, ErrorCode::kDiskWriteError},
               {EINVAL, ErrorCode::kAccessDenied}};
  for (const auto& c : cases) EXPECT_EQ(openFailureCode(c.error, "x"), c.code) << c.error;
}

// These cases ask the real file system, so /tmp must exist and /no-such-dir-standwave must not.
// "/missing.txt" has its only slash at position 0, which means the root, and the empty name has no
// folder part; both give 2.
TEST(FileSystem, NotFoundTellsAMissingDirectoryFromAMissingFile) {
  EXPECT_EQ(openFailureCode(ENOENT, "missing.txt"), ErrorCode::kFileNotFound);
  EXPECT_EQ(openFailureCode(ENOENT, "/tmp/missing.txt"), ErrorCode::kFileNotFound);
  EXPECT_EQ(openFailureCode(ENOENT, "/missing.txt"), ErrorCode::kFileNotFound);
  EXPECT_EQ(openFailureCode(ENOENT, "/no-such-dir-standwave/missing.txt"), ErrorCode::kPathNotFound);
  EXPECT_EQ(openFailureCode(ENOENT, ""), ErrorCode::kFileNotFound);
}

TEST(FileSystem, ReadAndWriteFailureCodes) {
  EXPECT_EQ(readFailureCode(EISDIR), ErrorCode::kAccessDenied);
  EXPECT_EQ(readFailureCode(EIO), ErrorCode::kDeviceReadFault);
  // EBADF has no case in either mapping, so here and in the table below it checks the default
  // branch.
  EXPECT_EQ(readFailureCode(EBADF), ErrorCode::kDiskReadError);
  const struct {
    int error;
    ErrorCode code;
  } writes[] = {{ENOSPC, ErrorCode::kDiskWriteError}, {EDQUOT, ErrorCode::kDiskWriteError},
                {EFBIG, ErrorCode::kDiskWriteError},  {EROFS, ErrorCode::kWriteProtected},
                {EIO, ErrorCode::kDeviceWriteFault},  {EPIPE, ErrorCode::kDeviceWriteFault},
                {EBADF, ErrorCode::kDiskWriteError}};
  for (const auto& c : writes) EXPECT_EQ(writeFailureCode(c.error), c.code) << c.error;
}

// The number of the fault raised on opening, or 0 when the file opens.
int openFaultOf(const std::string& name) {
  return faultCodeOf([&] {
    FileIdentity identity;
    openForReading(name, {1, 1}, identity);
  });
}

// A result of 0 means that the file now exists and, if regular, is empty: this helper changes the
// disk, and the order of calls in a test matters.
int createFaultOf(const std::string& name, std::span<const GuardedFile> guarded = {}) {
  return faultCodeOf([&] {
    FileIdentity identity;
    closeQuietly(createForWriting(name, {1, 1}, guarded, identity));
  });
}

TEST(FileSystem, OpeningRefusesDirectoriesAndNamesThatWouldOpenAnotherFile) {
  EXPECT_EQ(openFaultOf("/"), 5);
  // The two directories fail at different points: "/" opens for reading and is refused by the
  // fstat check, while "/tmp" already fails to open for writing with EISDIR.
  EXPECT_EQ(createFaultOf("/tmp"), 5);
  EXPECT_EQ(openFaultOf(""), 2);
  EXPECT_EQ(createFaultOf(""), 2);
  // The explicit length of 13 keeps the NUL and the x after the 11 characters of the path. Without
  // the name check the system would see only "/etc/passwd" and open it.
  EXPECT_EQ(openFaultOf(std::string("/etc/passwd\0x", 13)), 2);
  // Past the longest name, whatever it would lead to.
  EXPECT_EQ(openFaultOf("/" + std::string(kMaxNameBytes, '/') + "etc/passwd"), 3);
  // The slashes and the 10 characters of "etc/passwd" make kMaxNameBytes - 1 bytes, just within
  // the limit. Repeated slashes count as one, so the file opens.
  EXPECT_EQ(openFaultOf(std::string(kMaxNameBytes - 11, '/') + "etc/passwd"), 0);
  // Descriptor -1 makes write fail with EBADF, which becomes kDiskWriteError, 101.
  EXPECT_EQ(faultCodeOf([] { writeAll(-1, "x", 1, {1, 1}); }), 101);
}

// A scratch folder with one file of known contents.
class Guarded : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = "/tmp/standwave-fs-XXXXXX";
    // mkdtemp writes the unique name over the X's in place, so `pattern` holds the folder's real
    // name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // The subfolder exists so that a test can reach m.txt by the roundabout path "/./d/../m.txt".
    ASSERT_EQ(::mkdir((dir + "/d").c_str(), 0755), 0);
    const int fd = ::open((dir + "/m.txt").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::write(fd, "data", 4), 4);
    ::close(fd);
    // Opened only to record the file's identity as the guarded one; the tests compare against
    // that, not against the name.
    closeQuietly(openForReading(dir + "/m.txt", {1, 1}, guarded[0].identity));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Reads with plain system calls, so that the check does not rest on the code under test. The 16
  // bytes are ample for "data", and a failed read gives an empty string.
  std::string contents() {
    char bytes[16] = {};
    const int fd = ::open((dir + "/m.txt").c_str(), O_RDONLY);
    const ssize_t got = ::read(fd, bytes, sizeof bytes);
    ::close(fd);
    return std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  std::string dir;
  // The kind is fixed here, while the identity stays empty until SetUp has created the file.
  GuardedFile guarded[1] = {{{}, FileKind::kMeasurement}};
};

TEST_F(Guarded, ANameLeadingToAGuardedFileIsRefusedAndTheFileKept) {
  ASSERT_EQ(::symlink("m.txt", (dir + "/link").c_str()), 0);
  ASSERT_EQ(::link((dir + "/m.txt").c_str(), (dir + "/hard").c_str()), 0);
  // All four names reach the same device and inode: directly, by a detour, through a symbolic link
  // and through a hard link. Comparing names would miss the last three.
  for (const std::string name : {"/m.txt", "/./d/../m.txt", "/link", "/hard"}) {
    EXPECT_EQ(createFaultOf(dir + name, guarded), 5) << name;
    EXPECT_EQ(contents(), "data") << name;
  }
  // A new file beside the guarded one has its own inode, so the same guard lets it through.
  EXPECT_EQ(createFaultOf(dir + "/other.txt", guarded), 0);
  EXPECT_EQ(createFaultOf(dir + "/m.txt"), 0);  // not guarded: emptied as before
  EXPECT_EQ(contents(), "");
}

TEST_F(Guarded, SpecialFilesAreNeverTheRunsOwnAndTakeNoSync) {
  // The guard's identity is empty and that of /dev/null is not regular, so the two must not match,
  // or every device would count as the run's own file.
  const GuardedFile devNull[] = {{{}, FileKind::kReport}};
  FileIdentity identity;
  const FileHandle fd = createForWriting("/dev/null", {1, 1}, devNull, identity);
  EXPECT_FALSE(identity.regular);
  // fsync refuses /dev/null with EINVAL, which syncError takes as nothing to sync.
  EXPECT_EQ(faultCodeOf([&] { syncWritten(fd, {1, 1}); }), 0);
  closeWritten(fd, {1, 1});
}

}  // namespace
}  // namespace standwave
