// The chart: well-formed SVG that shows every reading, period and rejected
// candidate, with its texts escaped.
#include "output/chart_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/period_extraction.h"
#include "analysis/series_summary.h"
#include "support/analysis_test_support.h"
#include "support/sink_test_support.h"
#include "support/xml_test_support.h"

namespace standwave {
namespace {

struct Charted {
  Measurement measurement;
  PeriodTable table;
  SeriesSummary summary;
  std::string svg;
  int analysisFault = 0;  // the error number the analysis ended with, 0 for none
};

Charted chartOf(const std::vector<double>& readings, int distance, double guideLengthCm, const std::string& header) {
  Charted charted;
  charted.measurement.headerLine.fill(' ');
  header.copy(charted.measurement.headerLine.data(), std::min(header.size(), charted.measurement.headerLine.size()));
  charted.measurement.series = seriesFrom(readings);
  charted.analysisFault = faultCodeOf([&] {
    extractPeriods(charted.measurement.series, distance, guideLengthCm, charted.table);
    summarizeSeries(charted.table, guideLengthCm, charted.summary);
  });
  charted.svg = textWrittenBy([&](TextSink& sink) {
    writeChart(sink, ChartInput{charted.measurement, charted.table, charted.summary, guideLengthCm, distance});
  });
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
  EXPECT_NE(charted.svg.find(">alternative k: abandoned, k used</text>"), std::string::npos);
}

// What a run adds to the picture: its findings under the legend (the canvas
// grows by a line each), the suggestion, the interval, the step and the band's
// direction.
TEST(ChartWriter, FindingsSuggestionIntervalAndStep) {
  Charted charted = chartOf({2, 1, 3, 1, 3, 1, 3, 2}, 1, 20, "");
  const std::vector<Finding> findings = {{"few-periods", "only 2 <periods>"}, {"coarse-sampling", "a period spans 2"}};
  charted.svg = textWrittenBy([&](TextSink& sink) {
    writeChart(sink, ChartInput{charted.measurement, charted.table, charted.summary, 20.0, 1, findings,
                                DistanceSuggestion{3, 12.04, true}, 0.5});
  });
  EXPECT_EQ(xmlProblem(charted.svg), "") << charted.svg;
  EXPECT_NE(charted.svg.find("width=\"1000\" height=\"646\" viewBox=\"0 0 1000 646\""), std::string::npos);
  EXPECT_NE(charted.svg.find(">warning: only 2 &lt;periods&gt;</text>"), std::string::npos);
  EXPECT_NE(charted.svg.find(">warning: a period spans 2</text>"), std::string::npos);
  EXPECT_NE(charted.svg.find(", step 0.5 mm; suggested distance 3 (period 12 samples)</text>"), std::string::npos)
      << charted.svg;
  EXPECT_NE(charted.svg.find(">periods, minimum to maximum</text>"), std::string::npos);  // a falling start
  EXPECT_NE(charted.svg.find("95 % interval    \xC2\xB1 "), std::string::npos);
  EXPECT_NE(charted.svg.find("position in mm"), std::string::npos);
  EXPECT_NE(charted.svg.find(">guide wavelength, minima 2 mm sd 0</text>"), std::string::npos) << charted.svg;

  const Charted single = chartOf({1, 3, 1, 2}, 1, 20, "");  // one period, no suggestion, rising
  EXPECT_EQ(single.table.periodCount, 1);
  EXPECT_NE(single.svg.find(">95 % interval    none: 1 period</text>"), std::string::npos) << single.svg;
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

TEST(ChartWriter, XmlCheckCatchesWhatBreaksAParser) {
  if (!kXmlParser) GTEST_SKIP() << "no XML parser in this build";
  EXPECT_EQ(xmlProblem("<a><b x=\"1\"/>t &amp; u</a>"), "");
  for (const char* bad : {"<a><b></a>", "<a x=1/>", "<a>&</a>", "<a/><b/>", "<a>", "text", "<a>\xFF</a>", "<a>\x01</a>",
                          "<a>\xEF\xBF\xBE</a>", "<a>\xED\xA0\x80</a>"})
    EXPECT_NE(xmlProblem(bad), "") << bad;
}

}  // namespace
}  // namespace standwave
