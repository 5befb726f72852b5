// Fuzz target bodies: run the real code on arbitrary bytes and check what
// must hold whatever the input.
#include "fuzz/fuzz_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "control/convert.h"
#include "control/memory_files.h"
#include "control/name_field.h"
#include "input/csv_table.h"
#include "input/measurement_reader.h"
#include "input/number_text.h"
#include "input/text_rules.h"
#include "output/chart_writer.h"
#include "support/xml_test_support.h"

namespace standwave {

namespace {

// Each target shapes its bytes into input for the real code, accepts the refusals and fault codes
// that such input may cause, and passes what must hold to this check, which prints the broken rule
// and aborts so that a fuzzer or a test run sees a crash. The run target goes on to check the
// output files against the run's result. The two table targets write back what they read and read
// it again, so reader and writer are held against each other.
void require(bool holds, const char* what) {
  if (holds) return;
  static_cast<void>(std::fprintf(stderr, "invariant broken: %s\n", what));
  std::abort();
}

// The upper limit is exclusive and the lower one inclusive. NaN and infinity fail the first check.
// Negative zero compares equal to 0.0 and passes the first two, so only its sign bit gives it
// away.
void requireInRange(Real value) {
  require(std::isfinite(value) && std::fabs(value) < kRealLimit, "a real beyond the range");
  require(value == 0.0 || std::fabs(value) >= kRealTiny, "a real below the range that is not 0");
  require(!(value == 0.0 && std::signbit(value)), "a zero with a sign");
}

// Readings are stored from index 1 to n. The count is checked first because the loop then trusts
// it as its bound.
void checkMeasurement(const Measurement& measurement) {
  require(measurement.series.n >= 0 && measurement.series.n <= kMaxSamples, "reading count out of bounds");
  for (int i = 1; i <= measurement.series.n; ++i) requireInRange(measurement.series.x[static_cast<std::size_t>(i)]);
}

constexpr Location kFuzzSite{0x00FF, 0x0001};

// A number read that succeeds stops in front of a blank, a line end, a
// Ctrl-Z or the end: never inside a longer run, never at a NUL.
void requireNumberEnded(TextSource& console) {
  const int next = peekByte(console);
  // A carriage return (13) or a Ctrl-Z (26) passes, while a letter such as 'h' (104) or a NUL
  // fails.
  require(next == kEndOfInput || (next != 0 && next <= ' '), "a number read stopped inside a run or at a NUL");
}

void requireName(const std::string& name) {
  require(name.size() <= kMaxNameBytes + 1, "a name stored beyond its bound");
  // With the bound above, a trailing blank is accepted only in a name of exactly kMaxNameBytes + 1
  // bytes. The empty case is tested first because back() needs at least one character.
  require(name.empty() || name.back() != ' ' || name.size() > kMaxNameBytes, "a name kept a trailing blank");
}

void consoleRounds(TextSource& console) {
  // One field for every round, as the dialogue reuses it: a shorter name must leave no trace.
  // cppcheck-suppress variableScope
  std::string field;
  try {
    for (;;) {
      // Taken before the first read so that the comparison at the end spans the whole round; a
      // round that consumed nothing would otherwise repeat forever.
      const std::size_t before = console.pos;
      requireInRange(readReal(console, kFuzzSite));
      requireNumberEnded(console);
      skipLine(console);
      readInteger(console, kFuzzSite);
      requireNumberEnded(console);
      skipLine(console);
      std::string prompts;
      TextSink sink = sinkToMemory(prompts);
      readFileName(console, sink, field, FileKind::kMeasurement);
      requireName(field);
      // Only the end or a Ctrl-Z stops every read from moving on.
      if (console.pos == before) break;
    }
  } catch (const Fault& fault) {
    // A malformed number is an ordinary way out for arbitrary bytes: its fault leaves the loop and
    // ends the rounds.
    require(fault.code == ErrorCode::kInvalidNumericFormat, "a console read raised something other than 106");
  }
}

}  // namespace

void fuzzTextRules(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Measurement measurement;
  TextSource file = sourceFromMemory(bytes);
  try {
    readMeasurement(file, measurement);
    // Checked only when the load succeeds, since a fault may leave bytes unread.
    require(endOfData(file), "the loader stopped before the end of data");
  } catch (const Fault& fault) {
    require(fault.code == ErrorCode::kInvalidNumericFormat || fault.code == ErrorCode::kRangeCheck,
            "the loader raised something other than 106 or 201");
  }
  // Runs after a fault too, so whatever a failed load left in the measurement must also keep to
  // the bounds.
  checkMeasurement(measurement);

  TextSource console = sourceFromMemory(bytes);
  consoleRounds(console);

  // The grammar on the bytes as one number text.
  if (const auto real = parseRealText(bytes.substr(0, 80))) requireInRange(*real);
  // The value is dropped: the parser only has to return, since a fault raised here would escape
  // the target.
  parseIntegerText(bytes.substr(0, 40));
}

void fuzzRun(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A missing line end gives npos, which min turns into the size, so the whole input becomes the
  // distance. The bytes "5\n20\nabc" split into distance "5", length "20" and file "abc".
  const std::size_t firstEnd = std::min(bytes.find('\n'), bytes.size());
  const std::string_view distance = bytes.substr(0, firstEnd);
  // substr throws when its start lies past the end, so the step over the line end is capped: for
  // the single byte "5", firstEnd + 1 is 2 but the size is 1.
  const std::string_view rest = bytes.substr(std::min(firstEnd + 1, bytes.size()));
  const std::size_t secondEnd = std::min(rest.find('\n'), rest.size());
  const std::string_view length = rest.substr(0, secondEnd);

  // The answers keep to their own lines, so the names are always m, r and p.
  const auto oneLine = [](std::string_view text) {
    std::string line(text);
    // The cuts above leave no '\n' in either text. A '\r' or Ctrl-Z left inside could end an
    // answer or the input early and shift the names that follow.
    std::erase_if(line, [](char c) { return c == '\r' || c == kCtrlZ; });
    return line;
  };
  const std::string answers = oneLine(distance) + "\r\n" + oneLine(length) + "\r\nm\r\nr\r\np\r\n";
  MemoryFiles files;
  files.contents["m"] = std::string(rest.substr(std::min(secondEnd + 1, rest.size())));
  std::string prompts;
  Console console{sourceFromMemory(answers), sinkToMemory(prompts)};
  RunState state;
  RunOptions options;
  // Naming both files makes a completed run write them, so they can be checked below.
  nameOf(options.outputNames, FileKind::kJson) = "j";
  nameOf(options.outputNames, FileKind::kCsv) = "c";
  if (const std::optional<Fault> fault = runToEnd(console, memoryFiles(files), state, options)) {
    const ErrorCode code = fault->code;
    require(code == ErrorCode::kFileNotFound || code == ErrorCode::kInvalidNumericFormat ||
                code == ErrorCode::kDivisionByZero || code == ErrorCode::kRangeCheck ||
                code == ErrorCode::kRealOverflow,
            "a run raised an error number ordinary input cannot reach");
    // A run that ends before the report is named creates no output file.
    if (!files.contents.contains("r")) require(files.contents.size() == 1, "an output file before the report");
    // This holds even when the fault came after the report was created.
    require(!files.contents.contains("j") && !files.contents.contains("c"), "a JSON or CSV file of a fault run");
    return;
  }
  const int periods = state.result.table.periodCount;
  require(periods >= 0 && periods <= kMaxPeriods, "period count out of bounds");
  checkMeasurement(state.result.measurement);

  const std::string& report = files.contents.at("r");
  std::size_t lines = 0;
  for (std::size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at + 2)) ++lines;
  // The fixed part is 19 lines and each period adds three, so 7 periods give 40 lines and none
  // gives 19.
  require(lines == 19 + 3 * static_cast<std::size_t>(periods), "report line count");
  require(report.ends_with("\r\n"), "report without a final line end");
  require(report.starts_with("r" + std::string(29, ' ').append("\r\n")), "report's first line");

