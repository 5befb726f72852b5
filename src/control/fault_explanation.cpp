// Explaining faults in plain words.
#include "control/fault_explanation.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "common/file_system.h"
#include "common/sites.h"
#include "common/utf8_text.h"
#include "input/number_text.h"
#include "input/text_rules.h"

namespace standwave {

namespace {

// The system's words for an errno value, spelled here so that every system
// (and C library) explains the same fault in the same words.
const char* systemErrorText(int error) {
  switch (error) {
    case ENOENT:
      return "No such file or directory";
    case EACCES:
      return "Permission denied";
    case EPERM:
      return "Operation not permitted";
    case EISDIR:
      return "Is a directory";
    case ENOTDIR:
      return "Not a directory";
    case ENAMETOOLONG:
      return "File name too long";
    case EMFILE:
      return "Too many open files";
    case ENFILE:
      return "Too many open files in system";
    case EROFS:
      return "Read-only file system";
    case ENXIO:
      return "No such device or address";
    case ENODEV:
      return "No such device";
    case ENOSPC:
      return "No space left on device";
    case EFBIG:
      return "File too large";
    case EIO:
      return "Input/output error";
    case EPIPE:
      return "Broken pipe";
    case EBADF:
      return "Bad file descriptor";
    case EINVAL:
      return "Invalid argument";
#ifdef EDQUOT
    case EDQUOT:
      return "Disk quota exceeded";
#endif
#ifdef ELOOP
    case ELOOP:
      return "Too many levels of symbolic links";
#endif
    default:
      return std::strerror(error);
  }
}

// Appends to the fixed buffer, dropping what does not fit.
struct Writer {
  ExplanationText& out;

