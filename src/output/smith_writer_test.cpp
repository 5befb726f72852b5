// The Smith chart read back by an XML parser: well formed, and the load's
// point where its impedance puts it on the chart.
#include "output/smith_writer.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>

#include "support/sink_test_support.h"
#include "support/xml_test_support.h"

namespace standwave {
namespace {

// An impedance as loadImpedance gives it for a reflection `gamma`.
LoadImpedance loadOf(std::complex<double> gamma) {
  LoadImpedance z;
  const std::complex<double> impedance = (1.0 + gamma) / (1.0 - gamma);
  z.real.value = impedance.real();
  z.imag.value = impedance.imag();
  z.reflection.value = std::abs(gamma);
  z.phaseDeg.value = std::arg(gamma) * 180.0 / 3.141592653589793;
  z.gammaRe = gamma.real();
  z.gammaIm = gamma.imag();
  z.gammaCovariance = {{{4e-4, 1e-4}, {1e-4, 2e-4}}};
  z.distanceMm.value = 13.61;
  return z;
}

Measurement titled(const std::string& title) {
  Measurement measurement;
  measurement.headerLine.fill(' ');
  title.copy(measurement.headerLine.data(), title.size());
  return measurement;
}

#if STANDWAVE_XML_PARSER
// The centre of the first <circle class="load"> of `svg`, read by libxml2.
bool loadPoint(const std::string& svg, double& x, double& y) {
  const xmlDocPtr document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), nullptr, nullptr, XML_PARSE_NONET);
  if (document == nullptr) return false;
  bool found = false;
  const auto attribute = [](xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  };
  std::vector<xmlNodePtr> pending{xmlDocGetRootElement(document)};
  while (!pending.empty() && !found) {
    const xmlNodePtr node = pending.back();
    pending.pop_back();
    for (xmlNodePtr child = node->children; child != nullptr; child = child->next)
      if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
    if (std::string(reinterpret_cast<const char*>(node->name)) == "circle" && attribute(node, "class") == "load") {
      x = std::stod(attribute(node, "cx"));
      y = std::stod(attribute(node, "cy"));
      found = true;
    }
  }
  xmlFreeDoc(document);
  return found;
}
#endif

// A result that holds the load's impedance, read from `pattern` with the short's minimum at `shortMm`.
RunResult loadResult(const Measurement& measurement, const LoadImpedance& z, const PatternMinimum& pattern,
                     double shortMm) {
  RunResult run;
  run.measurement = measurement;
  run.impedance = z;
  run.pattern = pattern;
  run.settings.impedance.shortMinimumMm = shortMm;
  return run;
}

TEST(SmithWriter, TheLoadStandsWhereItsImpedanceSays) {
  const Measurement measurement = titled("Ghid WR-90 <sarcina> & scurt");
  const PatternMinimum pattern{.known = true, .reflection = 0.36, .wavelengthMm = 44.511};
  for (const std::complex<double> gamma :
       {std::complex<double>(0.2758, 0.2327), std::complex<double>(-0.5, -0.3), std::complex<double>(0.05, -0.7)}) {
    const LoadImpedance z = loadOf(gamma);
    const std::string svg =
        textWrittenBy([&](TextSink& sink) { writeSmithChart(sink, loadResult(measurement, z, pattern, 100.0)); });
    EXPECT_EQ(xmlProblem(svg), "") << svg;
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_NE(svg.find("Ghid WR-90 &lt;sarcina&gt; &amp; scurt"), std::string::npos);
    EXPECT_NE(svg.find("wavelengths towards the generator"), std::string::npos);
#if STANDWAVE_XML_PARSER
    double x = 0.0;
    double y = 0.0;
    ASSERT_TRUE(loadPoint(svg, x, y));
    // Back from the canvas to the reflection and the impedance it stands for.
    const std::complex<double> read((x - 320.0) / 230.0, (396.0 - y) / 230.0);
    const std::complex<double> impedance = (1.0 + read) / (1.0 - read);
    EXPECT_NEAR(impedance.real(), z.real.value, 1e-3) << gamma;
    EXPECT_NEAR(impedance.imag(), z.imag.value, 1e-3) << gamma;
#endif
  }
}

TEST(SmithWriter, WithoutAnImpedanceTheChartSaysSoAndShowsNoLoad) {
  const Measurement measurement = titled("");
  RunResult run;
  run.measurement = measurement;
  const std::string svg = textWrittenBy([&](TextSink& sink) { writeSmithChart(sink, run); });
  EXPECT_EQ(xmlProblem(svg), "");
  EXPECT_NE(svg.find("no load to show"), std::string::npos);
  EXPECT_EQ(svg.find("class=\"load\""), std::string::npos);
  EXPECT_NE(svg.find(">standwave</text>"), std::string::npos);
}

TEST(SmithWriter, AnyFiniteFigureGivesWellFormedText) {
  // Figures far beyond a real load (a pattern read absurdly far from the
  // short) once overflowed the integer digits and cut the chart short.
  const Measurement measurement = titled("far");
  LoadImpedance z = loadOf({0.3, 0.2});
  z.real.value = 1e37;
  z.imag.value = -1.7e38;
  z.real.standardUncertainty = 2.5e30;
  z.distanceMm.value = 1e300;
  const PatternMinimum pattern{.known = true, .wavelengthMm = 44.5};
  const RunResult input = loadResult(measurement, z, pattern, 1e37);
  const std::string svg = textWrittenBy([&](TextSink& sink) { writeSmithChart(sink, input); });
  EXPECT_EQ(xmlProblem(svg), "");
  EXPECT_NE(svg.find("z_L = 1.00000e+37 \xE2\x88\x92 1.70000e+38j (\xC2\xB1 2.50000e+30, "), std::string::npos);
  EXPECT_NE(svg.find("d = 1.00000e+300 mm = 2.24719e+298 \xCE\xBB_g to the load's minimum from the short's at "
                     "1.00000e+37 mm"),
            std::string::npos);
}

}  // namespace
}  // namespace standwave