  std::string chart;
  TextSink chartSink = sinkToMemory(chart);
  // The options name no chart, so one is drawn here from the finished result, also when no period
  // was kept. It is inspected only after the flush.
  writeChart(chartSink, state.result);
  flush(chartSink);
  require(xmlProblem(chart).empty(), "a chart that is not well-formed XML");

  // The JSON file reads back, whatever bytes the header held, with every reading exact.
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(files.contents.at("j"));
  } catch (const nlohmann::json::exception&) {
    require(false, "a JSON file that does not parse");
  }
  const nlohmann::json& readings = json.at("readings");
  require(readings.size() == static_cast<std::size_t>(state.result.measurement.series.n), "JSON reading count");
  // The JSON array starts at 0 and the series at 1, so readings[0] is held against x[1]. The
  // comparison is exact: a writer that rounded away digits would fail it.
  for (std::size_t i = 0; i < readings.size(); ++i)
    require(readings[i].get<double>() == state.result.measurement.series.x[i + 1],
            "a JSON reading that reads back otherwise");
  require(json.at("periods").size() == static_cast<std::size_t>(periods), "JSON period count");
  const std::string& csv = files.contents.at("c");
  // One row of headings plus one row for each period: 7 periods give 8 line ends.
  require(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) == 1 + static_cast<std::size_t>(periods),
          "CSV row count");

  const std::string& plot = files.contents.at("p");
  require(plot.size() == 40 * static_cast<std::size_t>(periods), "plot file size");
  // A record is 38 characters and a CR LF, so the line ends sit at 38, 78, 118 and so on. The size
  // check above keeps these positions inside the text.
  for (std::size_t at = 0; at < plot.size(); at += 40) require(plot.compare(at + 38, 2, "\r\n") == 0, "plot line end");
}

