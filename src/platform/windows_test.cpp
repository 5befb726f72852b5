// The Windows platform: error codes mapped as on POSIX, names checked as on
// Linux, the run's own files guarded through hard links.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "platform/windows_errors.h"
#include "support/fault_test_support.h"

namespace standwave {
namespace {

// Checks the Windows error mapping and the file functions built for that system. One test feeds
// GetLastError() codes straight to windowsFailure and compares both numbers it returns. The others
// work on a scratch folder with a four-byte file: they open, create and write through the platform
// functions and read a raised fault's number through faultCodeOf, where a successful open gives 0.
// The identity filled in by an open is what the guard list is built from.
constexpr Location kSite{0x00AA, 0x0001};

TEST(WindowsErrors, CodesMapAsTheReadmeSays) {
  const struct {
    DWORD error;
    WindowsOperation operation;
    int code;
    int systemError;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, WindowsOperation::kOpen, 2, ENOENT},
      {ERROR_PATH_NOT_FOUND, WindowsOperation::kOpen, 3, ENOENT},
      {ERROR_FILENAME_EXCED_RANGE, WindowsOperation::kOpen, 3, ENAMETOOLONG},
      {ERROR_INVALID_NAME, WindowsOperation::kOpen, 2, ENOENT},
      {ERROR_TOO_MANY_OPEN_FILES, WindowsOperation::kOpen, 4, EMFILE},
      {ERROR_ACCESS_DENIED, WindowsOperation::kOpen, 5, EACCES},
      {ERROR_SHARING_VIOLATION, WindowsOperation::kOpen, 5, EACCES},
      {ERROR_WRITE_PROTECT, WindowsOperation::kOpen, 150, EROFS},
      {ERROR_NOT_READY, WindowsOperation::kOpen, 152, ENODEV},
      {ERROR_DISK_FULL, WindowsOperation::kWrite, 101, ENOSPC},
      {ERROR_HANDLE_DISK_FULL, WindowsOperation::kWrite, 101, ENOSPC},
      {ERROR_BROKEN_PIPE, WindowsOperation::kWrite, 160, EPIPE},
      {ERROR_NO_DATA, WindowsOperation::kWrite, 160, EPIPE},
      {ERROR_PIPE_NOT_CONNECTED, WindowsOperation::kWrite, 160, EPIPE},
      {ERROR_WRITE_FAULT, WindowsOperation::kWrite, 160, EIO},
      {ERROR_READ_FAULT, WindowsOperation::kRead, 161, EIO},
      {ERROR_INVALID_HANDLE, WindowsOperation::kRead, 100, EIO},
  };
  // The rows run with both flags false. The two checks after the loop turn on one flag each:
  // pathMissing makes code 2 into 3, and isDirectory makes EACCES into EISDIR.
  for (const auto& c : cases) {
    const WindowsFailure failure = windowsFailure(c.error, c.operation, false, false);
    EXPECT_EQ(static_cast<int>(failure.code), c.code) << c.error;
    EXPECT_EQ(failure.systemError, c.systemError) << c.error;
  }
  EXPECT_EQ(static_cast<int>(windowsFailure(ERROR_FILE_NOT_FOUND, WindowsOperation::kOpen, true, false).code), 3);
  EXPECT_EQ(windowsFailure(ERROR_ACCESS_DENIED, WindowsOperation::kOpen, false, true).systemError, EISDIR);
}

// A scratch folder with one file of known contents.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test programs running at once out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("standwave-windows-" + std::to_string(::GetCurrentProcessId()));
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the four bytes are in the file
    // before a test opens it.
    std::ofstream(dir / "m.txt", std::ios::binary) << "data";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

TEST_F(WindowsFiles, NamesAreCheckedAsOnLinux) {
  const auto openFault = [&](const std::string& name) {
    return faultCodeOf([&] {
      FileIdentity identity;
      closeQuietly(openForReading(name, kSite, identity));
    });
  };
  EXPECT_EQ(openFault(path("m.txt")), 0);
  EXPECT_EQ(openFault(""), 2);
  EXPECT_EQ(openFault(path("missing.txt")), 2);
  // Here the folder is missing as well as the file, hence 3 where the line above expects 2.
  EXPECT_EQ(openFault(path("none") + "\\m.txt"), 3);
  EXPECT_EQ(openFault(path(std::string(256, 'n').c_str())), 3);  // a name part over 255 bytes
  EXPECT_EQ(openFault(dir.string()), 5);                         // a directory
}

TEST_F(WindowsFiles, AHardLinkToAGuardedFileIsRefusedAndTheFileKept) {
  FileIdentity measurement;
  closeQuietly(openForReading(path("m.txt"), kSite, measurement));
  ASSERT_NE(::CreateHardLinkW((dir / "hard.txt").wstring().c_str(), (dir / "m.txt").wstring().c_str(), nullptr), 0);
  const GuardedFile guarded[] = {{measurement, FileKind::kMeasurement}};
  // Both names lead to the one guarded file, so a guard that compared names would let hard.txt
  // through.
  for (const char* name : {"m.txt", "hard.txt"}) {
    EXPECT_EQ(faultCodeOf([&] {
                FileIdentity created;
                closeQuietly(createForWriting(path(name), kSite, guarded, created));
              }),
              5)
        << name;
  }
  // Still four bytes: a refusal that came after truncating the file would leave 0.
  EXPECT_EQ(std::filesystem::file_size(dir / "m.txt"), 4U);
  FileIdentity created;
  const FileHandle other = createForWriting(path("other.txt"), kSite, guarded, created);
  // Three bytes must stay three; text-mode translation of the line feed would make them four.
  writeAll(other, "x\r\n", 3, kSite);
  syncWritten(other, kSite);
  closeWritten(other, kSite);
  EXPECT_EQ(std::filesystem::file_size(dir / "other.txt"), 3U);
}

}  // namespace
}  // namespace standwave
