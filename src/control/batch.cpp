// Running a batch over many measurement files and writing its summary.
#include "control/batch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/uncertainty.h"
#include "common/fault.h"
#include "common/sites.h"
#include "common/utf8_text.h"
#include "control/fault_explanation.h"
#include "control/outputs.h"
#include "control/run.h"
#include "input/csv_table.h"
#include "input/measurement_reader.h"
#include "input/number_text.h"
#include "input/text_rules.h"
#include "output/summary_writer.h"
#include "platform/file_interface.h"
#include "platform/language.h"
#include "platform/platform.h"

namespace standwave {

namespace {

constexpr std::string_view kSummaryNames[] = {"summary.csv", "summary.json", "summary.svg"};

// Joined by append: g++ 12 warns falsely of overlapping copies in "text" +
// std::string (GCC bug 105329).
template <typename... Parts>
std::string concat(const Parts&... parts) {
  std::string out;
  (out.append(parts), ...);
  return out;
}

// A name as a message quotes it.
std::string inQuotes(std::string_view text) { return concat("'", shownName(text), "'"); }

// Appended, not added: g++ 12 warns falsely of overlapping copies in
// std::string + "text" (GCC bug 105329).
std::string outputOf(const std::string& stem, const OutputRow& output) {
  return std::string(stem).append(output.batchSuffix);
}

// Whether each file's run of the batch writes the output of `row`: those
// asked at the prompts always, those named by options when `asked` holds them.
bool batchWrites(const std::vector<FileKind>& asked, const OutputRow& row) {
  return !row.batchSuffix.empty() &&
         (row.option.empty() || std::find(asked.begin(), asked.end(), row.kind) != asked.end());
}

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder.ends_with('/') ? concat(folder, name) : concat(folder, "/", name);
}

std::string answerOf(const CommandLine& line, Answer answer) {
  return line.answers[static_cast<std::size_t>(answer)].value_or(std::string());
}

// Why a manifest's distance or length, which a typed answer does not take,
// is refused: written as a number but out of its range, or no such number.
const char* numberRefusal(std::string_view value, bool distance) {
  if (distance) {
    std::string_view digits = value;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    const bool hex = digits.starts_with('$');
    if (hex) digits.remove_prefix(1);
    const bool whole =
        !digits.empty() && value.size() <= kIntegerRunLimit && std::all_of(digits.begin(), digits.end(), [&](char c) {
          return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        });
    return whole ? marked("%1$s: the distance %2$s is out of range: a distance is a whole number from -32768 to 32767")
                 : marked("%1$s: the distance %2$s is not a whole number from -32768 to 32767");
  }
  if (value.size() <= kRealRunLimit && scanRealText(value))
    return marked("%1$s: the length %2$s is out of range: a length is below about 1.7E+38 in magnitude");
  return marked("%1$s: the length %2$s is not a number");
}

// Files found by their index in a hash table, so that each check is one
// lookup however many files the batch has; of one index, sameFile decides.
template <typename Value>
using ByInode = std::unordered_multimap<std::uint64_t, std::pair<FileIdentity, Value>>;

template <typename Value>
const Value* findFile(const ByInode<Value>& files, const FileIdentity& identity) {
  if (!identity.regular) return nullptr;
  for (auto [at, end] = files.equal_range(identity.inode); at != end; ++at)
    if (sameFile(identity, at->second.first)) return &at->second.second;
  return nullptr;
}

// The files no output of the batch may replace: its manifest, its
// measurement files and the outputs written so far.
struct BatchGuard {
  ByInode<FileKind> files;
};

void addGuarded(BatchGuard& guard, const FileIdentity& identity, FileKind kind) {
  if (identity.regular) guard.files.emplace(identity.inode, std::pair{identity, kind});
}

FileKind guardedKind(const BatchGuard& guard, const FileIdentity& identity) {
  const FileKind* kind = findFile(guard.files, identity);
  return kind != nullptr ? *kind : FileKind::kNone;
}

// Letters as a folder that ignores case compares them (ASCII only; a folder
// that folds more is caught when the output is opened).
std::string caseFolded(std::string_view name) {
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return folded;
}

// An output of the batch: written under `written` beside its `name`, put in
// its place once every output is written and synced.
struct PendingOutput {
  std::string name;     // in the folder
  std::string written;  // the new file beside it
  bool complete = false;
};

// The suffix of the file an output is written to before it takes its name:
// one left by a batch that was killed may be removed.
constexpr std::string_view kNewSuffix = ".standwave-new";

// Creates the new file for the output `name` beside it, unless the file the
// name leads to now is one of `guarded` or of `guard` (5, and it stays as it
// was) or could not be replaced (the fault creating it would give);
// `created` is the new file.
std::unique_ptr<WritableFile> createBeside(FileInterface& files, const std::string& name, const std::string& written,
                                           Location where, std::span<const GuardedFile> guarded,
                                           const BatchGuard& guard, FileIdentity& created) {
  const FileIdentity there = files.checkReplaceable(name, where);
  FileKind kind = guardedKind(there, guarded);
  if (kind == FileKind::kNone) kind = guardedKind(guard, there);
  if (kind != FileKind::kNone) refuseReplacing(kind, where, name);
  return files.createNew(written, where, created);
}

// The files of a batch's runs: each output is written beside its name and
// closed unsynced, to be synced and put in place at the end. Each is checked
// when it is created against every file of the batch as it is then: a link
// planted during the batch or a folder that ignores case cannot make it
// replace a measurement file or an earlier output. An output a run that
// fails leaves open is closed as its run unwinds; the batch drops it.
RunFiles batchFiles(FileInterface& files, const std::string& folder, BatchGuard& guard,
                    std::vector<PendingOutput>& pending) {
  return RunFiles{
      .loadMeasurement =
          [&files, &guard](const std::string& name, Measurement& measurement) {
            // No answer is read from standard input: it may be a measurement file.
            const FileIdentity read = loadMeasurementFile(files, name, measurement, StandardInputUse::kFree);
            addGuarded(guard, read, FileKind::kBatchMeasurement);
            return read;
          },
      .createOutput =
          [&files, &folder, &guard, &pending](const std::string& name, const site::OutputSites& sites,
                                              std::span<const GuardedFile> guarded, FileIdentity& created) {
            PendingOutput output{inFolder(folder, name), concat(inFolder(folder, name), kNewSuffix)};
            std::unique_ptr<WritableFile> file =
                createBeside(files, output.name, output.written, sites.create, guarded, guard, created);
            addGuarded(guard, created, FileKind::kBatchOutput);
            pending.push_back(std::move(output));
            return file;
          },
      .closeOutput =
          [&pending](WritableFile& file, const site::OutputSites& sites) {
            file.close(sites.close);
            pending.back().complete = true;
          },
      .identify = [&files](const std::string& name) { return files.identify(name); },
  };
}

std::string trimmedHeader(const Measurement& measurement) {
  std::string header(measurement.headerLine.data(), measurement.headerLine.size());
  header.erase(header.find_last_not_of(' ') + 1);
  return header;
}

void refuseBatch(const std::string& message) { writeBestEffort(standardError(), concat("standwave: ", message, "\n")); }

// A sentence of the catalog in the user's language, with its values.
std::string said(const char* message, std::initializer_list<std::string_view> values) {
  return expandedText(translate(message), values);
}

// Writes one summary beside its name, syncs it and puts it in place, refused
// where it would replace one of `guarded`; returns which file it wrote.
FileIdentity writeSummary(FileInterface& files, const std::string& path, std::span<const GuardedFile> guarded,
                          const std::function<void(TextSink&)>& write) {
  FileIdentity created;
  const std::string written = concat(path, kNewSuffix);
  try {
    const std::unique_ptr<WritableFile> file =
        createBeside(files, path, written, site::kSummarySites.create, guarded, {}, created);
    TextSink sink = sinkToFile(*file, site::kSummarySites.write);
    write(sink);
    flush(sink);
    file->sync(site::kSummarySites.close);
    file->close(site::kSummarySites.close);
    if (!files.rename(written, path, site::kSummarySites.close))
      raiseSystemFault(ErrorCode::kFileNotFound, site::kSummarySites.close, ENOENT, path);
  } catch (Fault& fault) {
    if (site::isSiteOf(site::kSummarySites, fault.where)) assignText(fault.fileName, path);
    throw;
  }
  return created;
}

// Why the planned outputs may not be written, or nothing: no output may
// replace the manifest read (`manifest`, an empty identity for none), an input
// or another output, by any path or link. Fills `guard` with the manifest and
// the measurement files that exist.
std::string guardRefusal(const CommandLine& line, const FileIdentity& manifest, std::span<const std::string> inputFiles,
                         const BatchPlan& plan, BatchGuard& guard) {
  const std::string& folder = line.outDir;
  addGuarded(guard, manifest, FileKind::kBatchManifest);
  for (const std::string& input : inputFiles) {
    FileIdentity identity;
    if (identifyFile(input, identity)) addGuarded(guard, identity, FileKind::kBatchMeasurement);
  }
  // A file named that does not exist yet may still be an output's name: a run
  // after the one that writes it would read it. Each folder is looked at once.
  FileIdentity outFolder;
  identifyFile(folder, outFolder);
  std::unordered_set<std::string_view> outputNames(plan.outputNames.begin(), plan.outputNames.end());
  std::unordered_map<std::string, bool> isOutFolder;
  for (const std::string& input : inputFiles) {
    const std::size_t slash = input.find_last_of(kFolderSeparators);
    const std::string inputFolder = slash == std::string::npos ? "." : input.substr(0, slash == 0 ? 1 : slash);
    const std::string_view base = slash == std::string::npos ? input : std::string_view(input).substr(slash + 1);
    if (!outputNames.contains(base)) continue;
    auto [known, added] = isOutFolder.try_emplace(inputFolder, false);
    if (added) {
      FileIdentity identity;
      known->second = identifyFile(inputFolder, identity) && identity.device == outFolder.device &&
                      identity.inode == outFolder.inode;
    }
    if (known->second)
      return said(marked("the output %1$s would replace a measurement file"),
                  {inQuotes(inFolder(folder, std::string(base)))});
  }
  ByInode<std::string> existing;  // the outputs there already, with their paths
  for (const std::string& name : plan.outputNames) {
    std::string path = inFolder(folder, name);
    FileIdentity identity;
    if (!identifyFile(path, identity)) continue;
    if (const FileKind kind = guardedKind(guard, identity); kind != FileKind::kNone) {
      return said(kind == FileKind::kBatchManifest ? marked("the output %1$s would replace the manifest")
                                                   : marked("the output %1$s would replace a measurement file"),
                  {inQuotes(path)});
    }
    if (const std::string* other = findFile(existing, identity); other != nullptr)
      return said(marked("the outputs %1$s and %2$s are the same file"), {inQuotes(*other), inQuotes(path)});
    if (identity.regular) existing.emplace(identity.inode, std::pair{identity, std::move(path)});
  }
  return {};
}

// Renames every complete output's new file over its name; returns those whose
// new file was gone. Replacing a file frees its old blocks, which a file
// system may do slowly (ext4 mounted with discard waits for the device: 0.2
// to 1 ms a file here); threads, one per 32 outputs up to 32, each renaming
// its share, overlap those waits. A fault of any raises the first one's,
// once all are done.
std::vector<PendingOutput> putInPlace(FileInterface& files, const std::vector<PendingOutput>& pending) {
  const std::size_t threads = std::clamp<std::size_t>(pending.size() / 32, 1, 32);
  std::vector<char> gone(pending.size(), 0);
  std::vector<std::optional<Fault>> faults(threads);
  const auto renameShare = [&](std::size_t t) {
    try {
      for (std::size_t i = t; i < pending.size(); i += threads)
        if (pending[i].complete && !files.rename(pending[i].written, pending[i].name, site::kBatchSync)) gone[i] = 1;
    } catch (const Fault& fault) {
      faults[t] = fault;
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(threads);
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      workers.emplace_back(renameShare, t);
    } catch (const std::system_error&) {
      renameShare(t);  // no thread to be had: this one does that share too
    }
  }
  renameShare(0);
  for (std::thread& worker : workers) worker.join();
  const auto failed = std::find_if(faults.begin(), faults.end(), [](const auto& fault) { return fault.has_value(); });
  if (failed != faults.end()) throw **failed;
  std::vector<PendingOutput> missing;
  for (std::size_t i = 0; i < pending.size(); ++i)
    if (gone[i] != 0) missing.push_back(pending[i]);
  return missing;
}

// The progress line a person at a terminal sees: files done of all, the
// failures so far and the time since the batch began (m:ss, or h:mm:ss),
// written over the line before and clearing what of it stands further right.
std::string progressLine(std::size_t done, std::size_t total, std::size_t failed, std::chrono::seconds elapsed) {
  const long long seconds = elapsed.count();
  const auto twoDigits = [](long long value) { return (value < 10 ? "0" : "") + std::to_string(value); };
  std::string clock = seconds >= 3600 ? std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60)
                                      : std::to_string(seconds / 60);
  clock.append(":").append(twoDigits(seconds % 60));
  return concat("\r",
                said(marked("standwave: batch %1$s of %2$s files, %3$s failed, %4$s"),
                     {std::to_string(done), std::to_string(total), std::to_string(failed), clock}),
                "\x1B[K");
}

