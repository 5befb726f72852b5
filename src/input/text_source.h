// A buffered byte source over a file descriptor or a block of memory, with
// one byte of look-ahead and the pending-LF rule of CR LF line ends.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/fault.h"

namespace standwave {

inline constexpr int kEndOfInput = -1;

struct TextSource {
  int fd = -1;                            // -1: only the bytes of `memory`
  const unsigned char* memory = nullptr;  // used when fd is -1
  std::size_t pos = 0;
  std::size_t len = 0;
  bool ended = false;          // once the source reported its end it stays ended
  bool dropLfAfterCr = false;  // a line skip consumed a CR; an LF right after it is dropped
  Location readFault{};        // the location a failed read is reported at
  std::array<unsigned char, 4096> buffer{};
};

TextSource sourceFromFd(int fd, Location readFault);
// The bytes must outlive the source.
TextSource sourceFromMemory(std::string_view bytes);
// A temporary string would be gone before the source is read.
TextSource sourceFromMemory(std::string&& bytes) = delete;
inline TextSource sourceFromMemory(const char* text) { return sourceFromMemory(std::string_view(text)); }

// The next byte without consuming it, or kEndOfInput. Reads at most what one
// read() returns, so an interactive answer is seen as soon as it arrives.
// A failed read raises the read error number at the source's location.
int peekByte(TextSource& source);
// Consumes the byte that peekByte returned; only after a peek that was not the end.
void consumeByte(TextSource& source);

}  // namespace standwave
