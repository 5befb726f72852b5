// The WebAssembly module's interface for the page's script: one in-memory run
// per call, its result kept in a record the script reads and then frees.
#include <cstddef>
#include <string>

#include "control/memory_run.h"

namespace {

std::string bytesOf(const char* data, int size) {
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

const standwave::WrittenFile* fileAt(const standwave::MemoryResult* result, int index) {
  if (result == nullptr || index < 0 || static_cast<std::size_t>(index) >= result->files.size()) return nullptr;
  return &result->files[static_cast<std::size_t>(index)];
}

}  // namespace

extern "C" {

// The run of `answers` on the measurement file `name` with its bytes; the chart
// is written under `chart`. Returns the result, or null when even that record
// could not be allocated.
standwave::MemoryResult* sw_run(const char* answers, int answersSize, const char* name, int nameSize, const char* data,
                                int dataSize, const char* chart, int chartSize) {
  try {
    return new standwave::MemoryResult(standwave::runInMemory(
        {bytesOf(answers, answersSize), bytesOf(name, nameSize), bytesOf(data, dataSize), bytesOf(chart, chartSize)}));
  } catch (...) {
    return nullptr;
  }
}

void sw_free(standwave::MemoryResult* result) { delete result; }
int sw_exit_code(const standwave::MemoryResult* result) { return result->exitCode; }
int sw_period_count(const standwave::MemoryResult* result) { return result->periodCount; }
const char* sw_console(const standwave::MemoryResult* result) { return result->console.data(); }
int sw_console_size(const standwave::MemoryResult* result) { return static_cast<int>(result->console.size()); }
const char* sw_explanation(const standwave::MemoryResult* result) { return result->explanation.data(); }
int sw_explanation_size(const standwave::MemoryResult* result) { return static_cast<int>(result->explanation.size()); }
const char* sw_standard_error(const standwave::MemoryResult* result) { return result->standardError.data(); }
int sw_standard_error_size(const standwave::MemoryResult* result) {
  return static_cast<int>(result->standardError.size());
}
int sw_file_count(const standwave::MemoryResult* result) { return static_cast<int>(result->files.size()); }
const char* sw_file_name(const standwave::MemoryResult* result, int index) {
  const standwave::WrittenFile* file = fileAt(result, index);
  return file != nullptr ? file->name.data() : nullptr;
}
int sw_file_name_size(const standwave::MemoryResult* result, int index) {
  const standwave::WrittenFile* file = fileAt(result, index);
  return file != nullptr ? static_cast<int>(file->name.size()) : 0;
}
const char* sw_file_data(const standwave::MemoryResult* result, int index) {
  const standwave::WrittenFile* file = fileAt(result, index);
  return file != nullptr ? file->bytes.data() : nullptr;
}
int sw_file_size(const standwave::MemoryResult* result, int index) {
  const standwave::WrittenFile* file = fileAt(result, index);
  return file != nullptr ? static_cast<int>(file->bytes.size()) : 0;
}

}  // extern "C"