// A batch's files and each one's own answers, as its manifest gives them.
struct Manifest {
  std::vector<std::string> files;
  std::vector<CommandLine> lines;                // each file's command line: the batch's, with the row's cells
  std::vector<std::string> labels;               // the name the figure shows, empty for the stem
  std::vector<std::string> columns;              // the user's own columns (and label), carried into the summaries
  std::vector<std::vector<std::string>> values;  // per file, its cells of `columns`
  std::vector<double> xs;                        // per file, its value of the --x column
  FileIdentity identity;                         // the file read, which no output may replace
};

// The columns that give a file's answers, each with the option it stands for.
constexpr std::pair<std::string_view, std::string_view> kAnswerColumns[] = {
    {"distance", "--distance"},
    {"length", "--length"},
    {"length-uncertainty", "--length-uncertainty"},
    {"step", "--step"},
    {"smooth", "--smooth"},
    {"detector", "--detector"},
    {"load", "--load-reflection"},
    {"load-uncertainty", "--load-uncertainty"},
    {"guide", "--guide"},
    {"frequency", "--frequency"}};

// A row of the manifest as a spreadsheet numbers it (the header is row 1, a
// blank line a row), with the line a text editor shows where that differs.
std::string rowName(std::size_t number, std::size_t line) {
  return line != number ? said(marked("row %1$s (line %2$s)"), {std::to_string(number), std::to_string(line)})
                        : said(marked("row %1$s"), {std::to_string(number)});
}

