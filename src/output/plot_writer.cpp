// Writing the plot file.
#include "output/plot_writer.h"

#include "output/number_format.h"

namespace standwave {

void writePlotFile(TextSink& plot, const PeriodTable& table) {
  for (int i = 1; i <= table.periodCount; ++i) {
    // No separator is needed: each field starts with a blank or a minus sign, so neighbouring
    // numbers cannot run together.
    put(plot, formatRealField(slot(table, i).kAlt, 18).view());
    put(plot, formatRealField(slot(table, i).aAlt, 20).view());
    put(plot, "\r\n");
  }
}

}  // namespace standwave
