// A buffered byte source over a file, a file descriptor or a block of memory, with
// one byte of look-ahead and the pending-LF rule of CR LF line ends.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "common/fault.h"
#include "platform/file_interface.h"
#include "platform/line_editor.h"
#include "platform/platform.h"

namespace standwave {

inline constexpr int kEndOfInput = -1;

// Bytes asked of the system per read(); a console delivers less, as it arrives.
// A source starts with a page's worth, so that a run's answers and a short
// measurement file take a page of memory each rather than sixteen (on a
// virtual machine every page a run touches costs microseconds); once reads
// have filled it kFullReadsBeforeGrowth times its buffer grows to kReadBlock,
// so a long file or line is read in large blocks.
inline constexpr std::size_t kFirstReadBlock = 4096;
inline constexpr std::size_t kReadBlock = std::size_t{64} * 1024;
inline constexpr int kFullReadsBeforeGrowth = 4;

struct TextSource {
  ReadableFile* file = nullptr;          // the file read, when not null
  FileHandle fd = kNoFile;               // else the handle read; kNoFile: only the bytes in memory
  const unsigned char* bytes = nullptr;  // the buffer, or the memory read from
  std::size_t pos = 0;
  std::size_t len = 0;
  bool ended = false;                       // once the source reported its end it stays ended
  bool dropLfAfterCr = false;               // a line skip consumed a CR; an LF right after it is dropped
  Location readFault{};                     // the location a failed read is reported at
  LineEditor* editor = nullptr;             // at a terminal: lines come edited from here instead of read()
  std::unique_ptr<unsigned char[]> buffer;  // `capacity` bytes for a descriptor, never zero-filled
  std::size_t capacity = 0;
  int fullReads = 0;  // reads that filled the buffer, while it is the first one
};

// Allocate the read buffer (a failed allocation raises std::bad_alloc); the
// file must outlive the source.
TextSource sourceFromFile(ReadableFile& file, Location readFault);
TextSource sourceFromFd(FileHandle fd, Location readFault);
// The bytes must outlive the source.
TextSource sourceFromMemory(std::string_view bytes);
// A temporary string would be gone before the source is read.
TextSource sourceFromMemory(std::string&& bytes) = delete;
inline TextSource sourceFromMemory(const char* text) { return sourceFromMemory(std::string_view(text)); }

// Refills an empty buffer with what one read() returns and drops a pending LF;
// returns the next byte or kEndOfInput. A failed read raises the read error
// number at the source's location.
int peekSlow(TextSource& source);

// The next byte without consuming it, or kEndOfInput. Reads at most what one
// read() returns, so an interactive answer is seen as soon as it arrives.
inline int peekByte(TextSource& source) {
  if (source.pos < source.len && !source.dropLfAfterCr) return source.bytes[source.pos];
  return peekSlow(source);
}
// Consumes the byte that peekByte returned; only after a peek that was not the end.
inline void consumeByte(TextSource& source) { ++source.pos; }

// Consumes every byte up to the next CR, LF or Ctrl-Z (which stays unread) or
// the end of input, a buffer at a time.
void skipToLineEnd(TextSource& source);

}  // namespace standwave