// The bytes of the manifest, read as a measurement file is (at most 64 MiB);
// `identity` receives the file read.
std::string manifestBytes(FileInterface& files, const std::string& name, FileIdentity& identity) {
  const std::unique_ptr<ReadableFile> file = files.openForReading(name, site::kMeasurementOpen, identity);
  std::string bytes;
  for (;;) {
    std::array<unsigned char, 65536> block{};
    const std::size_t got = file->read(block.data(), block.size(), site::kMeasurementRead);
    if (got == 0) break;
    bytes.append(reinterpret_cast<const char*>(block.data()), got);
    if (bytes.size() > (std::size_t{64} << 20)) raiseFault(ErrorCode::kRangeCheck, site::kMeasurementRead);
  }
  file->close(site::kMeasurementClose);
  return bytes;
}

// Reads the manifest named by `line` into `manifest`: one row per file under
// a header row, with the column `file`, any of kAnswerColumns and columns of
// the user's own. Each cell is read by the rule of its option, the command
// line's values standing for empty cells. Returns why it is refused (naming
// the row and column), or nothing.
std::string readManifest(FileInterface& files, const CommandLine& line, Manifest& manifest) {
  const std::string where = said(marked("the manifest %1$s"), {inQuotes(line.manifestName)});
  std::string bytes;
  try {
    bytes = manifestBytes(files, line.manifestName, manifest.identity);
  } catch (const Fault& fault) {
    return said(fault.code == ErrorCode::kRangeCheck ? marked("%1$s cannot be read (error %2$s: over 64 MiB)")
                                                     : marked("%1$s cannot be read (error %2$s)"),
                {where, std::to_string(static_cast<int>(fault.code))});
  }
  const CsvTable table = readCsvTable(bytes);
  if (!table.refusal.empty())
    // TRANSLATORS: %1$s names the manifest's row, %2$s what is wrong with it ("has a quote that is never closed").
    return said(marked("%1$s, %2$s"),
                {concat(where, ", ", rowName(table.refusedRow, table.refusedLine)), translate(table.refusal.c_str())});
  if (table.rows.empty()) return said(marked("%1$s has no header row"), {where});
  const std::vector<std::string>& header = table.rows.front();
  std::unordered_set<std::string_view> names;
  std::size_t fileColumn = header.size();
  std::vector<std::string_view> optionOf(header.size());  // the option a column stands for, if any
  for (std::size_t c = 0; c < header.size(); ++c) {
    const std::string& name = header[c];
    if (name.empty()) return said(marked("%1$s, column %2$s has no name"), {where, std::to_string(c + 1)});
    if (!names.insert(name).second) return said(marked("%1$s has two columns %2$s"), {where, inQuotes(name)});
    if (name == "file") {
      fileColumn = c;
      continue;
    }
    for (const auto& [column, option] : kAnswerColumns)
      if (name == column) optionOf[c] = option;
    if (optionOf[c].empty()) manifest.columns.push_back(name);
  }
  if (fileColumn == header.size()) return said(marked("%1$s has no column 'file'"), {where});
  const auto xAt = std::find(header.begin(), header.end(), line.xColumn);
  if (!line.xColumn.empty() && xAt == header.end())
    return said(marked("%1$s has no column %2$s for --x"), {where, inQuotes(line.xColumn)});
  CommandLine base = line;
  base.inputFiles.clear();
  base.manifestName.clear();
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    const std::vector<std::string>& cells = table.rows[r];
    const std::string row = concat(where, ", ", rowName(table.rowNumbers[r], table.lineNumbers[r]));
    if (cells.size() != header.size())
      return said(marked("%1$s has %2$s cells where the header has %3$s"),
                  {row, std::to_string(cells.size()), std::to_string(header.size())});
    const std::string& file = cells[fileColumn];
    if (file.empty()) return said(marked("%1$s, column 'file' is empty"), {row});
    if (const char* why = fileNameRefusal(file))
      return said(marked("%1$s, column 'file': %2$s"),
                  {row, said(why, {said(marked("the measurement file %1$s"), {inQuotes(file)})})});
    CommandLine own = base;
    std::vector<std::string> values;
    std::string label;
    bool frequencyCell = false;
    for (std::size_t c = 0; c < header.size(); ++c) {
      if (c == fileColumn) continue;
      if (optionOf[c].empty()) {
        values.push_back(cells[c]);
        if (header[c] == "label") label = cells[c];
        continue;
      }
      if (cells[c].empty()) continue;  // the command line's value, if any
      if (Message why = applyOptionValue(own, optionOf[c], cells[c]); *why.one != '\0')
        return refusalText(std::move(why), said(marked("%1$s, column %2$s"), {row, inQuotes(header[c])}),
                           userLanguage());
      frequencyCell = frequencyCell || optionOf[c] == "--frequency";
    }
    // The numbers as a typed answer reads them, so that a malformed one is refused here.
    const auto answered = [&](Answer answer) { return own.answers[static_cast<std::size_t>(answer)].has_value(); };
    if (!answered(Answer::kDistance) && !own.distanceAuto)
      return said(marked("%1$s gives no distance, nor does --distance"), {row});
    if (!answered(Answer::kLength)) return said(marked("%1$s gives no length, nor does --length"), {row});
    try {
      if (!own.distanceAuto) {
        const std::string distance = concat(answerOf(own, Answer::kDistance), "\n");
        TextSource source = sourceFromMemory(distance);
        static_cast<void>(readInteger(source, site::kExtremumDistance));
      }
      const std::string length = concat(answerOf(own, Answer::kLength), "\n");
      TextSource source = sourceFromMemory(length);
      static_cast<void>(readReal(source, site::kGuideLength));
    } catch (const Fault& fault) {
      const bool distance = fault.where == site::kExtremumDistance;
      const std::string value = answerOf(own, distance ? Answer::kDistance : Answer::kLength);
      return said(numberRefusal(value, distance), {row, inQuotes(value)});
    }
    if (frequencyCell && own.guide.size.widthMm == 0.0)
      return said(marked("%1$s, column 'frequency' needs a guide: a column 'guide' or --guide"), {row});
    {
      // The row's guide and frequency as the command line's would be checked.
      const bool metal = own.guide.conductivity > 0.0;
      const Message why =
          guideRefusal(own.guide, own.guide.frequencyGHz > 0.0, metal && !own.guide.wallName.empty(),
                       metal && own.guide.wallName.empty(),
                       frequencyCell ? std::string(translate("column 'frequency'")) : optionName("--frequency"));
      // A refusal that names the row's own column continues the row's name.
      if (*why.one != '\0')
        return said(frequencyCell && std::string_view(why.one).starts_with("%1$s") ? marked("%1$s, %2$s")
                                                                                   : marked("%1$s: %2$s"),
                    {row, renderMessage(why, userLanguage())});
    }
    if (!line.xColumn.empty()) {
      const std::string& cell = cells[static_cast<std::size_t>(xAt - header.begin())];
      const std::optional<Real> value = parseRealText(cell);
      if (!value)
        return said(marked("%1$s, column %2$s holds %3$s, no number for --x"),
                    {row, inQuotes(line.xColumn), inQuotes(cell)});
      manifest.xs.push_back(*value);
    }
    manifest.files.push_back(file);
    manifest.lines.push_back(std::move(own));
    manifest.labels.push_back(std::move(label));
    manifest.values.push_back(std::move(values));
  }
  if (manifest.files.empty()) return said(marked("%1$s names no measurement file"), {where});
  return {};
}

