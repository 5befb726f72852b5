// standwave convert.
#include "control/convert.h"

#include <algorithm>
#include <array>
#include <memory>

#include "common/chars.h"
#include "common/file_system.h"
#include "common/sites.h"
#include "common/utf8_text.h"
#include "control/fault_explanation.h"
#include "output/text_sink.h"
#include "platform/file_interface.h"
#include "platform/language.h"
#include "platform/platform.h"

namespace standwave {

namespace {

// A table larger than this is no table of readings.
constexpr std::size_t kMaxTableBytes = std::size_t{16} * 1024 * 1024;

// What one pass over the table yields. The identity is filled when the file is opened and later
// keeps the output from replacing the table. When tooLarge is set, bytes holds only the start of
// the file and must not be converted.
struct ReadTable {
  std::string bytes;
  FileIdentity identity;
  bool tooLarge = false;
};

// Reads in blocks of 64 KB until a read gives 0 bytes. Both ways out of the loop, end of file and
// too large, go on to the close.
ReadTable readTable(const std::string& name) {
  ReadTable table;
  const std::unique_ptr<ReadableFile> file = systemFiles().openForReading(name, site::kTableOpen, table.identity);
  try {
    std::array<unsigned char, std::size_t{64} * 1024> block{};
    for (;;) {
      const std::size_t got = file->read(block.data(), block.size(), site::kTableRead);
      if (got == 0) break;
      table.bytes.append(reinterpret_cast<const char*>(block.data()), got);
      // Tested after the append, so a table of exactly 16777216 bytes passes, and bytes can
      // overshoot the limit by at most one block.
      if (table.bytes.size() > kMaxTableBytes) {
        table.tooLarge = true;
        break;
      }
    }
  } catch (Fault& fault) {
    // explainFault quotes fileName in its sentence about the table, so the name is set before the
    // fault travels on.
    assignText(fault.fileName, name);
    throw;
  }
  try {
    file->close(site::kTableClose);
  } catch (Fault& fault) {
    assignText(fault.fileName, name);
    throw;
  }
  return table;
}

std::string columnNamed(int column, const std::string& header) {
  return header.empty() ? expandedText(translate("column %1$s"), {std::to_string(column)})
                        : expandedText(translate("column %1$s (%2$s)"), {std::to_string(column), shownName(header)});
}

}  // namespace

// The readings are copied as text, so their digits stay as they are. Title "T" with readings
// "1.50" and "2" gives "T", "2", "1.50", "2", one to a line.
std::string measurementText(const std::string& title, const ConvertedTable& table) {
  std::string text = title + "\r\n" + std::to_string(table.readings.size()) + "\r\n";
  for (const std::string& reading : table.readings) text.append(reading).append("\r\n");
  return text;
}

// Either slash ends a folder: "data\run.csv", column 2, header "mm" gives "run.csv, column 2
// (mm)".
std::string defaultTitle(const std::string& tableName, const ConvertedTable& table) {
  const std::size_t slash = tableName.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? tableName : tableName.substr(slash + 1);
  std::string header = table.columnName;
  std::replace_if(
      header.begin(), header.end(), [](char c) { return c == '\n' || c == '\r' || c == static_cast<char>(kCtrlZ); },
      ' ');
  return base + ", column " + std::to_string(table.column) + (header.empty() ? "" : " (" + header + ")");
}

int runConvert(const CommandLine& line) {
  // The command line must already hold two names: the table first, then the output.
  const std::string& in = line.inputFiles[0];
  const std::string& out = line.inputFiles[1];
  const ReadTable read = readTable(in);
  ConvertedTable table;
  // A truncated table is never parsed. Its refusal is filled in by hand, text included, because
  // the test below looks at that text.
  if (read.tooLarge) {
    table.refusalMessage = {marked("the table is larger than 16 MB: no table of at most 797 readings"), nullptr, 0, {}};
    table.refusal = table.refusalMessage.one;
  } else {
    table = convertTable(read.bytes, line.table);
  }
  if (!table.refusal.empty()) {
    writeBestEffort(standardError(),
                    expandedText(translate("standwave: table '%1$s': %2$s"),
                                 {shownName(in), shownName(renderMessage(table.refusalMessage, userLanguage()))}) +
                        "\n");
    return kTableRefusedExitCode;
  }
  const std::string title = line.title ? *line.title : defaultTitle(in, table);
  const std::string text = measurementText(title, table);
  // The table is listed twice, as the file that was opened and as whatever its name leads to now,
  // which covers a name that changed hands in between.
  const GuardedFile guarded[] = {{read.identity, FileKind::kTable},
                                 {identityOfName(in), FileKind::kTable},
                                 {identityOfHandle(standardOutput()), FileKind::kStandardOutput},
                                 {identityOfHandle(standardError()), FileKind::kStandardError}};
  FileIdentity created;
  try {
    const std::unique_ptr<WritableFile> file = systemFiles().create(out, site::kConvertedCreate, guarded, created);
    TextSink sink = sinkToFile(*file, site::kConvertedWrite);
    put(sink, text);
    // Order matters: buffered text must reach the file before the sync, and the sync needs the
    // file still open. Sync and close share a site, so either failure is explained as a file that
    // could not be saved.
    flush(sink);
    file->sync(site::kConvertedClose);
    file->close(site::kConvertedClose);
  } catch (Fault& fault) {
    // Only faults of the converted file's own sites get its name.
    if (site::isSiteOf(site::kConvertedSites, fault.where)) assignText(fault.fileName, out);
    throw;
  }
  const std::size_t count = table.readings.size();
  std::string told = expandedText(translatePlural("%1$s reading of %2$s, rows %3$s to %4$s, written to %5$s",
                                                  "%1$s readings of %2$s, rows %3$s to %4$s, written to %5$s", count),
                                  {std::to_string(count), columnNamed(table.column, table.columnName),
                                   std::to_string(table.firstRow), std::to_string(table.lastRow), shownName(out)}) +
                     "\n";
  // --step takes a spacing, never a direction: positions that fall are told as such.
  const bool falling = table.stepText.starts_with('-');
  // The sign is cut from the text without parsing: "-0.05" is told as a fall of 0.05 with --step
  // 0.05.
  const std::string step = falling ? table.stepText.substr(1) : table.stepText;
  if (!step.empty())
    told += expandedText(falling ? translate("the positions in %1$s fall by %2$s a reading: --step %2$s when they "
                                             "are mm, the readings kept in the order recorded")
                                 : translate("the positions in %1$s advance by %2$s a reading: --step %2$s when they "
                                             "are mm"),
                         {columnNamed(table.positionColumn, table.positionName), step}) +
            "\n";
  // Told only after the file is closed; a fault here leaves the converted file in place.
  writeAll(standardOutput(), told.data(), told.size(), site::kConsoleWrite);
  return 0;
}

}  // namespace standwave
