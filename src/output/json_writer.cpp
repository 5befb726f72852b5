// The JSON document of a run.
#include "output/json_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "analysis/period_extraction.h"
#include "common/sites.h"
#include "common/utf8_text.h"

namespace standwave {

namespace {

using Json = nlohmann::ordered_json;

// The header line as read, without the blanks that pad it to its width.
std::string headerText(const Measurement& measurement) {
  const std::string_view line(measurement.headerLine.data(), measurement.headerLine.size());
  // A line of nothing but blanks has no last nonblank character, and gives the empty string.
  const std::size_t end = line.find_last_not_of(' ');
  return std::string(line.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

Json uncertaintyJson(const MeanUncertainty& u) {
  return Json{{"standardDeviation", u.standardDeviation},
              {"standardError", u.standardError},
              {"halfWidth95", u.halfWidth},
              {"n", u.count}};
}

// The deviation comes in as a fraction and is written both ways: 0.25 gives deviationPercent 25.0.
// The n here is the caller's period count; the uncertainty carries a count of its own.
Json seriesJson(Real meanK, Real meanA, Real aOfMeanK, Real deviation, int n, const MeanUncertainty& uncertainty) {
  Json series{{"meanK", meanK},
              {"meanA", meanA},
              {"aOfMeanK", aOfMeanK},
              {"deviation", deviation},
              {"deviationPercent", deviation * 100.0},
              {"n", n}};
  // Without an interval the member is left out altogether, not written as null, so a reader must
  // test for its presence.
  if (uncertainty.hasInterval) series["uncertainty"] = uncertaintyJson(uncertainty);
  return series;
}

// A candidate the contrast test dropped; both its extremes are readings. Its
// contrast is null when a detector law found an extreme of 0 or less.
Json rejectedJson(const SampleSeries& series, const RejectedPeriod& rejected, const ContrastRule& rule) {
  // The sample numbers index the series passed in, so the caller has to hand over the one the
  // candidates were found in; exportJson passes the walked series.
  const Real imax = sampleAt(series, rejected.maxAt);
  const Real imin = sampleAt(series, rejected.minAt);
  Json contrast = nullptr;
  // The flag is tested before any root or quotient is formed, so a candidate with such an extreme
  // never reaches that arithmetic and its contrast stays null.
  if (!rejected.nonpositive) {
    // Under a rule that takes roots the contrast is that of the fields, while imax and imin are
    // still written as they stand in the series. Without roots, 3 and 1 give (3 - 1) / (3 + 1) =
    // 0.5.
    const Real top = takesRoots(rule) ? fieldOfReading(imax, rule) : imax;
    const Real bottom = takesRoots(rule) ? fieldOfReading(imin, rule) : imin;
    // The extraction formed this same quotient without a fault before it dropped the candidate.
    contrast = realDivide(realSubtract(top, bottom, site::kContrastDifference),
                          realAdd(top, bottom, site::kContrastSum), site::kContrastQuotient);
  }
  return Json{
      {"maxAt", rejected.maxAt}, {"minAt", rejected.minAt}, {"imax", imax}, {"imin", imin}, {"contrast", contrast}};
}

Json wavelengthJson(const WavelengthEstimate& estimate) {
  return Json{{"mm", estimate.wavelength}, {"standardDeviationMm", estimate.standardDeviation}};
}

// A wavelength needs at least one spacing between extremes of its kind; with none its member is
// missing, and the step may stand alone.
Json stepJson(Real stepMm, const GuideWavelength& wavelength) {
  Json json{{"stepMm", stepMm}};
  if (wavelength.fromMinima.spacings > 0) json["wavelengthFromMinima"] = wavelengthJson(wavelength.fromMinima);
  if (wavelength.fromMaxima.spacings > 0) json["wavelengthFromMaxima"] = wavelengthJson(wavelength.fromMaxima);
  return json;
}

// A figure the settings may not give: null when not.
Json figure(bool known, Real value) { return known ? Json(value) : Json(nullptr); }

// Every member named here is present in each comparison, and null marks what is not known. A
// reader can therefore rely on the keys, unlike in stepJson, where a missing result drops its key.
Json theoryJson(const TheoryComparison& c) {
  const GuideSettings& settings = c.settings;
  // An empty name becomes null. Both branches are wrapped in Json because the conditional operator
  // needs one common type.
  Json json{{"guide", Json{{"name", settings.guideName.empty() ? Json(nullptr) : Json(settings.guideName)},
                           {"widthMm", settings.size.widthMm},
                           {"heightMm", settings.size.heightMm}}},
            {"frequencyGHz", figure(c.hasFrequency, settings.frequencyGHz)},
            {"wall", c.hasWall ? Json{{"metal", settings.wallName.empty() ? Json(nullptr) : Json(settings.wallName)},
                                      {"conductivitySPerM", settings.conductivity}}
                               : Json(nullptr)},
            {"cutoffGHz", c.cutoffGHz},
            {"guideWavelengthMm", figure(c.hasFrequency, c.guideWavelengthMm)},
            {"waveImpedanceOhm", figure(c.hasFrequency, c.waveImpedanceOhm)},
            {"surfaceResistanceOhm", figure(c.hasWall, c.surfaceResistanceOhm)},
            {"wallAttenuationDbPerCm", figure(c.hasWall, c.wallAttenuationDbPerCm)}};
  const MeasuredWavelength& m = c.measured;
  json["measuredGuideWavelengthMm"] =
      m.known ? Json{{"value", m.valueMm}, {"standardUncertainty", m.standardUncertaintyMm}, {"source", m.source}}
              : Json(nullptr);
  // The interval is symmetric about the implied frequency: 10.0 GHz with a half width of 0.2 gives
  // 9.8 to 10.2.
  json["frequencyFromWavelengthGHz"] =
      m.known ? Json{{"value", c.impliedFrequencyGHz},
                     {"standardUncertainty", c.impliedFrequencyUncertaintyGHz},
                     {"interval95", Json::array({c.impliedFrequencyGHz - c.impliedFrequencyHalfWidth95GHz,
                                                 c.impliedFrequencyGHz + c.impliedFrequencyHalfWidth95GHz})}}
              : Json(nullptr);
  // A difference needs both sides, the measured wavelength and a frequency to compute the other
  // from. With both at hand, its standardUncertainties can still be null, when the measured value
  // has no uncertainty above 0.
  json["wavelengthDifference"] =
      m.known && c.hasFrequency
          ? Json{{"mm", c.differenceMm},
                 {"percent", c.differencePercent},
                 {"standardUncertainties", figure(m.standardUncertaintyMm > 0.0, c.differenceUncertainties)}}
          : Json(nullptr);
  json["attenuationOverWallLoss"] = figure(c.hasAttenuation, c.attenuationOverWallLoss);
  return json;
}

// The braces around low and high make a JSON array, since neither is a string that could serve as
// a key.
Json quantityJson(const FitQuantity& q) {
  return Json{{"value", q.value}, {"standardUncertainty", q.standardUncertainty}, {"interval95", {q.low, q.high}}};
}

// The fit's member: its results, or why there are none.
Json fitJson(const PatternFit& fit, Real stepMm) {
  // A fit that did not converge gives these two members alone, and its other fields are not looked
  // at.
  if (!fit.converged) return Json{{"converged", false}, {"reason", fit.reason}};
  // Quantities in samples are written in any case; those in mm or per cm appear only with a step
  // above 0.
  const bool step = stepMm > 0.0;
  Json wavelength{{"samples", quantityJson(fit.guideWavelengthSamples)}};
  if (step) wavelength["mm"] = quantityJson(fit.guideWavelengthMm);
  Json slotLoss{{"nepersPerSample", quantityJson(fit.slotPerSample)}};
  if (step) slotLoss["dbPerCm"] = quantityJson(fit.slotDbPerCm);
  Json minima = Json::array();
  for (const FitQuantity& minimum : fit.minima) {
    // The position, its uncertainty and both interval ends scale by the same step. At 0.5 mm an
    // uncertainty of 0.1 samples becomes 0.05 mm.
    Json position{{"samples", quantityJson(minimum)}};
    if (step)
      position["mm"] = quantityJson(
          {minimum.value * stepMm, minimum.standardUncertainty * stepMm, minimum.low * stepMm, minimum.high * stepMm});
    minima.push_back(std::move(position));
  }
  Json budget = Json::array();
  for (const BudgetRow& row : fit.budget) {
    Json item{{"source", row.source},
              {"standardUncertainty", row.standardUncertainty},
              {"sensitivity", row.sensitivity},
              {"contribution", row.contribution}};
    // Degrees of freedom of 0 or less are written as null, here and for the effective ones below,
    // so a number in the file is always positive.
    item["degreesOfFreedom"] = row.degreesOfFreedom > 0.0 ? Json(row.degreesOfFreedom) : Json(nullptr);
    budget.push_back(std::move(item));
  }
  // Built apart from the other quantities because it carries two members more than quantityJson
  // gives.
  Json attenuation = quantityJson(fit.attenuation);
  attenuation["coverageFactor"] = fit.coverageFactor;
  attenuation["effectiveDegreesOfFreedom"] =
      fit.effectiveDegreesOfFreedom > 0.0 ? Json(fit.effectiveDegreesOfFreedom) : Json(nullptr);
  // The locals are moved from here and are spent afterwards, so whatever is to be added to them
  // goes above this line.
  return Json{{"converged", true},
              {"attenuation", std::move(attenuation)},
              {"reflection", quantityJson(fit.reflection)},
              {"vswr", quantityJson(fit.vswr)},
              {"returnLossDb", quantityJson(fit.returnLossDb)},
              {"guideWavelength", std::move(wavelength)},
              {"minima", std::move(minima)},
              {"slotAttenuation", std::move(slotLoss)},
              {"scale", quantityJson(fit.scale)},
              {"phase", quantityJson(fit.phase)},
              {"budget", std::move(budget)},
              {"residualRms", fit.residualRms},
              {"noiseToRipple", fit.noiseToRipple},
              {"readings", fit.readings},
              {"degreesOfFreedom", fit.degreesOfFreedom},
              {"iterations", fit.iterations}};
}

// The members and their order match those of quantityJson, so a reader can take both kinds of
// quantity with the same code.
Json uncertainJson(const FitQuantity& value) {
  return Json{{"value", value.value},
              {"standardUncertainty", value.standardUncertainty},
              {"interval95", Json::array({value.low, value.high})}};
}

// The load's impedance and what it was read from, into the member "fit".
void impedanceJson(Json& fit, const PatternMinimum& pattern, const LoadImpedance& z,
                   const ImpedanceSettings& settings) {
  // The standard uncertainty is the root of a variance on the diagonal. A variance that rounding
  // left slightly below 0 counts as 0, where the root would otherwise be NaN. The indices follow
  // the order of the covariance: 0 the reflection, 1 the wavelength, 2 the minimum.
  const auto u = [&](std::size_t i) { return std::sqrt(std::max(pattern.covariance[i][i], 0.0)); };
  // The members are added to what `fit` already holds. If it is still null, this first assignment
  // turns it into an object.
  fit["impedancePattern"] =
      Json{{"reflection", Json{{"value", pattern.reflection}, {"standardUncertainty", u(0)}}},
           {"guideWavelengthMm", Json{{"value", pattern.wavelengthMm}, {"standardUncertainty", u(1)}}},
           {"minimumMm", Json{{"value", pattern.minimumMm}, {"standardUncertainty", u(2)}}},
           {"degreesOfFreedom", pattern.degreesOfFreedom},
           {"source", pattern.source}};
  fit["shortMinimumMm"] = settings.shortMinimumMm;
  fit["axisToward"] = settings.axis == AxisToward::kLoad ? "load" : "generator";
  fit["loadMinimumDistanceMm"] = uncertainJson(z.distanceMm);
  fit["loadReflection"] = uncertainJson(z.reflection);
  fit["loadReflectionPhaseDeg"] = uncertainJson(z.phaseDeg);
  Json impedance{{"real", uncertainJson(z.real)}, {"imag", uncertainJson(z.imag)}};
  // The real and imag parts above are written either way; the values in ohms are null unless the
  // impedance was worked out against a reference in ohms.
  impedance["ohms"] = z.inOhms ? Json{{"referenceOhm", z.referenceOhm},
                                      {"real", uncertainJson(z.realOhm)},
                                      {"imag", uncertainJson(z.imagOhm)}}
                               : Json(nullptr);
  fit["loadImpedance"] = std::move(impedance);
}

void appendIndent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

// Writes the value from where the text now ends, without indenting its first line, so a nested
// object opens on the line of its key. `depth` is the level of the closing bracket; items stand
// one level deeper. The recursion exists so that reals and strings at any level go through the
// cases below and not through the library's own dump.
void appendValue(std::string& out, const Json& value, int depth) {
  switch (value.type()) {
    case Json::value_t::object:
    case Json::value_t::array: {
      const bool object = value.is_object();
      // An empty container stays on one line; the code below would put a line break between its
      // brackets.
      if (value.empty()) {
        out.append(object ? "{}" : "[]");
        return;
      }
      out.push_back(object ? '{' : '[');
      bool first = true;
      for (auto item = value.begin(); item != value.end(); ++item) {
        // The comma is written ahead of each item but the first, so none trails after the last,
        // which JSON forbids.
        out.append(first ? "\n" : ",\n");
        first = false;
        appendIndent(out, depth + 1);
        // Only an object's iterator has a key; asking an array's for one throws. The key goes
        // through the string case, and so gets the same UTF-8 repair and escapes as any text.
        if (object) {
          appendValue(out, Json(item.key()), depth + 1);
          out.append(": ");
        }
        appendValue(out, item.value(), depth + 1);
      }
      out.push_back('\n');
      appendIndent(out, depth);
      out.push_back(object ? '}' : ']');
      return;
    }
    // The CSV writer takes its reals from realText too, so both files show the same digits for a
    // value.
    case Json::value_t::number_float:
      out.append(realText(value.get<Real>()));
      return;
    // The library's dump throws on invalid UTF-8, so the text is repaired first; dump then adds
    // the quotes and escapes.
    case Json::value_t::string:
      // The one rule for text of the user's that is not valid UTF-8.
      out.append(Json(toValidUtf8(value.get_ref<const std::string&>())).dump());
      return;
    // Integers, booleans and null have one plain form, which the library writes as it is.
    default:
      out.append(value.dump());
      return;
  }
}

}  // namespace

// The text ends at the closing bracket, with no line end; writeJson adds that.
std::string jsonText(const Json& value) {
  std::string out;
  appendValue(out, value, 0);
  return out;
}

// Serves both as the CSV header and as the keys of each period, which keeps the two in step. The
// views point at string literals, so they outlive the call.
std::vector<std::string_view> periodColumns(const RunResult& input) {
  std::vector<std::string_view> columns{"number", "maxAt", "minAt", "imax", "imin", "k", "a", "kAlt", "aAlt"};
  // The mm columns go last, so the first nine keep their places whether or not a step is given.
  if (input.settings.stepMm > 0.0) columns.insert(columns.end(), {"maxMm", "minMm"});
  return columns;
}

Json periodsJson(const RunResult& input) {
  const std::vector<std::string_view> columns = periodColumns(input);
  Json periods = Json::array();
  for (int i = 1; i <= input.table.periodCount; ++i) {
    const PeriodRecord& period = slot(input.table, i);
    // Values pair with the columns by index alone, so a new column must be put at the same place
    // here and in periodColumns. Sample numbers stay integers and print without a point. The last
    // two stay null without a step, and the loop over the nine columns never reaches them.
    Json values[] = {i,        period.maxAt, period.minAt, period.imax, period.imin, period.k,
                     period.a, period.kAlt,  period.aAlt,  nullptr,     nullptr};
    if (input.settings.stepMm > 0.0) {
      // Sample 1 stands at 0 mm, as on the chart's mm axis.
      values[9] = static_cast<Real>(period.maxAt - 1) * input.settings.stepMm;
      values[10] = static_cast<Real>(period.minAt - 1) * input.settings.stepMm;
    }
    Json row = Json::object();
    // The ordered JSON type keeps the order of insertion, and the CSV writer walks a row in that
    // order. A type that sorts its keys would put the cells under the wrong headers.
    for (std::size_t c = 0; c < columns.size(); ++c) row[std::string(columns[c])] = std::move(values[c]);
    periods.push_back(std::move(row));
  }
  return periods;
}

// Members appear in the file in the order they are first assigned, so moving an assignment changes
// the output. Parts the run does not have, such as the unit, the step or the theory, are left out.
Json exportJson(const RunResult& input) {
  const Measurement& measurement = input.measurement;
  const SeriesSummary& summary = input.summary;
  const int n = input.table.periodCount;
  Json readings = Json::array();
  // These are the readings as measured, counted from 1; smoothed ones go under "smoothing".
  for (int i = 1; i <= measurement.series.n; ++i) readings.push_back(sampleAt(measurement.series, i));
  // The candidates' readings are those the walk went over.
  const SampleSeries& walked = walkedSeries(input);
  Json rejected = Json::array();
  // Rejected candidates are counted from 0, unlike the periods, which start at 1. Their imax and
  // imin come from the walked series, so under smoothing they can differ from the document's
  // readings.
  for (int i = 0; i < input.table.rejectedCount; ++i)
    rejected.push_back(rejectedJson(walked, input.table.rejected[static_cast<std::size_t>(i)], input.settings.rule));

  Json document{{"program", "standwave"}, {"version", STANDWAVE_VERSION}};
  // Where a value may have been adjusted or filled in, the document gives both sides: the distance
  // asked for and the one used, and the load reflection with a flag for whether the settings held
  // one above 0.
  document["answers"] = Json{{"extremumDistance", input.extremumDistance},
                             {"extremumDistanceUsed", input.distanceUsed},
                             {"guideLengthCm", input.guideLengthCm},
                             {"measurementFile", input.measurementName},
                             {"reportFile", input.reportName},
                             {"plotFile", input.plotName},
                             {"detectorLaw", input.settings.rule.law},
                             {"loadReflection", referenceReflection(input.settings.rule)},
                             {"loadReflectionGiven", input.settings.rule.loadReflection > 0.0},
                             {"loadUncertainty", input.settings.loadUncertainty},
                             {"lengthUncertaintyCm", input.settings.lengthUncertaintyCm}};
  if (input.suggested) document["answers"]["suggested"] = true;
  document["header"] = Json{{"line", headerText(measurement)}, {"number", measurement.headerNumber}};
  document["readings"] = std::move(readings);
  if (!input.settings.unit.empty()) document["unit"] = input.settings.unit;
  // The window asked for and the window used are separate members. The smoothed readings join them
  // only when the window used is above 1.
  if (input.smoothWindow > 0) {
    Json smoothing{
        {"window", input.smoothWindow}, {"windowUsed", input.smoothWindowUsed}, {"suggested", input.windowSuggested}};
    if (input.smoothWindowUsed > 1) {
      Json smoothedReadings = Json::array();
      for (int i = 1; i <= walked.n; ++i) smoothedReadings.push_back(sampleAt(walked, i));
      smoothing["readings"] = std::move(smoothedReadings);
    }
    document["smoothing"] = std::move(smoothing);
  }
  if (input.settings.stepMm > 0.0) document["step"] = stepJson(input.settings.stepMm, input.wavelength);
  document["periods"] = periodsJson(input);
  document["rejected"] = std::move(rejected);
  // Built ahead of the "series" member because it takes one flag more than the direct series.
  Json alternative =
      seriesJson(summary.meanKAlt, summary.meanAAlt, summary.aOfMeanKAlt, summary.devAAlt, n, input.uncertainty.aAlt);
  alternative["altAbandoned"] = summary.altAbandoned;
  document["series"] =
      Json{{"direct", seriesJson(summary.meanK, summary.meanA, summary.aOfMeanK, summary.devA, n, input.uncertainty.a)},
           {"alternative", std::move(alternative)}};
  if (input.fit) document["fit"] = fitJson(*input.fit, input.settings.stepMm);
  if (input.theory) document["theory"] = theoryJson(*input.theory);
  // This must come after the fit is written: that assignment replaces the whole member and would
  // wipe out what is added here. With no fit, document["fit"] is created as null and impedanceJson
  // makes it an object.
  if (input.impedance) impedanceJson(document["fit"], input.pattern, *input.impedance, input.settings.impedance);
  // A suggestion can be present and yet have found nothing; then it is left out as if there were
  // none.
  if (input.suggestion && input.suggestion->found) {
    const DistanceSuggestion& suggestion = *input.suggestion;
    document["suggestion"] = Json{{"distance", suggestion.distance}, {"dominantPeriod", suggestion.dominantPeriod}};
    if (suggestion.window > 1) document["suggestion"]["smoothingWindow"] = suggestion.window;
  }
  // The list is written even with no findings, as an empty array, so a reader need not test for
  // it.
  Json warnings = Json::array();
  std::transform(input.findings.begin(), input.findings.end(), std::back_inserter(warnings),
                 [](const Finding& warning) {
                   return Json{{"code", warning.code}, {"text", warning.text}};
                 });
  document["warnings"] = std::move(warnings);
  return document;
}

void writeJson(TextSink& sink, const RunResult& input) {
  // The whole text is built before the sink is touched, so an exception while forming the document
  // leaves nothing half written.
  std::string text = jsonText(exportJson(input));
  text.push_back('\n');
  put(sink, text);
}

}  // namespace standwave