// Records the fault that ended a file's run in its row; returns the line
// that tells it on standard error.
std::string recordFailure(const Fault& fault, const FaultCircumstances& circumstances, const std::string& input,
                          SummaryRow& row) {
  row.errorNumber = static_cast<int>(fault.code);
  // The summary's files are the same in every language; standard error speaks the user's.
  const auto withoutFrame = [](std::string_view text) {
    if (text.starts_with("standwave: ")) text.remove_prefix(11);
    if (text.ends_with('\n')) text.remove_suffix(1);
    return std::string(text);
  };
  row.errorText = withoutFrame(explainFault(fault, circumstances, english()).view());
  const FaultMessages messages = faultMessages(fault, circumstances);
  const std::string explanation = withoutFrame(messages.explanation.view());
  std::string termination(messages.termination.view());
  termination.erase(termination.find_last_not_of("\r\n") + 1);
  std::string message = "standwave: ";
  message.append(shownName(input)).append(": ");
  message.append(termination).append(" ").append(explanation).append("\n");
  return message;
}

// Records the fault that ended a run while it was being finished: the row
// keeps what names the file, and nothing of its results.
void failFinish(BatchFileRun& run, const Fault& fault, const FaultCircumstances& circumstances) {
  SummaryRow failed;
  failed.file = std::move(run.row.file);
  failed.label = std::move(run.row.label);
  failed.columns = std::move(run.row.columns);
  failed.x = run.row.x;
  failed.guideGiven = run.row.guideGiven;
  run.row = std::move(failed);
  run.messages = recordFailure(fault, circumstances, run.input, run.row);
}