  void text(std::string_view part) {
    for (const char c : part) byte(c);
  }
  void byte(char c) {
    if (out.size < out.bytes.size() - 1) out.bytes[out.size++] = c;  // room kept for the LF
  }
  void number(long value) {
    std::array<char, 24> digits{};
    const int length = std::snprintf(digits.data(), digits.size(), "%ld", value);
    text(std::string_view(digits.data(), length > 0 ? static_cast<std::size_t>(length) : 0));
  }
  void escaped(std::string_view value) {
    escapeForDisplay(value, [this](std::string_view piece) { text(piece); });
  }
  // The text in single quotes, escaped, "..." where it was cut.
  void quoted(const FaultText& value) {
    byte('\'');
    escaped(keptText(value));
    if (value.length > value.kept) text("...");
    byte('\'');
  }
  void systemError(int error) {
    text(": ");
    text(error != 0 ? systemErrorText(error) : "the device took no more data");
  }
};

bool holdsNul(const FaultText& value) { return keptText(value).find('\0') != std::string_view::npos; }

// What is wrong with the text read as a number; `integer` for the whole-number reads.
void describeNumber(Writer& w, const FaultText& value, bool integer) {
  const std::size_t limit = integer ? kIntegerRunLimit : kRealRunLimit;
  if (holdsNul(value)) {
    w.quoted(value);
    w.text(" is not a number: a NUL byte stands in it (a UTF-16 or zero-filled file?)");
  } else if (value.length > limit) {
    FaultText shown = value;
    shown.kept = limit;  // what a number may hold, then "..."
    w.text("the number ");
    w.quoted(shown);
    w.text(" is longer than ");
    w.number(static_cast<long>(limit));
    w.text(" characters");
  } else {
    w.quoted(value);
    w.text(integer ? " is not a whole number from -32768 to 32767" : " is not a number");
  }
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

// What to do about a number of the measurement file that a spreadsheet wrote;
// `headerNumber` for the number on line 2.
void adviseOnFileNumber(Writer& w, const FaultText& value, bool headerNumber) {
  switch (shapeOf(value)) {
    case NumberShape::kDecimalComma:
      w.text(": the decimal separator is a point (");
      w.text(pointedText(keptText(value)).view());
      w.text("); 'standwave convert' rewrites a file with decimal commas");
      return;
    case NumberShape::kSeveralValues:
      w.text(
          ": the line holds several values, as a CSV file does; 'standwave convert' makes a measurement file "
          "of one column");
      return;
    case NumberShape::kWord:
      if (headerNumber)
        w.text(
            ": line 2 holds the number of readings and line 3 the first reading; 'standwave convert' makes a "
            "measurement file of a table with a header row");
      return;
    case NumberShape::kOther:
      return;
  }
}

// How an explanation names one of the run's files.
constexpr const char* kindName(FileKind kind) {
  switch (kind) {
    case FileKind::kMeasurement:
      return "the measurement file";
    case FileKind::kReport:
      return "the report";
    case FileKind::kPlot:
      return "the plot file";
    case FileKind::kChart:
      return "the chart";
    case FileKind::kJson:
      return "the JSON file";
    case FileKind::kCsv:
      return "the CSV file";
    case FileKind::kStandardInput:
      return "standard input";
    case FileKind::kStandardOutput:
      return "standard output";
    case FileKind::kStandardError:
      return "standard error";
    case FileKind::kBatchMeasurement:
      return "a measurement file of the batch";
    case FileKind::kBatchOutput:
      return "an output of the batch written before it";
    case FileKind::kTable:
      return "the table";
    case FileKind::kConverted:
      return "the measurement file written";
    case FileKind::kSmith:
      return "the Smith chart";
    case FileKind::kBatchManifest:
      return "the manifest of the batch";
    case FileKind::kNone:
      break;
  }
  return "a file of this run";
}

struct OutputFile {
  const char* name;
  site::OutputSites sites;
};

constexpr OutputFile kOutputFiles[] = {
    {kindName(FileKind::kReport), site::kReportSites},
    {kindName(FileKind::kPlot), site::kPlotSites},
    {kindName(FileKind::kChart), site::kChartSites},
    {kindName(FileKind::kJson), site::kJsonSites},
    {kindName(FileKind::kCsv), site::kCsvSites},
    {kindName(FileKind::kSmith), site::kSmithSites},
    {kindName(FileKind::kConverted), site::kConvertedSites},
    {"the batch summary", site::kSummarySites},
    // The batch's files are synced together once each is closed: only the close (the
    // sync) is theirs, and the summary's row above is found first for the others.
    {"a file of the batch", {site::kSummaryCreate, site::kSummaryWrite, site::kBatchSync}}};

// The output file whose create, write or close site `where` is, if any.
const OutputFile* outputAt(Location where) {
  const auto* const found = std::find_if(std::begin(kOutputFiles), std::end(kOutputFiles),
                                         [&](const OutputFile& file) { return site::isSiteOf(file.sites, where); });
  return found == std::end(kOutputFiles) ? nullptr : found;
}

// "the report 'r.txt'", as an explanation names the file.
void namedFile(Writer& w, const char* file, const Fault& fault) {
  w.text(file);
  w.byte(' ');
  w.quoted(fault.fileName);
}

// What each prompt asks for, in their order, as "... before X was given" names it.
constexpr const char* kAnswerNames[] = {"the extremum distance", "the guide length", "the measurement file's name",
                                        "the report's name", "the plot file's name"};

// Faults of opening or creating a named file that lie in the name itself.
bool describeNameFault(Writer& w, const Fault& fault, const char* file, int inputEndedAt) {
  if (fault.fileName.length == 0 && fault.code == ErrorCode::kFileNotFound) {
    if (inputEndedAt >= 0 && inputEndedAt < static_cast<int>(std::size(kAnswerNames))) {
      w.text("standard input ended before ");
      w.text(kAnswerNames[static_cast<std::size_t>(inputEndedAt)]);
      w.text(" was given");
      return true;
    }
    w.text("no name was given for ");
    w.text(file);
    return true;
  }
  if (fault.fileName.length > kMaxNameBytes) {
    w.text("the name of ");
    w.text(file);
    w.text(" is too long (");
    w.number(static_cast<long>(fault.fileName.length));
    w.text(" bytes or more; at most ");
    w.number(static_cast<long>(kMaxNameBytes));
    w.text(")");
    return true;
  }
  if (holdsNul(fault.fileName)) {
    w.text("the name of ");
    w.text(file);
    w.text(" holds a NUL byte: ");
    w.quoted(fault.fileName);
    return true;
  }
  return false;
}

void describeOutput(Writer& w, const Fault& fault, const OutputFile& output, int inputEndedAt) {
  const char* file = output.name;
  if (fault.where == output.sites.create) {
    if (fault.guardedFile != FileKind::kNone) {
      namedFile(w, file, fault);
      w.text(" would replace ");
      w.text(kindName(fault.guardedFile));
      return;
    }
    if (describeNameFault(w, fault, file, inputEndedAt)) return;
    if (fault.systemError == ENOENT && fault.code == ErrorCode::kPathNotFound) {
      w.text("a folder in the path of ");
      namedFile(w, file, fault);
      w.text(" does not exist");
      return;
    }
    w.text("cannot create ");
    namedFile(w, file, fault);
  } else if (fault.where == output.sites.write) {
    w.text("cannot write ");
    namedFile(w, file, fault);
  } else {
    namedFile(w, file, fault);
    w.text(" could not be saved on its device");
  }
  w.systemError(fault.systemError);
}

// The table standwave convert reads: opened and read as a measurement file is.
void describeTable(Writer& w, const Fault& fault, int inputEndedAt) {
  if (fault.where == site::kTableOpen) {
    if (describeNameFault(w, fault, kindName(FileKind::kTable), inputEndedAt)) return;
    if (fault.systemError == ENOENT) {
      w.text(fault.code == ErrorCode::kPathNotFound ? "a folder in the path of table " : "table ");
      w.quoted(fault.fileName);
      w.text(" does not exist");
      return;
    }
    w.text("cannot open table ");
    w.quoted(fault.fileName);
  } else {
    w.text("table ");
    w.quoted(fault.fileName);
    w.text(" cannot be read");
  }
  w.systemError(fault.systemError);
}

void describeMeasurement(Writer& w, const Fault& fault, int inputEndedAt) {
  const Location where = fault.where;
  if (where == site::kTableOpen || where == site::kTableRead || where == site::kTableClose) {
    describeTable(w, fault, inputEndedAt);
    return;
  }
  if (where == site::kMeasurementOpen) {
    if (fault.guardedFile == FileKind::kStandardInput) {
      w.text("measurement file ");
      w.quoted(fault.fileName);
      w.text(" is standard input, which the answers are read from");
      return;
    }
    if (describeNameFault(w, fault, kindName(FileKind::kMeasurement), inputEndedAt)) return;
    if (fault.systemError == ENOENT) {
      w.text(fault.code == ErrorCode::kPathNotFound ? "a folder in the path of measurement file "
                                                    : "measurement file ");
      w.quoted(fault.fileName);
      w.text(" does not exist");
      return;
    }
    if (fault.systemError == EISDIR) {
      w.text("measurement file ");
      w.quoted(fault.fileName);
      w.text(" is a directory");
      return;
    }
    w.text("cannot open measurement file ");
    w.quoted(fault.fileName);
    w.systemError(fault.systemError);
    return;
  }
  w.text("measurement file ");
  w.quoted(fault.fileName);
  if (where == site::kMeasurementRead || where == site::kMeasurementClose) {
    w.text(" cannot be read");
    w.systemError(fault.systemError);
  } else if (where == site::kHeaderNumber && fault.numberText.length == 0) {
    w.text(", line 2 holds no integer: the header number must stand there, before the readings");
  } else if (where == site::kHeaderNumber) {
    w.text(", line 2: ");
    describeNumber(w, fault.numberText, true);
    adviseOnFileNumber(w, fault.numberText, true);
  } else if (where == site::kReading) {
    w.text(", reading ");
    w.number(fault.readingNumber);
    w.text(": ");
    describeNumber(w, fault.numberText, false);
    adviseOnFileNumber(w, fault.numberText, false);
  } else {
    w.text(" holds more than 797 readings");
  }
}

// What a run without a period can do next, as far as its readings tell.
void describeNoPeriod(Writer& w, const ReadingsDiagnosis& fault) {
  if (fault.readingsLoaded == 0) {
    w.text("no period was found: the measurement file holds no readings");
    return;
  }
  if (fault.readingsLevel) {
    w.text(fault.readingsLoaded == 1 ? "no period was found: the measurement file holds one reading"
                                     : "no period was found: the readings are all equal");
    return;
  }
  if (fault.secondNumberLines > 0) {
    // A table of positions and readings read by its first column: the positions.
    w.text("no period was found in the readings: ");
    w.number(fault.secondNumberLines);
    w.text(fault.secondNumberLines == 1 ? " line holds" : " lines hold");
    w.text(
        " a second number and only the first is read; for a file of positions and readings, 'standwave "
        "convert --column 2' makes a measurement file of the readings");
    return;
  }
  if (fault.readingsMonotonic) {
    w.text("no period was found: the readings only rise or only fall, so no extremum distance finds one");
    return;
  }
  w.text("no period was found in the readings");
  if (fault.rejectedCandidates > 0) {
    w.text(": ");
    w.number(fault.rejectedCandidates);
    w.text(fault.rejectedCandidates == 1 ? " candidate had" : " candidates had");
    w.text(" a contrast outside (0, 1)");
  }
  if (fault.suggestedDistance > 0 && fault.suggestedDistance != fault.extremumDistance) {
    w.text(" (the readings suggest an extremum distance of ");
    w.number(fault.suggestedDistance);
    if (fault.suggestedWindow > 1) {
      w.text(" with --smooth ");
      w.number(fault.suggestedWindow);
    }
    w.text(")");
  } else if (fault.readingsLoaded > 0 && fault.suggestedDistance == 0 && fault.extremumDistance > 1 &&
             fault.rejectedCandidates == 0) {
    w.text(" (a smaller extremum distance may find some)");
  }
}

// More than 30 periods: a larger distance helps only when the readings hold
// no more cycles than a run can take.
void describeTooManyPeriods(Writer& w, const ReadingsDiagnosis& fault) {
  w.text("more than 30 periods in the readings");
  if (fault.cyclesInReadings > 30) {
    w.text(": they hold about ");
    w.number(fault.cyclesInReadings);
    w.text(" cycles of the pattern and a run takes at most 30 periods; split the readings into files of about ");
    w.number(fault.readingsPerPart);
    w.text(" readings each");
  } else if (fault.suggestedDistance > fault.extremumDistance) {
    w.text(" (the readings suggest an extremum distance of ");
    w.number(fault.suggestedDistance);
    if (fault.suggestedWindow > 1) {
      w.text(" with --smooth ");
      w.number(fault.suggestedWindow);
    }
    w.text(", which finds fewer)");
  } else {
    w.text(" (a larger extremum distance finds fewer)");
  }
}

void describeAnalysis(Writer& w, const Fault& fault, const ReadingsDiagnosis& readings) {
  const Location where = fault.where;
  switch (fault.code) {
    case ErrorCode::kDivisionByZero:
      if (where == site::kAttenuationFactor) {
        w.text("the guide length is 0 (division by zero)");
      } else if (where == site::kMeans) {
        describeNoPeriod(w, readings);
      } else if (where == site::kRelativeDeviation) {
        w.text("the mean attenuation is 0, so its relative deviation divides by zero");
      } else if (where == site::kContrastQuotient) {
        w.text("a period's maximum is minus its minimum, so its contrast divides by zero");
      } else {
        w.text("a division by zero in the analysis");
      }
      return;
    case ErrorCode::kRangeCheck:
      describeTooManyPeriods(w, readings);
      return;
    case ErrorCode::kNoSuggestion:
      w.text(readings.noiseDrowns
                 ? "the readings suggest no distance for --distance auto: their noise drowns the "
                   "pattern's ripple, so no extremum distance and smoothing window cut one period per "
                   "cycle; give them with --distance N and --smooth N, or read the fit of the whole pattern "
                   "(with --json, --chart or --csv), which uses every reading"
                 : "the readings suggest no distance for --distance auto: they show no period; give "
                   "one with --distance N");
      return;
    case ErrorCode::kRealOverflow:
      w.text("a result of the analysis lies beyond the real range (about 1.7E+38)");
      return;
    default:
      w.text("an invalid real operation in the analysis (a logarithm or root outside its domain)");
      return;
  }
}

}  // namespace

ExplanationText explainFault(const Fault& fault, const FaultCircumstances& circumstances) {
  ExplanationText out;
  Writer w{out};
  w.text("standwave: ");
  const Location where = fault.where;
  if (fault.code == ErrorCode::kHeapOverflow) {
    w.text("out of memory");
  } else if (fault.code == ErrorCode::kInternalError) {
    w.text("an unexpected internal error ended the run: ");
    w.escaped(keptText(fault.detail));
    if (fault.detail.length > fault.detail.kept) w.text("...");
    w.text(" (please report it)");
  } else if (where == site::kExtremumDistance) {
    describeNumber(w, fault.numberText, true);
    w.text(" (extremum distance)");
  } else if (where == site::kGuideLength) {
    describeNumber(w, fault.numberText, false);
    w.text(" (guide length)");
    if (shapeOf(fault.numberText) == NumberShape::kDecimalComma) {
      w.text(": the decimal separator is a point, as in ");
      w.text(pointedText(keptText(fault.numberText)).view());
    }
  } else if (where == site::kConsoleRead) {
    w.text("cannot read standard input");
    w.systemError(fault.systemError);
  } else if (where == site::kConsoleWrite) {
    w.text("cannot write standard output");
    w.systemError(fault.systemError);
  } else if (const OutputFile* output = outputAt(where)) {
    describeOutput(w, fault, *output, circumstances.inputEndedAt);
  } else if (where.subsystem == subsystem::kInput) {
    describeMeasurement(w, fault, circumstances.inputEndedAt);
  } else {
    describeAnalysis(w, fault, circumstances.readings);
  }
  out.bytes[out.size++] = '\n';
  return out;
}

FaultMessages faultMessages(const Fault& fault, const FaultCircumstances& circumstances) {
  return {terminationMessage(fault), explainFault(fault, circumstances)};
}

}  // namespace standwave
