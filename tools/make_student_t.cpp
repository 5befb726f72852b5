// Writes src/analysis/student_t_table.h: the 97.5 % and 99.5 % points of
// Student's t for 1 to 1000 degrees of freedom, from Boost.Math, each in the
// shortest text that reads back to the same double. The program takes its
// quantiles from that table so that it holds no Boost code: Boost.Math's static
// initializers would otherwise run (and page in their code) at the start of
// every run.
//
// Usage, from the sources' folder (clang-format lays the table out as the
// project's style has it):
//   make_student_t | clang-format --assume-filename=src/analysis/student_t_table.h >src/analysis/student_t_table.h
#include <boost/math/distributions/students_t.hpp>
#include <charconv>
#include <cstdio>

namespace {

constexpr int kCount = 1000;

void writeTable(const char* name, double probability) {
  std::printf("inline constexpr std::array<double, %d> %s = {\n", kCount, name);
  for (int f = 1; f <= kCount; ++f) {
    const boost::math::students_t_distribution<double> distribution(f);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, boost::math::quantile(distribution, probability)).ptr;
    *end = '\0';
    std::printf("%s%s%s", f % 4 == 1 ? "    " : " ", text, f == kCount ? "\n" : f % 4 == 0 ? ",\n" : ",");
  }
  std::printf("};\n");
}

}  // namespace

int main() try {
  std::printf(
      "// The 97.5 %% and 99.5 %% points of Student's t for 1 to %d degrees of\n"
      "// freedom, from Boost.Math, written by tools/make_student_t.cpp (do not edit).\n"
      "#pragma once\n\n#include <array>\n\nnamespace standwave {\n\n",
      kCount);
  writeTable("kStudentT975", 0.975);
  std::printf("\n");
  writeTable("kStudentT995", 0.995);
  std::printf("\n}  // namespace standwave\n");
  return 0;
} catch (...) {
  static_cast<void>(std::fputs("make_student_t: Boost.Math failed\n", stderr));
  return 1;
}