// Writes what standard error says of a file, over the progress line.
void tellOfFile(const std::string& messages, bool showProgress) {
  if (!messages.empty()) writeBestEffort(standardError(), (showProgress ? "\r\x1B[K" : "") + messages);
}

// The threads that finish the files' runs (their fits) while the batch's own
// thread runs the next files; none where the system has one processor or
// gives no thread. Each run handed over is finished once, in any order.
struct FitWorkers {
  std::mutex lock;
  std::condition_variable work;  // a run handed over, or the end
  std::condition_variable done;  // a run finished
  std::deque<BatchFileRun*> queue;
  bool ending = false;
  std::vector<std::thread> threads;
};

void workOn(FitWorkers& workers) {
  std::unique_lock<std::mutex> held(workers.lock);
  for (;;) {
    workers.work.wait(held, [&] { return workers.ending || !workers.queue.empty(); });
    if (workers.queue.empty()) return;
    BatchFileRun* run = workers.queue.front();
    workers.queue.pop_front();
    held.unlock();
    finishBatchFile(*run);
    held.lock();
    run->finished = true;
    workers.done.notify_all();
  }
}

// Three threads at most: with them the fits keep pace with the runs.
void startWorkers(FitWorkers& workers) {
  const unsigned processors = std::thread::hardware_concurrency();
  const std::size_t wanted = std::min<std::size_t>(processors > 1 ? processors - 1 : 0, 3);
  for (std::size_t t = 0; t < wanted; ++t) {
    try {
      workers.threads.emplace_back(workOn, std::ref(workers));
    } catch (const std::system_error&) {
      break;  // the threads there are do the work, or this one does
    }
  }
}

