// The text reading rules shared by the console and the measurement file:
// line test, character read, line skip, end-of-data test and number reads.
#pragma once

#include <cstdint>
#include <span>

#include "common/chars.h"
#include "common/real.h"
#include "input/text_source.h"

namespace standwave {

inline constexpr std::size_t kIntegerRunLimit = 32;
inline constexpr std::size_t kRealRunLimit = 64;

// True at a CR, an LF, a Ctrl-Z or the end of input.
bool lineTest(TextSource& source);
// Takes the next character; only called while lineTest is false.
char readChar(TextSource& source);
// Consumes through the next CR or LF (and an LF directly after a CR, without
// waiting for it); stops in front of a Ctrl-Z and at the end of input.
void skipLine(TextSource& source);
// True when nothing but characters of code 1 to 32 (other than Ctrl-Z) stands
// before a Ctrl-Z or the end of input; a NUL counts as data. Consumes those characters,
// which a number read would skip anyway.
bool endOfData(TextSource& source);

// Blank-fills `field`, then stores characters until the line test is true or
// the field is full. The rest of the line is left for skipLine.
void readTextField(TextSource& source, std::span<char> field);

// Takes the run of characters above code 32 that starts at the next one, as
// far as `run` holds, into `run`; returns its length. The character that ended
// it (or the first one `run` had no room for) stays unread.
std::size_t takeRun(TextSource& source, std::span<char> run);

// Number reads: skip characters of code 1 to 32 (not Ctrl-Z); at a Ctrl-Z or
// the end the value is 0. Otherwise the run of characters above code 32 must
// be a well-formed number of at most 32 (integer) or 64 (real) characters,
// else 106 is raised at `where` with the text read; so is a NUL among the
// skipped characters or ending the run. The character ending the run stays
// unread.
std::int16_t readInteger(TextSource& source, Location where);
Real readReal(TextSource& source, Location where);

}  // namespace standwave
