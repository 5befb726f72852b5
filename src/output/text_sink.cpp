// Buffered text output.
#include "output/text_sink.h"

#include <cstring>

namespace standwave {

// Collects text in a fixed buffer and passes it to a file, a handle or a string when the buffer is
// full or flush is called. A sink has no destructor that flushes, so the writing must end with
// flush.
TextSink sinkToFile(WritableFile& file, Location writeFault) {
  TextSink sink;
  sink.file = &file;
  sink.writeFault = writeFault;
  return sink;
}

TextSink sinkToFd(FileHandle fd, Location writeFault) {
  TextSink sink;
  sink.fd = fd;
  sink.writeFault = writeFault;
  return sink;
}

TextSink sinkToMemory(std::string& memory) {
  TextSink sink;
  sink.memory = &memory;
  return sink;
}

void flush(TextSink& sink) {
  const std::size_t pending = sink.used;
  // Reset before the write, so text whose write raised is not sent again by a later flush.
  sink.used = 0;
  if (pending == 0) return;
  if (sink.file != nullptr) {
    sink.file->write(sink.buffer.data(), pending, sink.writeFault);
    return;
  }
  if (sink.fd == kNoFile) {
    sink.memory->append(sink.buffer.data(), pending);
    return;
  }
  writeAll(sink.fd, sink.buffer.data(), pending, sink.writeFault);
}

void put(TextSink& sink, std::string_view text) {
  while (!text.empty()) {
    // Emptied only when more text arrives, so room is never zero and the loop always advances.
    if (sink.used == sink.buffer.size()) flush(sink);
    const std::size_t room = sink.buffer.size() - sink.used;
    const std::size_t part = text.size() < room ? text.size() : room;
    std::memcpy(sink.buffer.data() + sink.used, text.data(), part);
    sink.used += part;
    text.remove_prefix(part);
  }
}

}  // namespace standwave