// Finishes `run` on a worker, or here when there is none or it has its fit.
void handOver(FitWorkers& workers, BatchFileRun& run) {
  if (workers.threads.empty() || !run.state || run.state->result.fit) {
    finishBatchFile(run);
    run.finished = true;
    return;
  }
  const std::lock_guard<std::mutex> held(workers.lock);
  workers.queue.push_back(&run);
  workers.work.notify_one();
}

// Whether `run` is finished, waiting for it when `wait` says so.
bool isFinished(FitWorkers& workers, const BatchFileRun& run, bool wait) {
  std::unique_lock<std::mutex> held(workers.lock);
  if (wait) workers.done.wait(held, [&] { return run.finished; });
  return run.finished;
}

void stopWorkers(FitWorkers& workers) {
  {
    const std::lock_guard<std::mutex> held(workers.lock);
    workers.ending = true;
  }
  workers.work.notify_all();
  for (std::thread& thread : workers.threads) thread.join();
  workers.threads.clear();
}

}  // namespace

std::string stemOf(std::string_view path) {
  const std::size_t slash = path.find_last_of(kFolderSeparators);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
  return std::string(name);
}

BatchFileRun startBatchFile(const CommandLine& line, const std::string& input, const std::string& stem,
                            const RunFiles& files, const BatchConsole& shared) {
  BatchFileRun run;
  SummaryRow& row = run.row;
  run.input = input;
  row.file = input;
  row.label = shownName(stem);
  RunOptions options;
  options.answers = {line.answers[static_cast<std::size_t>(Answer::kDistance)],
                     line.answers[static_cast<std::size_t>(Answer::kLength)], input,
                     outputOf(stem, *outputOfKind(FileKind::kReport)), outputOf(stem, *outputOfKind(FileKind::kPlot))};
  options.stepMm = line.stepMm;
  for (const OutputRow& output : runOutputs())
    if (!output.option.empty() && batchWrites(line.batchOutputs, output))
      nameOf(options.outputNames, output.kind) = outputOf(stem, output);
  takeModelOptions(line, options);
  row.guideGiven = line.guide.size.widthMm > 0.0;
  std::string unseen;  // every answer is given: the console stays silent
  Console console{sourceFromMemory(""), sinkToMemory(unseen)};
  try {
    run.state = std::make_unique<RunState>();
  } catch (const std::bad_alloc&) {
    run.messages = recordFailure(Fault(ErrorCode::kHeapOverflow, site::kMemory), {}, input, row);
    return run;
  }
  RunState& state = *run.state;
  // As in a single run, no output may land where the console's streams write.
  state.standardOutputFile = shared.standardOutputFile;
  state.standardErrorFile = shared.standardErrorFile;
  // A fault (or running out of memory) ends that file's run only: the batch
  // records it and goes on with the next file. The fit the summaries show is
  // left for finishBatchFile.
  if (const std::optional<Fault> fault = runToEnd(console, files, state, options)) {
    run.messages = recordFailure(*fault, circumstancesOf(state), input, row);
    run.state.reset();
  }
  return run;
}

