// The command line: the dialogue without arguments, help and version, refusals.
#include "control/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace standwave {
namespace {

CommandLine parsed(const std::vector<const char*>& arguments) { return parseCommandLine(arguments); }

TEST(CommandLine, ReadsItsOptionsAndRefusesEverythingElse) {
  const struct {
    std::vector<const char*> arguments;
    Action action;
    const char* refusal;
  } cases[] = {
      {{}, Action::kRun, ""},
      {{"--help"}, Action::kHelp, ""},
      {{"--version"}, Action::kVersion, ""},
      {{"--bogus", "--help"}, Action::kHelp, ""},
      {{"--version", "--help"}, Action::kVersion, ""},
      {{"-h"}, Action::kRefuse, "unrecognized option '-h'; try 'standwave --help'"},
      {{"data.txt"}, Action::kRefuse, "unexpected argument 'data.txt'; try 'standwave --help'"},
      {{"--x", "--y"}, Action::kRefuse, "unrecognized option '--x'; try 'standwave --help'"},
      {{""}, Action::kRefuse, "unexpected argument ''; try 'standwave --help'"},
      {{"--chart"}, Action::kRefuse, "option '--chart' needs a file name; try 'standwave --help'"},
      {{"--chart="}, Action::kRefuse, "option '--chart' needs a file name; try 'standwave --help'"},
      {{"--chart", "c.svg", "x"}, Action::kRefuse, "unexpected argument 'x'; try 'standwave --help'"},
      {{"--json"}, Action::kRefuse, "option '--json' needs a file name; try 'standwave --help'"},
      {{"--csv="}, Action::kRefuse, "option '--csv' needs a file name; try 'standwave --help'"},
      {{"--jsonx=a"}, Action::kRefuse, "unrecognized option '--jsonx=a'; try 'standwave --help'"},
      {{"--csv", "a.csv", "--json"}, Action::kRefuse, "option '--json' needs a file name; try 'standwave --help'"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parsed(c.arguments);
    EXPECT_EQ(line.action, c.action) << c.refusal;
    EXPECT_EQ(line.refusal, c.refusal);
  }
}

TEST(CommandLine, TheChartTakesTheNextArgumentWhateverItLooksLike) {
  const struct {
    std::vector<const char*> arguments;
    const char* chart;
  } cases[] = {
      {{"--chart", "c.svg"}, "c.svg"},
      {{"--chart=c.svg"}, "c.svg"},
      {{"--chart", "--help"}, "--help"},
      {{"--chart", "a.svg", "--chart", "b.svg"}, "b.svg"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parsed(c.arguments);
    EXPECT_EQ(line.action, Action::kRun) << c.chart;
    EXPECT_EQ(line.chartName, c.chart);
  }
}

TEST(CommandLine, TheJsonAndCsvFilesAreNamedLikeTheChart) {
  const CommandLine line = parsed({"--csv", "--json", "--json=a.json", "--chart", "c.svg", "--json", "b.json"});
  EXPECT_EQ(line.action, Action::kRun);
  EXPECT_EQ(line.csvName, "--json");
  EXPECT_EQ(line.jsonName, "b.json");
  EXPECT_EQ(line.chartName, "c.svg");
}

TEST(CommandLine, VersionAndHelpTexts) {
  EXPECT_EQ(versionText(), std::string("standwave ") + STANDWAVE_VERSION +
                               "\n"
                               "Copyright (C) 2026 The standwave developers\n"
                               "License MIT: <https://opensource.org/licenses/MIT>.\n"
                               "This is free software: you are free to change and redistribute it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_TRUE(usageText().starts_with("Usage: standwave"));
  EXPECT_TRUE(usageText().ends_with("\n"));
  for (const char* prompt : {"valoarea distantei dintre un max si un min consecutiv:", "lungimea ghidului in cm:",
                             "nome del file da caricare:", "nome del file di uscita:", "nome del file per la grafica:"})
    EXPECT_NE(usageText().find(prompt), std::string_view::npos) << prompt;
}

}  // namespace
}  // namespace standwave
