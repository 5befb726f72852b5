// Failures of the file system mapped to the run's error numbers.
#include "common/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace standwave {
namespace {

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
  const auto codeOf = [](auto open) {
    try {
      open();
    } catch (const Fault& fault) {
      return fault.code;
    }
    return static_cast<ErrorCode>(0);
  };
  EXPECT_EQ(codeOf([] { openForReading("/", {1, 1}); }), ErrorCode::kAccessDenied);
  EXPECT_EQ(codeOf([] { createForWriting("/tmp", {1, 1}); }), ErrorCode::kAccessDenied);
  EXPECT_EQ(codeOf([] { openForReading("", {1, 1}); }), ErrorCode::kFileNotFound);
  EXPECT_EQ(codeOf([] { createForWriting("", {1, 1}); }), ErrorCode::kFileNotFound);
  EXPECT_EQ(codeOf([] { openForReading(std::string("/etc/passwd\0x", 13), {1, 1}); }), ErrorCode::kFileNotFound);
  EXPECT_EQ(codeOf([] { writeAll(-1, "x", 1, {1, 1}); }), ErrorCode::kDiskWriteError);
}

}  // namespace
}  // namespace standwave