void finishBatchFile(BatchFileRun& run) {
  if (!run.state) return;
  RunState& state = *run.state;
  const RunResult& result = state.result;
  try {
    ensureFit(state.result);  // the summaries show the fit
    SummaryRow& row = run.row;
    row.completed = true;
    row.header = trimmedHeader(result.measurement);
    row.headerNumber = result.measurement.headerNumber;
    row.periods = result.table.periodCount;
    row.meanK = result.summary.meanK;
    row.meanA = result.summary.meanA;
    row.deviationPercent = result.summary.devA * 100.0;
    const MeanUncertainty& uncertainty = result.uncertainty.a;
    if (uncertainty.hasInterval) {
      row.standardError = uncertainty.standardError;
      row.intervalLow = result.summary.meanA - uncertainty.halfWidth;
      row.intervalHigh = result.summary.meanA + uncertainty.halfWidth;
    }
    if (result.fit->converged) {
      const PatternFit& fit = *result.fit;
      row.fitAttenuation = fit.attenuation.value;
      row.fitStandardUncertainty = fit.attenuation.standardUncertainty;
      row.fitIntervalLow = fit.attenuation.low;
      row.fitIntervalHigh = fit.attenuation.high;
      row.fitReflection = fit.reflection.value;
      row.fitVswr = fit.vswr.value;
    } else {
      row.fitReason = result.fit->reason;
    }
    if (result.theory) {
      const TheoryComparison& theory = *result.theory;
      if (theory.hasFrequency) row.theoryWavelengthMm = theory.guideWavelengthMm;
      if (theory.hasWall) row.wallAttenuation = theory.wallAttenuationDbPerCm;
      if (theory.hasAttenuation) row.attenuationOverWallLoss = theory.attenuationOverWallLoss;
    }
    // As a single run says them, each named with its file.
    for (const Finding& finding : result.findings) row.warnings.push_back(finding.code);
    run.messages = warningLines(result.findings, run.input);
  } catch (const Fault& fault) {
    failFinish(run, fault, circumstancesOf(state));
  } catch (const std::bad_alloc&) {
    // The row as far as it came is dropped for the fault's.
    failFinish(run, Fault(ErrorCode::kHeapOverflow, site::kMemory), {});
  }
  run.state.reset();  // what the run held is not kept for the files after it
}

SummaryRow runBatchFile(const CommandLine& line, const std::string& input, const std::string& stem,
                        const RunFiles& files, const BatchConsole& shared) {
  BatchFileRun run = startBatchFile(line, input, stem, files, shared);
  finishBatchFile(run);
  tellOfFile(run.messages, shared.showProgress);
  return std::move(run.row);
}

BatchPlan planBatch(const std::vector<std::string>& inputs, const std::vector<FileKind>& asked) {
  BatchPlan plan;
  plan.stems.reserve(inputs.size());
  // Stems and names as a folder that ignores case compares them: on such a
  // folder "A" and "a" would write one file, so they are refused everywhere.
  std::unordered_map<std::string, std::size_t> stemAt;
  stemAt.reserve(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::string stem = stemOf(inputs[i]);
    if (stem.empty() && plan.refusal.empty())
      plan.refusal = said(marked("%1$s names no file to name the outputs after"), {inQuotes(inputs[i])});
    const auto [earlier, added] = stemAt.try_emplace(caseFolded(stem), i);
    if (!added && plan.refusal.empty()) {
      const std::size_t j = earlier->second;
      plan.refusal =
          plan.stems[j] == stem
              ? said(marked("%1$s and %2$s would write the same files (%3$s.*)"),
                     {inQuotes(inputs[j]), inQuotes(inputs[i]), shownName(stem)})
              : said(marked("%1$s and %2$s would write the same files in a folder that ignores case (%3$s.*, %4$s.*)"),
                     {inQuotes(inputs[j]), inQuotes(inputs[i]), shownName(plan.stems[j]), shownName(stem)});
    }
    for (const OutputRow& output : runOutputs())
      if (batchWrites(asked, output)) plan.outputNames.push_back(outputOf(stem, output));
    plan.stems.push_back(std::move(stem));
  }
  for (const std::string_view name : kSummaryNames) plan.outputNames.emplace_back(name);
  // A stem "summary" with a chart would draw over the summary's chart.
  std::unordered_set<std::string> names;
  names.reserve(plan.outputNames.size());
  for (const std::string& name : plan.outputNames)
    if (!names.insert(caseFolded(name)).second && plan.refusal.empty())
      plan.refusal = said(marked("two outputs of the batch would be %1$s"), {inQuotes(name)});
  return plan;
}

