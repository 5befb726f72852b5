// Seeded random numbers that are the same on every machine (splitmix64), for
// the example generator and the tests: the standard engines' distributions
// differ between C++ libraries.
#pragma once

#include <cstdint>

namespace standwave {

// The next number of splitmix64 from `state`; advances it.
inline std::uint64_t nextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Uniform in [low, high) from `state`, from the top 53 bits of one number;
// advances it. [-1, 1) and [0, 1) come out exact.
inline double uniform(std::uint64_t& state, double low, double high) {
  return low + (high - low) * (static_cast<double>(nextRandom(state) >> 11) * 0x1p-53);
}

}  // namespace standwave
