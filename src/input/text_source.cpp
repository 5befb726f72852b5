// Buffered byte source.
#include "input/text_source.h"

#include <unistd.h>

#include <cerrno>

#include "common/file_system.h"

namespace standwave {

namespace {

// Fills the buffer with whatever one read() delivers; false at the end.
bool refill(TextSource& source) {
  if (source.ended) return false;
  if (source.fd < 0) {
    source.ended = true;
    return false;
  }
  for (;;) {
    const ssize_t got = ::read(source.fd, source.buffer.data(), source.buffer.size());
    if (got > 0) {
      source.pos = 0;
      source.len = static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) {
      source.ended = true;
      return false;
    }
    if (errno != EINTR) raiseSystemFault(readFailureCode(errno), source.readFault, errno, {});
  }
}

const unsigned char* bytesOf(const TextSource& source) { return source.fd < 0 ? source.memory : source.buffer.data(); }

}  // namespace

TextSource sourceFromFd(int fd, Location readFault) {
  TextSource source;
  source.fd = fd;
  source.readFault = readFault;
  return source;
}

TextSource sourceFromMemory(std::string_view bytes) {
  TextSource source;
  source.memory = reinterpret_cast<const unsigned char*>(bytes.data());
  source.len = bytes.size();
  return source;
}

int peekByte(TextSource& source) {
  for (;;) {
    if (source.pos < source.len) {
      const unsigned char next = bytesOf(source)[source.pos];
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

void consumeByte(TextSource& source) { ++source.pos; }

}  // namespace standwave
