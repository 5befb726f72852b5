// The CSV file: the JSON periods' columns, CR LF rows, reals that read back.
#include "output/csv_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/analysis_test_support.h"
#include "support/sink_test_support.h"

namespace standwave {
namespace {

std::string csvOf(const RunResult& input, CsvDialect dialect = CsvDialect::kRfc4180) {
  return textWrittenBy([&](TextSink& sink) { writeCsv(sink, input, dialect); });
}

TEST(CsvWriter, OneRowPerPeriodUnderTheColumnNames) {
  const Measurement measurement;
  PeriodTable table;
  table.periodCount = 2;
  // The values span both forms of a real: 1e-05 and 1e+21 come out with an exponent, 3.0 and -2.0
  // keep a zero after the point.
  slot(table, 1) = {.imax = 3.0, .imin = 1.0, .k = 0.5, .kAlt = 0.25, .a = 1e-05, .aAlt = -2.0, .maxAt = 1, .minAt = 2};
  slot(table, 2) = {.imax = 0.1,
                    .imin = 0.0,
                    .k = 0.125,
                    .kAlt = 0.75,
                    .a = 6.493993761022542,
                    .aAlt = 1e+21,
                    .maxAt = 0,
                    .minAt = 797};
  RunResult input;
  input.measurement = measurement;
  input.table = table;
  EXPECT_EQ(csvOf(input),
            "number,maxAt,minAt,imax,imin,k,a,kAlt,aAlt\r\n"
            "1,1,2,3.0,1.0,0.5,1e-05,0.25,-2.0\r\n"
            "2,0,797,0.1,0.0,0.125,6.493993761022542,0.75,1e+21\r\n");

  // Setting a step appends two columns of (sample - 1) x step: at 0.5 mm, sample 2 gives 0.5,
  // sample 797 gives 398.0 and sample 0 gives -0.5.
  input.settings.stepMm = 0.5;
  EXPECT_EQ(csvOf(input),
            "number,maxAt,minAt,imax,imin,k,a,kAlt,aAlt,maxMm,minMm\r\n"
            "1,1,2,3.0,1.0,0.5,1e-05,0.25,-2.0,0.0,0.5\r\n"
            "2,0,797,0.1,0.0,0.125,6.493993761022542,0.75,1e+21,-0.5,398.0\r\n");

  // The decimal mark changes in real cells alone. 1e-05 and 1e+21 hold no point, so they read the
  // same in both dialects.
  EXPECT_EQ(csvOf(input, CsvDialect::kExcelSemicolon),
            "number;maxAt;minAt;imax;imin;k;a;kAlt;aAlt;maxMm;minMm\r\n"
            "1;1;2;3,0;1,0;0,5;1e-05;0,25;-2,0;0,0;0,5\r\n"
            "2;0;797;0,1;0,0;0,125;6,493993761022542;0,75;1e+21;-0,5;398,0\r\n");

  // The header depends on the settings, not on the rows, so an empty table still names every
  // column, the mm ones included.
  input.table.periodCount = 0;
  EXPECT_EQ(csvOf(input), "number,maxAt,minAt,imax,imin,k,a,kAlt,aAlt,maxMm,minMm\r\n");
}

}  // namespace
}  // namespace standwave
