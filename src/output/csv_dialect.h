// The two forms of CSV the program writes.
#pragma once

namespace standwave {

// How a CSV file separates its cells and writes a number's decimal point:
// RFC 4180 (a comma and a point), or as a spreadsheet set to a language with
// a decimal comma reads it (a semicolon and a comma).
enum class CsvDialect { kRfc4180, kExcelSemicolon };

// The cell separator of `dialect`.
constexpr char csvSeparator(CsvDialect dialect) { return dialect == CsvDialect::kExcelSemicolon ? ';' : ','; }

}  // namespace standwave
