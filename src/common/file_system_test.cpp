// Failures of the file system mapped to the run's error numbers.
#include "common/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/fault_test_support.h"

namespace standwave {
namespace {

// Checks how errno values become the run's error numbers, and that opening and writing raise them
// as faults. The first three tests call the mapping functions directly. The last goes through real
// files and descriptors, so it relies on / and /tmp being directories.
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

// ENOENT does not say which part of the path is missing, so openFailureCode also needs the name.
// With an existing folder, or none in the name, the file is missing (2); otherwise the path is
// (3).
TEST(FileSystem, NotFoundTellsAMissingDirectoryFromAMissingFile) {
  EXPECT_EQ(openFailureCode(ENOENT, "missing.txt"), ErrorCode::kFileNotFound);
  EXPECT_EQ(openFailureCode(ENOENT, "/tmp/missing.txt"), ErrorCode::kFileNotFound);
  EXPECT_EQ(openFailureCode(ENOENT, "/missing.txt"), ErrorCode::kFileNotFound);
  EXPECT_EQ(openFailureCode(ENOENT, "/no-such-dir-standwave/missing.txt"), ErrorCode::kPathNotFound);
  EXPECT_EQ(openFailureCode(ENOENT, ""), ErrorCode::kFileNotFound);
}

TEST(FileSystem, ReadAndWriteFailureCodes) {
  // Linux lets a directory be opened for reading and fails only the read, so EISDIR has to be
  // mapped here as well as for opening.
  EXPECT_EQ(readFailureCode(EISDIR), ErrorCode::kAccessDenied);
  EXPECT_EQ(readFailureCode(EIO), ErrorCode::kDeviceReadFault);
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

TEST(FileSystem, OpeningRefusesDirectoriesAndNamesWithNul) {
  EXPECT_EQ(faultCodeOf([] { openForReading("/", {1, 1}); }), 5);
  EXPECT_EQ(faultCodeOf([] { createForWriting("/tmp", {1, 1}); }), 5);
  EXPECT_EQ(faultCodeOf([] { openForReading("", {1, 1}); }), 2);
  EXPECT_EQ(faultCodeOf([] { createForWriting("", {1, 1}); }), 2);
  // The length 13 covers the 11 characters of the path, the NUL and the x. Without it the string
  // would end at the NUL and name an existing file.
  EXPECT_EQ(faultCodeOf([] { openForReading(std::string("/etc/passwd\0x", 13), {1, 1}); }), 2);
  // Descriptor -1 is never open, so the write fails with EBADF, which the table above maps to 101.
  EXPECT_EQ(faultCodeOf([] { writeAll(-1, "x", 1, {1, 1}); }), 101);
}

}  // namespace
}  // namespace standwave
