// libFuzzer entry for the text reading rules and number reads.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  standwave::fuzzTextRules(data, size);
  return 0;
}
