// The chart: well-formed SVG that shows every reading, period and rejected
// candidate, with its texts escaped.
#include "output/chart_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/findings.h"
#include "analysis/guide_wavelength.h"
#include "analysis/period_extraction.h"
#include "analysis/series_summary.h"
#include "analysis/uncertainty.h"
#include "support/analysis_test_support.h"
#include "support/sink_test_support.h"
#include "support/xml_test_support.h"

namespace standwave {
namespace {

struct Charted : RunResult {
  std::string svg;
  int analysisFault = 0;  // the error number the analysis ended with, 0 for none
};

// The periods, their summary and uncertainty and the walk's start, as the
// run's analysis forms them, without its findings.
void analysePeriods(RunResult& run) {
  run.walk = walkStart(walkedSeries(run));
  extractPeriods(walkedSeries(run), run.extremumDistance, run.guideLengthCm, run.table);
  summarizeSeries(run.table, run.guideLengthCm, run.summary);
  run.uncertainty = attenuationUncertainty(run.table);
  if (run.settings.stepMm > 0.0) run.wavelength = guideWavelength(run.table, run.settings.stepMm);
}

Charted chartOf(const std::vector<double>& readings, int distance, double guideLengthCm, const std::string& header) {
  Charted charted;
  charted.measurement.headerLine.fill(' ');
  header.copy(charted.measurement.headerLine.data(), std::min(header.size(), charted.measurement.headerLine.size()));
  charted.measurement.series = seriesFrom(readings);
  charted.extremumDistance = static_cast<std::int16_t>(distance);
  charted.guideLengthCm = guideLengthCm;
  charted.analysisFault = faultCodeOf([&] { analysePeriods(charted); });
  charted.svg = textWrittenBy([&](TextSink& sink) { writeChart(sink, charted); });
  return charted;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

TEST(ChartWriter, ShowsEveryReadingPeriodAndRejectedCandidate) {
  // Rising start: (3, 0) has contrast 1 and is rejected; (4, 1) and (5, 1) are kept.
  const Charted charted = chartOf({1, 3, 0, 4, 1, 5, 1, 2}, 1, 12.5, "Probe 7");
  ASSERT_EQ(charted.analysisFault, 0);
  EXPECT_EQ(xmlProblem(charted.svg), "") << charted.svg;
  EXPECT_TRUE(charted.svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_NE(charted.svg.find("width=\"1000\" height=\"600\""), std::string::npos);
  EXPECT_EQ(charted.table.periodCount, 2);
  EXPECT_EQ(charted.table.rejectedCount, 1);
  const std::size_t polyline = charted.svg.find("<polyline");
  ASSERT_NE(polyline, std::string::npos);
  const std::size_t pointsEnd = charted.svg.find("\"/>", polyline);
  EXPECT_EQ(count(charted.svg.substr(polyline, pointsEnd - polyline), ","), 8U);  // one point per reading
  EXPECT_EQ(count(charted.svg, "fill=\"#d62728\"/>"), 3U);                        // two maxima and the legend's
  EXPECT_EQ(count(charted.svg, "stroke-dasharray"), 1U);                          // the rejected band
  EXPECT_EQ(count(charted.svg, "stroke=\"#888\""), 3U);                           // its two marks and the legend's
  EXPECT_NE(charted.svg.find(">Probe 7</text>"), std::string::npos);
  EXPECT_NE(charted.svg.find("guide length 12.5 cm, extremum distance 1, 8 readings, 2 periods, 1 rejected"),
            std::string::npos);
  EXPECT_NE(charted.svg.find(">alternative k   abandoned, k used</text>"), std::string::npos);
}

// What a run adds to the picture: its findings under the legend (the canvas
// grows by a line each), the suggestion, the interval, the step and the band's
// direction.
TEST(ChartWriter, FindingsSuggestionIntervalAndStep) {
  Charted charted = chartOf({2, 1, 3, 1, 3, 1, 3, 2}, 1, 20, "");
  const std::vector<Finding> findings = {{"few-periods", "only 2 <periods>", {}},
                                         {"coarse-sampling", "a period spans 2", {}}};
  charted.findings = findings;
  charted.suggestion = DistanceSuggestion{3, 12.04, true};
  charted.settings.stepMm = 0.5;
  charted.settings.unit = "mV";
  analysePeriods(charted);
  charted.svg = textWrittenBy([&](TextSink& sink) { writeChart(sink, charted); });
  EXPECT_EQ(xmlProblem(charted.svg), "") << charted.svg;
  EXPECT_NE(charted.svg.find("width=\"1000\" height=\"646\" viewBox=\"0 0 1000 646\""), std::string::npos);
  EXPECT_NE(charted.svg.find(">warning: only 2 &lt;periods&gt;</text>"), std::string::npos);
  EXPECT_NE(charted.svg.find(">warning: a period spans 2</text>"), std::string::npos);
  // The suggestion goes on the next line where one would run past the edge.
  EXPECT_NE(charted.svg.find(", step 0.5 mm;</text>"), std::string::npos) << charted.svg;
  EXPECT_NE(charted.svg.find(">suggested distance 3 (period 12 samples)</text>"), std::string::npos);
  EXPECT_NE(charted.svg.find(">reading (mV)</text>"), std::string::npos);
  EXPECT_NE(charted.svg.find(">periods, minimum to maximum</text>"), std::string::npos);  // a falling start
  EXPECT_NE(charted.svg.find("scatter, 95 %   \xC2\xB1 "), std::string::npos);
  EXPECT_NE(charted.svg.find("position in mm"), std::string::npos);
  EXPECT_NE(charted.svg.find(">wavelength, minima 2.0000 mm sd 0</text>"), std::string::npos) << charted.svg;

  const Charted single = chartOf({1, 3, 1, 2}, 1, 20, "");  // one period, no suggestion, rising
  EXPECT_EQ(single.table.periodCount, 1);
  EXPECT_NE(single.svg.find(">scatter, 95 %   none: 1 period</text>"), std::string::npos) << single.svg;
  EXPECT_NE(single.svg.find("; no distance to suggest</text>"), std::string::npos);
  EXPECT_NE(single.svg.find(">periods, maximum to minimum</text>"), std::string::npos);
  EXPECT_NE(single.svg.find("width=\"1000\" height=\"600\""), std::string::npos);
}

TEST(ChartWriter, TextsAreEscapedAndAlwaysValidUtf8) {
  const Charted charted = chartOf({1, 3, 1, 3, 1, 3, 1, 2}, 1, 20, "a<b & c> \xE9t\xC3\xA9 \x01");
  ASSERT_EQ(charted.analysisFault, 0);
  EXPECT_EQ(xmlProblem(charted.svg), "");
  EXPECT_NE(charted.svg.find(">a&lt;b &amp; c&gt; \xC3\xA9t\xC3\xA9 \xEF\xBF\xBD</text>"), std::string::npos);
  // Headers that no XML reader took as they are: lead bytes F5-FF, an overlong
  // form, a surrogate, U+FFFE, Windows-1252 text.
  for (const char* header : {"\xF5\xFF", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xEF\xBF\xBE", "\xFC\xB1\xB0"}) {
    const Charted odd = chartOf({1, 3, 1, 3, 1, 3, 1, 2}, 1, 20, header);
    EXPECT_EQ(xmlProblem(odd.svg), "") << header;
  }
  EXPECT_NE(chartOf({1, 3, 1, 3}, 1, 20, "\xFC\xB1\xB0").svg.find(">\xC3\xBC\xC2\xB1\xC2\xB0</text>"),
            std::string::npos);
}

TEST(ChartWriter, FewOrEqualReadingsStillGiveAWellFormedPicture) {
  for (const std::vector<double>& readings : {std::vector<double>{}, {4}, {4, 4, 4}}) {
    const Charted charted = chartOf(readings, 1, 20, "");
    EXPECT_EQ(charted.analysisFault, 200) << readings.size();  // no period: the run would end here
    EXPECT_EQ(xmlProblem(charted.svg), "") << readings.size();
    EXPECT_NE(charted.svg.find(">standwave</text>"), std::string::npos);
  }
}

// How wide a character is drawn, in ems: DejaVu Sans's advances (the widest
// of the usual sans-serif fonts; bold about 15 % wider), DejaVu Sans Mono's
// for monospace, and a full em for anything not ASCII.
double emWidth(char32_t c, bool monospace, bool bold) {
  if (monospace) return 0.602;
  static const std::map<char32_t, int> kAdvances = {
      {' ', 651},  {'.', 651},  {',', 651},  {':', 690},  {';', 690},  {'(', 800},  {')', 800},  {'[', 800},
      {']', 800},  {'-', 739},  {'%', 1946}, {'/', 690},  {'_', 1024}, {'\'', 563}, {'"', 942},  {'+', 1716},
      {'=', 1716}, {'<', 1716}, {'>', 1716}, {'&', 1595}, {'#', 1716}, {'a', 1255}, {'b', 1300}, {'c', 1126},
      {'d', 1300}, {'e', 1260}, {'f', 721},  {'g', 1300}, {'h', 1298}, {'i', 569},  {'j', 569},  {'k', 1186},
      {'l', 569},  {'m', 1995}, {'n', 1298}, {'o', 1253}, {'p', 1300}, {'q', 1300}, {'r', 842},  {'s', 1067},
      {'t', 803},  {'u', 1298}, {'v', 1212}, {'w', 1675}, {'x', 1212}, {'y', 1212}, {'z', 1075}, {'A', 1401},
      {'B', 1405}, {'C', 1430}, {'D', 1577}, {'E', 1294}, {'F', 1178}, {'G', 1587}, {'H', 1540}, {'I', 604},
      {'J', 604},  {'K', 1343}, {'L', 1141}, {'M', 1767}, {'N', 1532}, {'O', 1612}, {'P', 1235}, {'Q', 1612},
      {'R', 1423}, {'S', 1300}, {'T', 1251}, {'U', 1499}, {'V', 1401}, {'W', 2025}, {'X', 1403}, {'Y', 1251},
      {'Z', 1403}};
  const bool digit = c >= '0' && c <= '9';
  const auto found = kAdvances.find(c);
  const double em = digit ? 1303.0 / 2048 : found != kAdvances.end() ? found->second / 2048.0 : 1.0;
  return bold ? em * 1.15 : em;
}

struct DrawnText {
  std::string content;
  double left, right, top, bottom;
  std::string group;  // the class of the group it stands in
};

// Every text of the chart with the box its glyphs take, from its position,
// anchor, size and font (its own attributes, else its group's).
std::vector<DrawnText> drawnTexts(const std::string& svg) {
  std::vector<DrawnText> texts;
  std::map<std::string, std::string> group;
  const std::regex attribute(R"re(([a-z:-]+)="([^"]*)")re");
  std::istringstream lines(svg);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("<g ")) {
      group.clear();
      for (std::sregex_iterator it(line.begin(), line.end(), attribute), end; it != end; ++it)
        group[(*it)[1]] = (*it)[2];
      continue;
    }
    if (line == "</g>") group.clear();
    if (!line.starts_with("<text ")) continue;
    std::map<std::string, std::string> own = group;
    const std::size_t close = line.find('>');
    const std::string opening = line.substr(0, close);
    for (std::sregex_iterator it(opening.begin(), opening.end(), attribute), end; it != end; ++it)
      own[(*it)[1]] = (*it)[2];
    std::string content = line.substr(close + 1, line.rfind("</text>") - close - 1);
    for (const auto& [entity, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
      for (std::size_t at = content.find(entity); at != std::string::npos; at = content.find(entity, at))
        content.replace(at, std::string(entity).size(), character);
    const double size = own.count("font-size") ? std::stod(own["font-size"]) : 16.0;
    const bool mono = own["font-family"] == "monospace";
    const bool bold = own["font-weight"] == "bold";
    double width = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
      const auto byte = static_cast<unsigned char>(content[i]);
      if ((byte & 0xC0U) == 0x80U) continue;  // a continuation byte of the character before
      width += emWidth(byte < 0x80 ? byte : 0x100, mono, bold) * size;
    }
    double x = 0;
    double y = 0;
    const bool rotated = own.count("transform") != 0;
    if (rotated) {
      std::sscanf(own["transform"].c_str(), "translate(%lf %lf)", &x, &y);
    } else {
      x = std::stod(own["x"]);
      y = std::stod(own["y"]);
    }
    const std::string anchor = own.count("text-anchor") ? own["text-anchor"] : "start";
    const double from = anchor == "middle" ? -width / 2 : anchor == "end" ? -width : 0;
    DrawnText text{content, 0, 0, 0, 0, own["class"]};
    if (rotated) {  // rotate(-90): the text runs upwards from its point
      text = {content, x - 0.76 * size, x + 0.24 * size, y - from - width, y - from, own["class"]};
    } else {
      text = {content, x + from, x + from + width, y - 0.76 * size, y + 0.24 * size, own["class"]};
    }
    texts.push_back(text);
  }
  return texts;
}

std::string readExample() {
  std::ifstream in(std::string(STANDWAVE_SOURCE_DIR) + "/examples/waveguide.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The readings of a measurement file's text (a reading a line from line 3 on).
std::vector<double> readingsOf(const std::string& file) {
  std::vector<double> readings;
  std::istringstream lines(file);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) readings.push_back(std::stod(line));
  return readings;
}

// No text runs past the canvas, and no two period numbers overlap, whatever
// the run: long headers, units and warnings, many periods, huge and tiny readings.
TEST(ChartWriter, EveryTextStaysInsideTheCanvas) {
  std::vector<double> dense;
  for (int i = 0; i < 222; ++i) dense.push_back(2.0 + std::sin(i * 2 * 3.14159265358979 / 7.7) + 0.02 * (i % 3));
  std::vector<double> huge = readingsOf(readExample());
  for (double& reading : huge) reading *= 1e25;
  std::vector<double> tiny = readingsOf(readExample());
  for (double& reading : tiny) reading *= 1e-9;
  const std::string longHeader = "Ghid WR-90, sectiune cu fanta, 0.1 dB/cm, L = 20 cm; proba 7 din 12, ora 14:35:07";
  const struct {
    const char* name;
    std::vector<double> readings;
    int distance;
    std::string header;
    double stepMm;
    std::string unit;
  } cases[] = {
      {"the example", readingsOf(readExample()), 10, "Ghid WR-90, sectiune cu fanta, 0.1 dB/cm, L = 20 cm", 0.5, "mV"},
      {"thirty close periods", dense, 1, longHeader, 0.123456, "a unit far longer than any axis holds, in \xC2\xB5V"},
      {"huge readings", huge, 10, "GHID WR-90 SECTIUNE CU FANTA 0.1 DB/CM L = 20 CM, PROBA 7 DIN 12, ORA 14:35:07 MW",
       1e6, ""},
      {"tiny readings", tiny, 10, "", 0.001, "V"},
  };
  for (const auto& c : cases) {
    Charted charted;
    charted.measurement.headerLine.fill(' ');
    c.header.copy(charted.measurement.headerLine.data(), std::min<std::size_t>(c.header.size(), 78));
    charted.measurement.series = seriesFrom(c.readings);
    charted.extremumDistance = static_cast<std::int16_t>(c.distance);
    charted.guideLengthCm = 20.0;
    charted.settings.stepMm = c.stepMm;
    charted.settings.unit = c.unit;
    ASSERT_EQ(faultCodeOf([&] { analysePeriods(charted); }), 0) << c.name;
    charted.measurement.secondNumberLines = 480;
    charted.measurement.firstSecondNumber = 1;
    std::vector<Finding> findings = reviewRun(charted);
    findings.push_back({"rejected-candidates", std::string(300, 'x'), {}});  // a word longer than a line
    charted.findings = findings;
    charted.suggestion = DistanceSuggestion{32767, 797.0, true, 797};
    // Drawn as smoothed over the widest window, the distance and window suggested.
    charted.smoothed = charted.measurement.series;
    charted.smoothWindowUsed = 797;
    charted.suggested = true;
    charted.windowSuggested = true;
    const std::string svg = textWrittenBy([&](TextSink& sink) { writeChart(sink, charted); });
    EXPECT_EQ(xmlProblem(svg), "") << c.name;
    double width = 0;
    double height = 0;
    std::sscanf(svg.c_str() + svg.find("viewBox=\"") + 9, "0 0 %lf %lf", &width, &height);
    const std::vector<DrawnText> texts = drawnTexts(svg);
    EXPECT_GT(texts.size(), 40U) << c.name;
    for (const DrawnText& text : texts) {
      EXPECT_GE(text.left, 0.0) << c.name << ": " << text.content;
      EXPECT_LE(text.right, width) << c.name << ": " << text.content;
      EXPECT_GE(text.top, 0.0) << c.name << ": " << text.content;
      EXPECT_LE(text.bottom, height) << c.name << ": " << text.content;
    }
    std::map<double, std::vector<const DrawnText*>> rows;  // the period numbers, by row
    for (const DrawnText& text : texts)
      if (text.group == "period-numbers") rows[text.bottom].push_back(&text);
    for (auto& [row, numbers] : rows) {
      std::sort(numbers.begin(), numbers.end(),
                [](const DrawnText* a, const DrawnText* b) { return a->left < b->left; });
      for (std::size_t i = 1; i < numbers.size(); ++i)
        EXPECT_LE(numbers[i - 1]->right, numbers[i]->left) << c.name << ": " << numbers[i]->content;
    }
  }
}

TEST(ChartWriter, XmlCheckCatchesWhatBreaksAParser) {
  if (!kXmlParser) GTEST_SKIP() << "no XML parser in this build";
  EXPECT_EQ(xmlProblem("<a><b x=\"1\"/>t &amp; u</a>"), "");
  for (const char* bad : {"<a><b></a>", "<a x=1/>", "<a>&</a>", "<a/><b/>", "<a>", "text", "<a>\xFF</a>", "<a>\x01</a>",
                          "<a>\xEF\xBF\xBE</a>", "<a>\xED\xA0\x80</a>"})
    EXPECT_NE(xmlProblem(bad), "") << bad;
}

}  // namespace
}  // namespace standwave