void fuzzTable(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  // One byte picks all three options as digits of a mixed base, 5 by 3 by 4, so its 256 values
  // reach all 60 combinations. For 37, 37 % 5 = 2 gives ';', 7 % 3 = 1 gives '.', and 2 % 4 = 2
  // gives column "2".
  const unsigned choice = data[0];
  TableOptions options;
  const char delimiters[] = {'\0', ',', ';', '\t', ' '};
  options.delimiter = delimiters[choice % 5];
  options.decimal = (choice / 5) % 3 == 0 ? '\0' : (choice / 5) % 3 == 1 ? '.' : ',';
  const char* const columns[] = {"", "1", "2", "U"};
  options.column = columns[(choice / 15) % 4];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const ConvertedTable table = convertTable(bytes, options);
  if (!table.refusal.empty()) {
    require(table.readings.empty(), "a refused table with readings");
    require(table.refusal.find_first_of("\r\n") == std::string::npos, "a refusal of more than one line");
    return;
  }
  require(!table.readings.empty() && table.readings.size() <= static_cast<std::size_t>(kMaxSamples),
          "a converted table's reading count out of bounds");
  require(table.stepText.empty() || table.positionColumn > 0, "a step without positions");
  // The file written reads back as the readings converted, one by one.
  const std::string written = measurementText("t", table);
  TextSource source = sourceFromMemory(written);
  Measurement measurement;
  // No fault is caught here: a file made from a converted table must load, so a fault escapes and
  // ends the process.
  readMeasurement(source, measurement);
  require(measurement.series.n == static_cast<int>(table.readings.size()), "the written file's count differs");
  require(measurement.headerNumber == measurement.series.n, "the written file's header number differs");
  for (int i = 1; i <= measurement.series.n; ++i) {
    // The readings are kept as text from index 0, so each is parsed again and must equal the
    // stored value exactly.
    const std::optional<Real> value = parseRealText(table.readings[static_cast<std::size_t>(i - 1)]);
    require(value && *value == measurement.series.x[static_cast<std::size_t>(i)], "a reading read back differs");
  }
}

void fuzzCsvTable(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const CsvTable table = readCsvTable(bytes);
  if (!table.refusal.empty()) {
    require(table.rows.empty() && table.rowNumbers.empty() && table.lineNumbers.empty(), "a refused table with rows");
    // Both numbers count from 1. A quoted field may contain line ends, so the line number can run
    // ahead of the row number but never fall behind it.
    require(table.refusedRow >= 1 && table.refusedRow <= table.refusedLine, "a refusal's row after its line");
    return;
  }
  require(table.rowNumbers.size() == table.rows.size() && table.lineNumbers.size() == table.rows.size(),
          "a row without its number or line");
  std::string written;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    require(table.rowNumbers[r] >= 1 && table.rowNumbers[r] <= table.lineNumbers[r], "a row after its line");
    // Both numbers must rise strictly. The first row has no predecessor, and testing r == 0 first
    // keeps r - 1 from wrapping around.
    require(
        r == 0 || (table.rowNumbers[r] > table.rowNumbers[r - 1] && table.lineNumbers[r] > table.lineNumbers[r - 1]),
        "rows or lines out of order");
    const std::vector<std::string>& row = table.rows[r];
    require(!row.empty() && !(row.size() == 1 && row.front().empty()), "a blank line kept as a row");
    for (std::size_t c = 0; c < row.size(); ++c) {
      written.append(c == 0 ? "\"" : ",\"");
      // Each field is quoted and its inner quotes doubled, so a"b is written as "a""b" and commas
      // or line ends inside a field survive.
      for (const char ch : row[c]) written.append(ch == '"' ? "\"\"" : std::string(1, ch));
      written.push_back('"');
    }
    written.append("\r\n");
  }
  const CsvTable again = readCsvTable(written);
  // Only the rows are compared, since line numbers can change once blank lines are gone.
  require(again.refusal.empty() && again.rows == table.rows, "the rows written back read otherwise");
}

}  // namespace standwave