int runBatch(const CommandLine& line, FileInterface& files) {
  const std::string& folder = line.outDir;
  if (!isFolder(folder)) {
    refuseBatch(said(marked("the output folder %1$s does not exist or is no folder"), {inQuotes(folder)}));
    return kUsageExitCode;
  }
  Manifest manifest;
  if (!line.manifestName.empty()) {
    if (const std::string refusal = readManifest(files, line, manifest); !refusal.empty()) {
      refuseBatch(refusal);
      return kUsageExitCode;
    }
  }
  const std::vector<std::string>& inputFiles = line.manifestName.empty() ? line.inputFiles : manifest.files;
  const BatchPlan plan = planBatch(inputFiles, line.batchOutputs);
  if (!plan.refusal.empty()) {
    refuseBatch(plan.refusal);
    return kUsageExitCode;
  }
  BatchGuard guard;
  if (const std::string refusal = guardRefusal(line, manifest.identity, inputFiles, plan, guard); !refusal.empty()) {
    refuseBatch(refusal);
    return kUsageExitCode;
  }
  // The two numbers are read once by the rules of typed answers, so a
  // malformed one ends the batch before anything is written.
  for (const auto& [answer, where] :
       {std::pair{Answer::kDistance, site::kExtremumDistance}, std::pair{Answer::kLength, site::kGuideLength}}) {
    if (answer == Answer::kDistance && line.distanceAuto) continue;  // each file's own suggestion
    const std::string bytes = concat(answerOf(line, answer), "\n");
    TextSource source = sourceFromMemory(bytes);
    if (answer == Answer::kDistance)
      static_cast<void>(readInteger(source, where));
    else
      static_cast<void>(readReal(source, where));
  }

  const BatchConsole console{identityOfHandle(standardOutput()), identityOfHandle(standardError()),
                             isTerminal(standardError())};
  const bool showProgress = console.showProgress;
  std::vector<PendingOutput> pending;
  pending.reserve(plan.outputNames.size());
  const RunFiles runFiles = batchFiles(files, folder, guard, pending);
  std::vector<SummaryRow> rows;
  rows.reserve(inputFiles.size());
  bool anyFailed = false;
  std::size_t failures = 0;
  const auto started = std::chrono::steady_clock::now();
  // Each file's fit is computed by a worker while the next files run; the
  // rows and what standard error says of each file are taken back in the
  // files' order, a few files behind at most.
  FitWorkers workers;
  startWorkers(workers);
  std::deque<std::unique_ptr<BatchFileRun>> inFlight;
  const std::size_t window = 4 * workers.threads.size();
  const auto takeBack = [&](bool wait) {
    while (!inFlight.empty() && isFinished(workers, *inFlight.front(), wait || inFlight.size() > window)) {
      BatchFileRun& run = *inFlight.front();
      tellOfFile(run.messages, showProgress);
      anyFailed = anyFailed || !run.row.completed;
      if (!run.row.completed) ++failures;
      rows.push_back(std::move(run.row));
      inFlight.pop_front();
      if (showProgress)
        writeBestEffort(
            standardError(),
            progressLine(rows.size(), inputFiles.size(), failures,
                         std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)));
    }
  };
  try {
    for (std::size_t i = 0; i < inputFiles.size(); ++i) {
      const bool listed = !line.manifestName.empty();
      auto run = std::make_unique<BatchFileRun>(
          startBatchFile(listed ? manifest.lines[i] : line, inputFiles[i], plan.stems[i], runFiles, console));
      if (listed) {
        SummaryRow& row = run->row;
        if (!manifest.labels[i].empty()) row.label = shownName(manifest.labels[i]);
        row.columns = std::move(manifest.values[i]);
        if (!manifest.xs.empty()) row.x = manifest.xs[i];
      }
      handOver(workers, *run);
      inFlight.push_back(std::move(run));
      takeBack(false);
    }
    takeBack(true);
  } catch (...) {
    stopWorkers(workers);  // no worker outlives the runs it was handed
    throw;
  }
  stopWorkers(workers);
  // The line is cleared once the files are done: what stays is what was said of them.
  if (showProgress) writeBestEffort(standardError(), "\r\x1B[K");

  // Every complete output is synced, then put in its place, then the folder
  // synced: at any moment each output's name holds its old file or its new
  // one, whole. An output a failed run left half written is dropped, and its
  // name keeps what it held.
  std::vector<std::string> complete;
  complete.reserve(pending.size());
  for (const PendingOutput& output : pending) {
    if (output.complete)
      complete.push_back(output.written);
    else
      files.remove(output.written);
  }
  files.syncNew(folder, complete, site::kBatchSync);
  for (const PendingOutput& output : putInPlace(files, pending)) {
    writeBestEffort(standardError(),
                    said(marked("standwave: warning: %1$s was not put in place: its new file %2$s was moved or "
                                "removed during the batch"),
                         {inQuotes(output.name), inQuotes(output.written)}) +
                        "\n");
  }
  if (!pending.empty()) files.syncFolder(folder, site::kBatchSync);
  // The summaries, like every output, may replace neither a file of the
  // batch nor what the console's streams lead to.
  std::vector<GuardedFile> guarded;
  guarded.reserve(guard.files.size() + 2);
  for (const auto& [inode, file] : guard.files) guarded.push_back({file.first, file.second});
  guarded.push_back({console.standardOutputFile, FileKind::kStandardOutput});
  guarded.push_back({console.standardErrorFile, FileKind::kStandardError});
  using Writer = std::function<void(TextSink&)>;
  const std::pair<std::string_view, Writer> summaries[] = {
      {kSummaryNames[0], [&](TextSink& sink) { writeSummaryCsv(sink, rows, line.csvDialect, manifest.columns); }},
      {kSummaryNames[1], [&](TextSink& sink) { writeSummaryJson(sink, rows, manifest.columns); }},
      {kSummaryNames[2], [&](TextSink& sink) { writeSummarySvg(sink, rows, line.xColumn); }}};
  for (const auto& [name, write] : summaries) {
    // A summary reached by a link from another summary's name is guarded too.
    guarded.push_back(
        {writeSummary(files, inFolder(folder, std::string(name)), guarded, write), FileKind::kBatchOutput});
  }
  files.syncFolder(folder, site::kSummarySites.close);
  return anyFailed ? kBatchFailedExitCode : 0;
}

}  // namespace standwave
