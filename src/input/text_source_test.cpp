// The byte source over a real descriptor: data taken as it arrives, the end
// of input kept, a CR at the end of a read that does not wait for its LF.
#include "input/text_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "input/text_rules.h"
#include "support/source_test_support.h"

namespace standwave {
namespace {

constexpr Location kSite{0x00AA, 0x0001};

// Bytes in every position of a read, so a byte lost or doubled where a
// buffer is replaced shows.
std::string numberedBytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('a' + i % 23);
  return bytes;
}

TEST(TextSource, ReadsAPageAtATimeUntilTheFileProvesLongThenLargeBlocks) {
  // A short file takes one page of buffer; a long one is read in large blocks
  // once it has filled the page kFullReadsBeforeGrowth times.
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, kFirstReadBlock - 1, kFirstReadBlock, kFirstReadBlock + 1,
        kFullReadsBeforeGrowth * kFirstReadBlock - 1, kFullReadsBeforeGrowth * kFirstReadBlock,
        kFullReadsBeforeGrowth * kFirstReadBlock + 1, 3 * kReadBlock + 5}) {
    const std::string bytes = numberedBytes(size);
    SteppedFile file(bytes);
    TextSource source = sourceFromFile(file, kSite);
    std::string got;
    for (int c = peekByte(source); c != kEndOfInput; c = peekByte(source)) {
      got.push_back(static_cast<char>(c));
      consumeByte(source);
    }
    EXPECT_EQ(got, bytes) << size << " bytes";
    // Page-sized reads while the file has not filled the page that often,
    // large ones after; the last read is the one that finds the end.
    std::size_t read = 0;
    for (const std::size_t asked : file.asked) {
      EXPECT_EQ(asked, read < kFullReadsBeforeGrowth * kFirstReadBlock ? kFirstReadBlock : kReadBlock)
          << size << " bytes, after " << read;
      read += std::min(asked, size - read);
    }
    EXPECT_EQ(read, size);
    if (size < kFirstReadBlock) {
      EXPECT_LE(file.asked.size(), 2U) << size << " bytes";
    }
  }
}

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
