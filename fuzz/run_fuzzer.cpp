// libFuzzer entry for a whole run in memory.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  standwave::fuzzRun(data, size);
  return 0;
}
