// The single fault policy: every fault is thrown as a Fault, which names the
// error, its site and the file or text involved; what the run had learned
// by then stays in the run, and the front end turns both into the messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "common/file_kind.h"

namespace standwave {

// Error numbers the run can end with; each is also the process exit code.
enum class ErrorCode : int {
  kNoSuggestion = 1,  // --distance auto on readings that suggest no distance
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
  kHeapOverflow = 203,
  kRealOverflow = 205,
  kInvalidRealOperation = 207,
  kInternalError = 217,  // an exception the program never raises itself
};

// Exit code of a run ended by the keyboard interrupt; no message is written.
inline constexpr int kInterruptExitCode = 255;

// Where a fault was found: the subsystem and a site inside it. Printed as
// "SSSS:TTTT"; the pair is fixed per throw site so a message is reproducible.
struct Location {
  std::uint16_t subsystem;
  std::uint16_t site;
};

inline constexpr bool operator==(Location left, Location right) {
  return left.subsystem == right.subsystem && left.site == right.site;
}

namespace subsystem {
inline constexpr std::uint16_t kControl = 0x0001;
inline constexpr std::uint16_t kInput = 0x0002;
inline constexpr std::uint16_t kAnalysis = 0x0003;
}  // namespace subsystem

// A piece of text kept inside the fault itself, so that raising and explaining
// a fault needs no memory of its own (it may be the memory that ran out).
struct FaultText {
  static constexpr std::size_t kCapacity = 120;
  std::array<char, kCapacity> bytes{};
  std::size_t kept = 0;    // bytes held, at most kCapacity
  std::size_t length = 0;  // bytes of the whole text, which may be longer
};

// Keeps the first kCapacity bytes of `text` and remembers its whole length.
void assignText(FaultText& into, std::string_view text);
inline std::string_view keptText(const FaultText& text) { return {text.bytes.data(), text.kept}; }

struct Fault : std::exception {
  Fault(ErrorCode faultCode, Location faultWhere) : code(faultCode), where(faultWhere) {}
  const char* what() const noexcept override { return "standwave run-time error"; }

  ErrorCode code;
  Location where;
  // What the explanation names; each is empty or 0 where it does not apply.
  int systemError = 0;                     // the errno of a failed system call
  int readingNumber = 0;                   // the reading (1..) that failed; 0 for the header number
  FileKind guardedFile = FileKind::kNone;  // the run's own file an output would have replaced
  FaultText fileName;                      // the file involved
  FaultText numberText;                    // the text that was read as a number
  FaultText detail;                        // what an unexpected exception said of itself
};

// Throws the Fault; never returns.
[[noreturn]] void raiseFault(ErrorCode code, Location where);
// Throws a fault of a failed system call on the file `fileName` (empty for the console).
[[noreturn]] void raiseSystemFault(ErrorCode code, Location where, int systemError, std::string_view fileName);
// Throws 106 for the number text `text` that is not well formed.
[[noreturn]] void raiseNumberFault(Location where, std::string_view text);

// "Runtime error NNN at SSSS:TTTT." followed by CR LF, in a fixed buffer.
struct TerminationText {
  std::array<char, 40> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};
TerminationText terminationMessage(const Fault& fault);

}  // namespace standwave
