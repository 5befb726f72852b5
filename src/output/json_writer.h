// The JSON document of a run: the answers, the readings, the periods and the
// summaries, for programs that read the results instead of a person.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/run_result.h"
#include "output/number_format.h"
#include "output/text_sink.h"

namespace standwave {

// The members of each period, in order: the number, the sample numbers of its
// maximum and minimum, imax, imin, k, a, kAlt, aAlt, and with a step the
// positions in mm. The CSV file's columns are the same.
std::vector<std::string_view> periodColumns(const RunResult& input);

// The periods as the JSON holds them, one object per period.
nlohmann::ordered_json periodsJson(const RunResult& input);

// The whole document: the answers, the readings, the periods and series of
// the result, and each optional part it holds (the smoothing, the step, the
// fit, the theory, the impedance, the suggestion once asked); its findings
// as "warnings".
nlohmann::ordered_json exportJson(const RunResult& input);

// A value as JSON text: reals by realText, text by toValidUtf8, objects and
// arrays indented by two blanks per level.
std::string jsonText(const nlohmann::ordered_json& value);

// Writes the document and a final LF. A failed write raises its error number.
void writeJson(TextSink& sink, const RunResult& input);

}  // namespace standwave
