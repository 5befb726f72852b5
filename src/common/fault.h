// The single fault policy: every fault is thrown as a Fault and turned into the
// termination message and exit code in main only.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace standwave {

// Error numbers the run can end with; each is also the process exit code.
enum class ErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kInvalidNumericFormat = 106,
  kWriteProtected = 150,
  kDriveNotReady = 152,
  kDeviceWriteFault = 160,
  kDeviceReadFault = 161,
  kDivisionByZero = 200,
  kRangeCheck = 201,
  kRealOverflow = 205,
  kInvalidRealOperation = 207,
};

// Exit code of a run ended by the keyboard interrupt; no message is written.
inline constexpr int kInterruptExitCode = 255;

// Where a fault was found: the subsystem and a site inside it. Printed as
// "SSSS:TTTT"; the pair is fixed per throw site so a message is reproducible.
struct Location {
  std::uint16_t subsystem;
  std::uint16_t site;
};

namespace subsystem {
inline constexpr std::uint16_t kControl = 0x0001;
inline constexpr std::uint16_t kInput = 0x0002;
inline constexpr std::uint16_t kAnalysis = 0x0003;
}  // namespace subsystem

struct Fault : std::exception {
  Fault(ErrorCode faultCode, Location faultWhere) : code(faultCode), where(faultWhere) {}
  const char* what() const noexcept override { return "standwave run-time error"; }

  ErrorCode code;
  Location where;
};

// Throws the Fault; never returns.
[[noreturn]] void raiseFault(ErrorCode code, Location where);

// "Runtime error NNN at SSSS:TTTT." followed by CR LF.
std::string terminationMessage(const Fault& fault);

}  // namespace standwave
