// libFuzzer entry for the tables standwave convert reads.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  standwave::fuzzTable(data, size);
  return 0;
}
