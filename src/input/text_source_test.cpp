// The byte source over a real descriptor: data taken as it arrives, the end
// of input kept, a CR at the end of a read that does not wait for its LF.
#include "input/text_source.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "input/text_rules.h"

namespace standwave {
namespace {

constexpr Location kSite{0x00AA, 0x0001};

#ifdef _WIN32

TEST(WindowsPipes, APipeIsReadAsItFillsAndEndsWhenItsWriterCloses) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_NE(::CreatePipe(&reader, &writer, nullptr, 0), 0);
  DWORD written = 0;
  ASSERT_NE(::WriteFile(writer, "12\n", 3, &written, nullptr), 0);
  TextSource source = sourceFromFd(reinterpret_cast<FileHandle>(reader), kSite);
  EXPECT_EQ(readInteger(source, kSite), 12);  // only what has arrived is needed
  skipLine(source);
  ::CloseHandle(writer);
  EXPECT_EQ(peekByte(source), kEndOfInput);
  ::CloseHandle(reader);
}

#else

TEST(TextSource, ReadsFromADescriptorAsDataArrivesAndStaysEnded) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "12\n", 3), 3);
  TextSource source = sourceFromFd(fds[0], kSite);
  // Only what has arrived is needed: this must not wait for more input.
  EXPECT_EQ(readInteger(source, kSite), 12);
  skipLine(source);
  ::close(fds[1]);
  EXPECT_TRUE(lineTest(source));
  EXPECT_TRUE(source.ended);
  EXPECT_EQ(peekByte(source), kEndOfInput);
  ::close(fds[0]);
}

TEST(TextSource, CrAtTheEndOfAChunkDoesNotWaitForAnLf) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "a\r", 2), 2);
  TextSource source = sourceFromFd(fds[0], kSite);
  std::array<char, 4> field{};
  readTextField(source, field);
  skipLine(source);  // returns without reading past the CR
  ASSERT_EQ(::write(fds[1], "\nb", 2), 2);
  ::close(fds[1]);
  readTextField(source, field);
  EXPECT_EQ(std::string(field.data(), 4), "b   ");
  ::close(fds[0]);
}

TEST(TextSource, ReadingADirectoryRaises5) {
  const int fd = ::open("/", O_RDONLY);
  ASSERT_GE(fd, 0);
  TextSource source = sourceFromFd(fd, kSite);
  try {
    peekByte(source);
    FAIL();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.code, ErrorCode::kAccessDenied);
  }
  ::close(fd);
}

#endif

}  // namespace
}  // namespace standwave
