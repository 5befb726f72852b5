// Explaining faults in plain words.
#include "control/fault_explanation.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>

#include "common/file_system.h"
#include "common/message.h"
#include "common/sites.h"
#include "common/utf8_text.h"
#include "control/outputs.h"
#include "input/number_text.h"
#include "input/text_rules.h"
#include "platform/language.h"

namespace standwave {

namespace {

// The system's words for an errno value, spelled here so that every system
// (and C library) explains the same fault in the same words.
const char* systemErrorText(int error) {
  switch (error) {
    case ENOENT:
      return marked("No such file or directory");
    case EACCES:
      return marked("Permission denied");
    case EPERM:
      return marked("Operation not permitted");
    case EISDIR:
      return marked("Is a directory");
    case ENOTDIR:
      return marked("Not a directory");
    case ENAMETOOLONG:
      return marked("File name too long");
    case EMFILE:
      return marked("Too many open files");
    case ENFILE:
      return marked("Too many open files in system");
    case EROFS:
      return marked("Read-only file system");
    case ENXIO:
      return marked("No such device or address");
    case ENODEV:
      return marked("No such device");
    case ENOSPC:
      return marked("No space left on device");
    case EFBIG:
      return marked("File too large");
    case EIO:
      return marked("Input/output error");
    case EPIPE:
      return marked("Broken pipe");
    case EBADF:
      return marked("Bad file descriptor");
    case EINVAL:
      return marked("Invalid argument");
#ifdef EDQUOT
    case EDQUOT:
      return marked("Disk quota exceeded");
#endif
#ifdef ELOOP
    case ELOOP:
      return marked("Too many levels of symbolic links");
#endif
    default:
      return std::strerror(error);
  }
}

// A short text in a fixed buffer: a value of a message (a name in quotes, a
// number, a clause), so that an explanation allocates nothing.
struct Piece {
  std::array<char, 600> bytes{};
  std::size_t size = 0;
  const Language* language = nullptr;  // of the messages said into it
  std::string_view view() const { return {bytes.data(), size}; }
  void text(std::string_view part) {
    for (const char c : part)
      if (size < bytes.size()) bytes[size++] = c;
  }
};

// A message of the catalog in the user's language, with its values, appended
// to `out`; what does not fit is dropped.
template <typename Out>
void say(Out& out, const char* message, std::initializer_list<std::string_view> values) {
  expandMessage(out.language->one(message), std::span<const std::string_view>(values.begin(), values.size()),
                [&out](std::string_view piece) { out.text(piece); });
}

template <typename Out>
void sayPlural(Out& out, const char* one, const char* many, long count,
               std::initializer_list<std::string_view> values) {
  expandMessage(out.language->plural(one, many, count > 0 ? static_cast<std::size_t>(count) : 0),
                std::span<const std::string_view>(values.begin(), values.size()),
                [&out](std::string_view piece) { out.text(piece); });
}

Piece numberPiece(long value) {
  Piece piece;
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  piece.text(std::string_view(digits.data(), static_cast<std::size_t>(written.ptr - digits.data())));
  return piece;
}

// The text in single quotes, escaped, "..." where it was cut.
Piece quotedPiece(const FaultText& value) {
  Piece piece;
  piece.text("'");
  escapeForDisplay(keptText(value), [&piece](std::string_view part) { piece.text(part); });
  if (value.length > value.kept) piece.text("...");
  piece.text("'");
  return piece;
}

// The system's words for `error`, in the user's language.
Piece systemPiece(int error, const Language& language) {
  Piece piece;
  piece.text(error != 0 ? language.one(systemErrorText(error)) : language.one(marked("the device took no more data")));
  return piece;
}

// Appends to the fixed buffer, dropping what does not fit.
struct Writer {
  ExplanationText& out;
  const Language* language;

