// Capacities and fixed widths shared by every subsystem of standwave.
#pragma once

namespace standwave {

inline constexpr int kMaxSamples = 797;  // readings a measurement file may hold
inline constexpr int kMaxPeriods = 30;   // slots of the period table
inline constexpr int kHeaderWidth = 78;  // characters kept of the header line
inline constexpr int kNameWidth = 30;    // characters of the file-name field

}  // namespace standwave
