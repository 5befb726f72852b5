// The plot file's fixed-width lines.
#include "output/plot_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sink_test_support.h"

namespace standwave {
namespace {

std::string plotOf(const PeriodTable& table) {
  return textWrittenBy([&](TextSink& sink) { writePlotFile(sink, table); });
}

TEST(PlotWriter, NoPeriodGivesAnEmptyFile) { EXPECT_EQ(plotOf(PeriodTable{}), ""); }

TEST(PlotWriter, OneLinePerPeriodWhateverTheSigns) {
  PeriodTable table;
  table.periodCount = kMaxPeriods;
  for (int i = 1; i <= kMaxPeriods; ++i) {
    slot(table, i).kAlt = 0.25;
    // Alternating signs put both cases in the first two lines: the minus takes the place of a
    // blank, so the length stays the same.
    slot(table, i).aAlt = i % 2 == 0 ? -12.5 : 12.5;
  }
  const std::string text = plotOf(table);
  // A line is 18 + 20 characters and CR LF, 40 in all, for 30 periods. A wrong size stops here,
  // before substr could start past the end.
  ASSERT_EQ(text.size(), 30U * 40U);
  EXPECT_EQ(text.substr(0, 40), "  2.5000000000E-01    1.2500000000E+01\r\n");
  EXPECT_EQ(text.substr(40, 40), "  2.5000000000E-01   -1.2500000000E+01\r\n");
}

}  // namespace
}  // namespace standwave
