// Buffered byte source.
#include "input/text_source.h"

#include <cstring>

#include "common/chars.h"

namespace standwave {

namespace {

// Fills the buffer with whatever one read() delivers; false at the end.
bool refill(TextSource& source) {
  if (source.ended) return false;
  if (source.file == nullptr && source.fd == kNoFile) {
    source.ended = true;
    return false;
  }
  // The buffer is consumed when it is refilled, so a larger one replaces it
  // with nothing to carry over.
  if (source.len == source.capacity && source.capacity < kReadBlock && ++source.fullReads >= kFullReadsBeforeGrowth) {
    source.buffer.reset(new unsigned char[kReadBlock]);
    source.capacity = kReadBlock;
    source.bytes = source.buffer.get();
  }
  unsigned char* const into = source.buffer.get();
  const std::size_t size = source.capacity;
  const std::size_t got = source.file != nullptr     ? source.file->read(into, size, source.readFault)
                          : source.editor != nullptr ? readEditedLine(*source.editor, into, size, source.readFault)
                                                     : readSome(source.fd, into, size, source.readFault);
  if (got == 0) {
    source.ended = true;
    return false;
  }
  source.pos = 0;
  source.len = got;
  return true;
}

}  // namespace

TextSource sourceFromFile(ReadableFile& file, Location readFault) {
  TextSource source;
  source.file = &file;
  source.readFault = readFault;
  source.buffer.reset(new unsigned char[kFirstReadBlock]);
  source.capacity = kFirstReadBlock;
  source.bytes = source.buffer.get();
  return source;
}

TextSource sourceFromFd(FileHandle fd, Location readFault) {
  TextSource source;
  source.fd = fd;
  source.readFault = readFault;
  source.buffer.reset(new unsigned char[kFirstReadBlock]);
  source.capacity = kFirstReadBlock;
  source.bytes = source.buffer.get();
  return source;
}

TextSource sourceFromMemory(std::string_view bytes) {
  TextSource source;
  source.bytes = reinterpret_cast<const unsigned char*>(bytes.data());
  source.len = bytes.size();
  return source;
}

int peekSlow(TextSource& source) {
  for (;;) {
    if (source.pos < source.len) {
      const unsigned char next = source.bytes[source.pos];
      if (source.dropLfAfterCr) {
        source.dropLfAfterCr = false;
        if (next == '\n') {
          ++source.pos;
          continue;
        }
      }
      return next;
    }
    if (!refill(source)) return kEndOfInput;
  }
}

void skipToLineEnd(TextSource& source) {
  for (;;) {
    // Also settles a pending LF. Most lines of readings end right after their
    // number: that needs no search.
    const int next = peekByte(source);
    if (next == kEndOfInput || next == '\r' || next == '\n' || next == kCtrlZ) return;
    const unsigned char* const start = source.bytes + source.pos;
    std::size_t stop = source.len - source.pos;
    // memchr scans a buffer many bytes at a time; each search stops where an
    // earlier one already found a line end.
    for (const int mark : {int{'\r'}, int{'\n'}, kCtrlZ}) {
      if (const void* found = std::memchr(start, mark, stop); found != nullptr)
        stop = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - start);
    }
    source.pos += stop;
    if (source.pos < source.len) return;
  }
}

}  // namespace standwave
