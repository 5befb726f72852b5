// A file to read whose reads are cut as a test chooses, for the readers' unit tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_interface.h"

namespace standwave {

// Hands out its bytes at most `step` at a time (as a pipe may) and notes the
// size each read asked for.
class SteppedFile final : public ReadableFile {
 public:
  explicit SteppedFile(std::string bytes, std::size_t step = std::numeric_limits<std::size_t>::max())
      : bytes_(std::move(bytes)), step_(step) {}
  std::size_t read(unsigned char* into, std::size_t size, Location) override {
    asked.push_back(size);
    const std::size_t part = std::min({size, step_, bytes_.size() - at_});
    std::memcpy(into, bytes_.data() + at_, part);
    at_ += part;
    return part;
  }
  bool sharesStandardInput() const override { return false; }
  void close(Location) override {}

  std::vector<std::size_t> asked;  // the size of each read, in order

 private:
  std::string bytes_;
  std::size_t step_;
  std::size_t at_ = 0;
};

}  // namespace standwave
