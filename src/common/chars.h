// Characters with a meaning of their own in every text the run reads.
#pragma once

namespace standwave {

// Ctrl-Z ends the data of the console and of a measurement file.
inline constexpr int kCtrlZ = 26;

}  // namespace standwave