  void text(std::string_view part) {
    for (const char c : part) byte(c);
  }
  void byte(char c) {
    if (out.size < out.bytes.size() - 1) out.bytes[out.size++] = c;  // room kept for the LF
  }
};

bool holdsNul(const FaultText& value) { return keptText(value).find('\0') != std::string_view::npos; }

// What is wrong with the text read as a number, as a clause; `integer` for the whole-number reads.
Piece numberProblem(const FaultText& value, bool integer, const Language& language) {
  Piece out;
  out.language = &language;
  const std::size_t limit = integer ? kIntegerRunLimit : kRealRunLimit;
  if (holdsNul(value)) {
    say(out, marked("%1$s is not a number: a NUL byte stands in it (a UTF-16 or zero-filled file?)"),
        {quotedPiece(value).view()});
  } else if (value.length > limit) {
    FaultText shown = value;
    shown.kept = limit;  // what a number may hold, then "..."
    say(out, marked("the number %1$s is longer than %2$s characters"),
        {quotedPiece(shown).view(), numberPiece(static_cast<long>(limit)).view()});
  } else if (integer) {
    say(out, marked("%1$s is not a whole number from -32768 to 32767"), {quotedPiece(value).view()});
  } else {
    say(out, marked("%1$s is not a number"), {quotedPiece(value).view()});
  }
  return out;
}

// What a spreadsheet or a logger may have put where a number should stand.
enum class NumberShape { kOther, kDecimalComma, kSeveralValues, kWord };

// The text with its one comma as a point, when that makes it a number; empty
// otherwise. In a fixed buffer: an explanation allocates nothing.
struct PointedText {
  std::array<char, FaultText::kCapacity> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};

PointedText pointedText(std::string_view text) {
  PointedText pointed;
  if (std::count(text.begin(), text.end(), ',') != 1 || text.size() > pointed.bytes.size() ||
      std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return pointed;
  std::replace_copy(text.begin(), text.end(), pointed.bytes.begin(), ',', '.');
  if (scanRealText(std::string_view(pointed.bytes.data(), text.size()))) pointed.size = text.size();
  return pointed;
}

NumberShape shapeOf(const FaultText& value) {
  const std::string_view text = keptText(value);
  if (value.length != value.kept || holdsNul(value)) return NumberShape::kOther;
  if (pointedText(text).size > 0) return NumberShape::kDecimalComma;
  if (text.find_first_of(",;") != std::string_view::npos) return NumberShape::kSeveralValues;
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return NumberShape::kWord;
  return NumberShape::kOther;
}

// What to do about a number of the measurement file that a spreadsheet wrote,
// as a clause that follows the problem (empty when there is no advice);
// `headerNumber` for the number on line 2.
Piece adviceOnFileNumber(const FaultText& value, bool headerNumber, const Language& language) {
  Piece out;
  out.language = &language;
  switch (shapeOf(value)) {
    case NumberShape::kDecimalComma:
      say(out,
          // TRANSLATORS: follows what is wrong with a number, hence the colon.
          marked(": the decimal separator is a point (%1$s); 'standwave convert' rewrites a file with decimal "
                 "commas"),
          {pointedText(keptText(value)).view()});
      break;
    case NumberShape::kSeveralValues:
      say(out,
          marked(": the line holds several values, as a CSV file does; 'standwave convert' makes a measurement "
                 "file of one column"),
          {});
      break;
    case NumberShape::kWord:
      if (headerNumber)
        say(out,
            marked(": line 2 holds the number of readings and line 3 the first reading; 'standwave convert' "
                   "makes a measurement file of a table with a header row"),
            {});
      break;
    case NumberShape::kOther:
      break;
  }
  return out;
}

// How an explanation names one of the run's files (a phrase of the catalog):
// an output as its row of the run's outputs does.
const char* kindName(FileKind kind) {
  if (const OutputRow* output = outputOfKind(kind)) return output->shownAs;
  switch (kind) {
    case FileKind::kMeasurement:
      return marked("the measurement file");
    case FileKind::kStandardInput:
      return marked("standard input");
    case FileKind::kStandardOutput:
      return marked("standard output");
    case FileKind::kStandardError:
      return marked("standard error");
    case FileKind::kBatchMeasurement:
      return marked("a measurement file of the batch");
    case FileKind::kBatchOutput:
      return marked("an output of the batch written before it");
    case FileKind::kTable:
      return marked("the table");
    case FileKind::kConverted:
      return marked("the measurement file written");
    case FileKind::kBatchManifest:
      return marked("the manifest of the batch");
    default:
      break;
  }
  return marked("a file of this run");
}

struct OutputFile {
  const char* name;
  site::OutputSites sites;
};

// The files that are no output of a run (those are runOutputs()'s).
constexpr OutputFile kOtherOutputFiles[] = {
    {marked("the measurement file written"), site::kConvertedSites},
    {marked("the batch summary"), site::kSummarySites},
    // The batch's files are synced together once each is closed: only the close (the
    // sync) is theirs, and the summary's row above is found first for the others.
    {marked("a file of the batch"), {site::kSummaryCreate, site::kSummaryWrite, site::kBatchSync}}};

// The output file whose create, write or close site `where` is, if any.
std::optional<OutputFile> outputAt(Location where) {
  const std::span<const OutputRow> outputs = runOutputs();
  const auto run = std::find_if(outputs.begin(), outputs.end(),
                                [&](const OutputRow& output) { return site::isSiteOf(output.sites, where); });
  if (run != outputs.end()) return OutputFile{run->shownAs, run->sites};
  const auto* const found = std::find_if(std::begin(kOtherOutputFiles), std::end(kOtherOutputFiles),
                                         [&](const OutputFile& file) { return site::isSiteOf(file.sites, where); });
  if (found == std::end(kOtherOutputFiles)) return std::nullopt;
  return *found;
}

// What each prompt asks for, in their order, as "... before X was given" names it.
constexpr const char* kAnswerNames[] = {marked("the extremum distance"), marked("the guide length"),
                                        marked("the measurement file's name"), marked("the report's name"),
                                        marked("the plot file's name")};

// Faults of opening or creating a named file that lie in the name itself;
// `file` names it as kindName does.
bool describeNameFault(Writer& w, const Fault& fault, const char* file, int inputEndedAt) {
  if (fault.fileName.length == 0 && fault.code == ErrorCode::kFileNotFound) {
    if (inputEndedAt >= 0 && inputEndedAt < static_cast<int>(std::size(kAnswerNames))) {
      say(w, marked("standard input ended before %1$s was given"),
          {w.language->one(kAnswerNames[static_cast<std::size_t>(inputEndedAt)])});
      return true;
    }
    say(w, marked("no name was given for %1$s"), {w.language->one(file)});
    return true;
  }
  if (fault.fileName.length > kMaxNameBytes) {
    say(w, marked("the name of %1$s is too long (%2$s bytes or more; at most %3$s)"),
        {w.language->one(file), numberPiece(static_cast<long>(fault.fileName.length)).view(),
         numberPiece(static_cast<long>(kMaxNameBytes)).view()});
    return true;
  }
  if (holdsNul(fault.fileName)) {
    say(w, marked("the name of %1$s holds a NUL byte: %2$s"),
        {w.language->one(file), quotedPiece(fault.fileName).view()});
    return true;
  }
  return false;
}

void describeOutput(Writer& w, const Fault& fault, const OutputFile& output, int inputEndedAt) {
  const char* file = output.name;
  const Piece name = quotedPiece(fault.fileName);
  if (fault.where == output.sites.create) {
    if (fault.guardedFile != FileKind::kNone) {
      // TRANSLATORS: %1$s names the kind of file ("the report"), %2$s its name, %3$s the file it would replace.
      say(w, marked("%1$s %2$s would replace %3$s"),
          {w.language->one(file), name.view(), w.language->one(kindName(fault.guardedFile))});
      return;
    }
    if (describeNameFault(w, fault, file, inputEndedAt)) return;
    if (fault.systemError == ENOENT && fault.code == ErrorCode::kPathNotFound) {
      say(w, marked("a folder in the path of %1$s %2$s does not exist"), {w.language->one(file), name.view()});
      return;
    }
    say(w, marked("cannot create %1$s %2$s: %3$s"),
        {w.language->one(file), name.view(), systemPiece(fault.systemError, *w.language).view()});
  } else if (fault.where == output.sites.write) {
    say(w, marked("cannot write %1$s %2$s: %3$s"),
        {w.language->one(file), name.view(), systemPiece(fault.systemError, *w.language).view()});
  } else {
    say(w, marked("%1$s %2$s could not be saved on its device: %3$s"),
        {w.language->one(file), name.view(), systemPiece(fault.systemError, *w.language).view()});
  }
}

// The table standwave convert reads: opened and read as a measurement file is.
void describeTable(Writer& w, const Fault& fault, int inputEndedAt) {
  const Piece name = quotedPiece(fault.fileName);
  if (fault.where == site::kTableOpen) {
    if (describeNameFault(w, fault, kindName(FileKind::kTable), inputEndedAt)) return;
    if (fault.systemError == ENOENT) {
      say(w,
          fault.code == ErrorCode::kPathNotFound ? marked("a folder in the path of table %1$s does not exist")
                                                 : marked("table %1$s does not exist"),
          {name.view()});
      return;
    }
    say(w, marked("cannot open table %1$s: %2$s"), {name.view(), systemPiece(fault.systemError, *w.language).view()});
  } else {
    say(w, marked("table %1$s cannot be read: %2$s"),
        {name.view(), systemPiece(fault.systemError, *w.language).view()});
  }
}

void describeMeasurement(Writer& w, const Fault& fault, int inputEndedAt) {
  const Location where = fault.where;
  if (where == site::kTableOpen || where == site::kTableRead || where == site::kTableClose) {
    describeTable(w, fault, inputEndedAt);
    return;
  }
  const Piece name = quotedPiece(fault.fileName);
  if (where == site::kMeasurementOpen) {
    if (fault.guardedFile == FileKind::kStandardInput) {
      say(w, marked("measurement file %1$s is standard input, which the answers are read from"), {name.view()});
      return;
    }
    if (describeNameFault(w, fault, kindName(FileKind::kMeasurement), inputEndedAt)) return;
    if (fault.systemError == ENOENT) {
      say(w,
          fault.code == ErrorCode::kPathNotFound
              ? marked("a folder in the path of measurement file %1$s does not exist")
              : marked("measurement file %1$s does not exist"),
          {name.view()});
      return;
    }
    if (fault.systemError == EISDIR) {
      say(w, marked("measurement file %1$s is a directory"), {name.view()});
      return;
    }
    say(w, marked("cannot open measurement file %1$s: %2$s"),
        {name.view(), systemPiece(fault.systemError, *w.language).view()});
    return;
  }
  if (where == site::kMeasurementRead || where == site::kMeasurementClose) {
    say(w, marked("measurement file %1$s cannot be read: %2$s"),
        {name.view(), systemPiece(fault.systemError, *w.language).view()});
  } else if (where == site::kHeaderNumber && fault.numberText.length == 0) {
    say(w,
        marked("measurement file %1$s, line 2 holds no integer: the header number must stand there, before the "
               "readings"),
        {name.view()});
  } else if (where == site::kHeaderNumber) {
    // TRANSLATORS: %2$s says what is wrong with the number; %3$s, when there is one, is advice that begins with ": ".
    say(w, marked("measurement file %1$s, line 2: %2$s%3$s"),
        {name.view(), numberProblem(fault.numberText, true, *w.language).view(),
         adviceOnFileNumber(fault.numberText, true, *w.language).view()});
  } else if (where == site::kReading) {
    // TRANSLATORS: %3$s says what is wrong with the number; %4$s, when there is one, is advice that begins with ": ".
    say(w, marked("measurement file %1$s, reading %2$s: %3$s%4$s"),
        {name.view(), numberPiece(fault.readingNumber).view(),
         numberProblem(fault.numberText, false, *w.language).view(),
         adviceOnFileNumber(fault.numberText, false, *w.language).view()});
  } else {
    say(w, marked("measurement file %1$s holds more than 797 readings"), {name.view()});
  }
}

// The distance and window the readings suggest, as a parenthesis that
// follows a sentence; `fewer` when it is said of too many periods.
void sayOfSuggestion(Writer& w, const ReadingsDiagnosis& fault, bool fewer) {
  const Piece distance = numberPiece(fault.suggestedDistance);
  if (fault.suggestedWindow > 1) {
    say(w,
        fewer ? marked(" (the readings suggest an extremum distance of %1$s with --smooth %2$s, which finds fewer)")
              : marked(" (the readings suggest an extremum distance of %1$s with --smooth %2$s)"),
        {distance.view(), numberPiece(fault.suggestedWindow).view()});
  } else {
    say(w,
        fewer ? marked(" (the readings suggest an extremum distance of %1$s, which finds fewer)")
              : marked(" (the readings suggest an extremum distance of %1$s)"),
        {distance.view()});
  }
}

// What a run without a period can do next, as far as its readings tell.
void describeNoPeriod(Writer& w, const ReadingsDiagnosis& fault) {
  if (fault.readingsLoaded == 0) {
    say(w, marked("no period was found: the measurement file holds no readings"), {});
    return;
  }
  if (fault.readingsLevel) {
    say(w,
        fault.readingsLoaded == 1 ? marked("no period was found: the measurement file holds one reading")
                                  : marked("no period was found: the readings are all equal"),
        {});
    return;
  }
  if (fault.secondNumberLines > 0) {
    // A table of positions and readings read by its first column: the positions.
    sayPlural(w,
              "no period was found in the readings: %1$s line holds a second number and only the first is read; "
              "for a file of positions and readings, 'standwave convert --column 2' makes a measurement file of "
              "the readings",
              "no period was found in the readings: %1$s lines hold a second number and only the first is read; "
              "for a file of positions and readings, 'standwave convert --column 2' makes a measurement file of "
              "the readings",
              fault.secondNumberLines, {numberPiece(fault.secondNumberLines).view()});
    return;
  }
  if (fault.readingsMonotonic) {
    say(w, marked("no period was found: the readings only rise or only fall, so no extremum distance finds one"), {});
    return;
  }
  if (fault.rejectedCandidates > 0) {
    sayPlural(w, "no period was found in the readings: %1$s candidate had a contrast outside (0, 1)",
              "no period was found in the readings: %1$s candidates had a contrast outside (0, 1)",
              fault.rejectedCandidates, {numberPiece(fault.rejectedCandidates).view()});
  } else {
    say(w, marked("no period was found in the readings"), {});
  }
  if (fault.suggestedDistance > 0 && fault.suggestedDistance != fault.extremumDistance) {
    sayOfSuggestion(w, fault, false);
  } else if (fault.readingsLoaded > 0 && fault.suggestedDistance == 0 && fault.extremumDistance > 1 &&
             fault.rejectedCandidates == 0) {
    // TRANSLATORS: follows "no period was found in the readings".
    say(w, marked(" (a smaller extremum distance may find some)"), {});
  }
}

// More than 30 periods: a larger distance helps only when the readings hold
// no more cycles than a run can take.
void describeTooManyPeriods(Writer& w, const ReadingsDiagnosis& fault) {
  if (fault.cyclesInReadings > 30) {
    // TRANSLATORS: the plural follows the cycles, %1$s (31 or more).
    sayPlural(w,
              "more than 30 periods in the readings: they hold about %1$s cycles of the pattern and a run takes "
              "at most 30 periods; split the readings into files of about %2$s readings each",
              "more than 30 periods in the readings: they hold about %1$s cycles of the pattern and a run takes "
              "at most 30 periods; split the readings into files of about %2$s readings each",
              fault.cyclesInReadings,
              {numberPiece(fault.cyclesInReadings).view(), numberPiece(fault.readingsPerPart).view()});
    return;
  }
  say(w, marked("more than 30 periods in the readings"), {});
  if (fault.suggestedDistance > fault.extremumDistance) {
    sayOfSuggestion(w, fault, true);
  } else {
    // TRANSLATORS: follows "more than 30 periods in the readings".
    say(w, marked(" (a larger extremum distance finds fewer)"), {});
  }
}

void describeAnalysis(Writer& w, const Fault& fault, const ReadingsDiagnosis& readings) {
  const Location where = fault.where;
  switch (fault.code) {
    case ErrorCode::kDivisionByZero:
      if (where == site::kAttenuationFactor) {
        say(w, marked("the guide length is 0 (division by zero)"), {});
      } else if (where == site::kMeans) {
        describeNoPeriod(w, readings);
      } else if (where == site::kRelativeDeviation) {
        say(w, marked("the mean attenuation is 0, so its relative deviation divides by zero"), {});
      } else if (where == site::kContrastQuotient) {
        say(w, marked("a period's maximum is minus its minimum, so its contrast divides by zero"), {});
      } else {
        say(w, marked("a division by zero in the analysis"), {});
      }
      return;
    case ErrorCode::kRangeCheck:
      describeTooManyPeriods(w, readings);
      return;
    case ErrorCode::kNoSuggestion:
      say(w,
          readings.noiseDrowns
              ? marked("the readings suggest no distance for --distance auto: their noise drowns the pattern's "
                       "ripple, so no extremum distance and smoothing window cut one period per cycle; give them "
                       "with --distance N and --smooth N, or read the fit of the whole pattern (with --json, --chart "
                       "or --csv), which uses every reading")
              : marked("the readings suggest no distance for --distance auto: they show no period; give one with "
                       "--distance N"),
          {});
      return;
    case ErrorCode::kRealOverflow:
      say(w, marked("a result of the analysis lies beyond the real range (about 1.7E+38)"), {});
      return;
    default:
      say(w, marked("an invalid real operation in the analysis (a logarithm or root outside its domain)"), {});
      return;
  }
}

}  // namespace

ExplanationText explainFault(const Fault& fault, const FaultCircumstances& circumstances, const Language& language) {
  ExplanationText out;
  Writer w{out, &language};
  w.text("standwave: ");
  const Location where = fault.where;
  if (fault.code == ErrorCode::kHeapOverflow) {
    say(w, marked("out of memory"), {});
  } else if (fault.code == ErrorCode::kInternalError) {
    Piece detail;
    escapeForDisplay(keptText(fault.detail), [&detail](std::string_view part) { detail.text(part); });
    if (fault.detail.length > fault.detail.kept) detail.text("...");
    say(w, marked("an unexpected internal error ended the run: %1$s (please report it)"), {detail.view()});
  } else if (where == site::kExtremumDistance) {
    // TRANSLATORS: %1$s says what is wrong with the number typed.
    say(w, marked("%1$s (extremum distance)"), {numberProblem(fault.numberText, true, *w.language).view()});
  } else if (where == site::kGuideLength) {
    const Piece problem = numberProblem(fault.numberText, false, *w.language);
    if (shapeOf(fault.numberText) == NumberShape::kDecimalComma) {
      say(w, marked("%1$s (guide length): the decimal separator is a point, as in %2$s"),
          {problem.view(), pointedText(keptText(fault.numberText)).view()});
    } else {
      say(w, marked("%1$s (guide length)"), {problem.view()});
    }
  } else if (where == site::kConsoleRead) {
    say(w, marked("cannot read standard input: %1$s"), {systemPiece(fault.systemError, *w.language).view()});
  } else if (where == site::kConsoleWrite) {
    say(w, marked("cannot write standard output: %1$s"), {systemPiece(fault.systemError, *w.language).view()});
  } else if (const std::optional<OutputFile> output = outputAt(where)) {
    describeOutput(w, fault, *output, circumstances.inputEndedAt);
  } else if (where.subsystem == subsystem::kInput) {
    describeMeasurement(w, fault, circumstances.inputEndedAt);
  } else {
    describeAnalysis(w, fault, circumstances.readings);
  }
  out.bytes[out.size++] = '\n';
  return out;
}

FaultMessages faultMessages(const Fault& fault, const FaultCircumstances& circumstances, const Language& language) {
  return {terminationMessage(fault), explainFault(fault, circumstances, language)};
}

}  // namespace standwave
