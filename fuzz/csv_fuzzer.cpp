// libFuzzer entry for the CSV reader of a batch's manifest.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  standwave::fuzzCsvTable(data, size);
  return 0;
}
