// A buffered text output to a file descriptor or to memory.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/fault.h"

namespace standwave {

struct TextSink {
  int fd = -1;                    // the file written, or -1 when writing to memory
  std::string* memory = nullptr;  // used when fd is -1
  Location writeFault{};          // the location a failed write is reported at
  std::array<char, 4096> buffer{};
  std::size_t used = 0;
};

TextSink sinkToFd(int fd, Location writeFault);
TextSink sinkToMemory(std::string& memory);

// Appends text; a write that fails while emptying the buffer raises the write
// error number and the text not yet handed to the file system is lost.
void put(TextSink& sink, std::string_view text);
// Hands everything buffered to the file system.
void flush(TextSink& sink);

}  // namespace standwave
