// A buffered text output to a file, a file descriptor or memory.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/fault.h"
#include "platform/file_interface.h"
#include "platform/platform.h"

namespace standwave {

struct TextSink {
  WritableFile* file = nullptr;   // the file written, when not null
  FileHandle fd = kNoFile;        // else the handle written, or kNoFile when writing to memory
  std::string* memory = nullptr;  // used when there is neither
  Location writeFault{};          // the location a failed write is reported at
  // Not zero-filled: a sink touches only the memory it writes.
  std::array<char, 4096> buffer;
  std::size_t used = 0;
};

// `file` must outlive the sink.
TextSink sinkToFile(WritableFile& file, Location writeFault);
TextSink sinkToFd(FileHandle fd, Location writeFault);
TextSink sinkToMemory(std::string& memory);

// Appends text; a write that fails while emptying the buffer raises the write
// error number and the text not yet handed to the file system is lost.
void put(TextSink& sink, std::string_view text);
// Hands everything buffered to the file system.
void flush(TextSink& sink);

}  // namespace standwave
