// End-to-end: the messages in Romanian where the environment asks for it
// (LANGUAGE, or LANG with its locale generated), found in the build's catalogs
// or in the folder beside an installed program; the prompts, report, plot
// file, chart and termination message the same bytes in every language.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace standwave_test {
namespace {

// Runs the program under chosen locale variables and checks that its messages turn Romanian or
// stay English as the environment demands, while prompts, data files and termination messages keep
// the same bytes. Each test gets a fresh temporary directory with two example measurements, and
// passes an explicit list of environment entries with every run so that the tester's own language
// settings do not decide the result. The tests cover ordinary runs, terminal output, command line
// refusals, the convert, suggest and batch modes and the help. The last two copy the program and
// its catalog into a new folder tree to check that the one finds the other.
const std::string kSource = STANDWAVE_SOURCE_DIR;
const std::string kCatalogs = STANDWAVE_LOCALE_DIR;

// The settings that choose the language, on top of no locale variable at all.
std::vector<std::string> settings(std::vector<std::string> chosen) {
  // A bare name stands for a variable taken out of the environment, NAME=value for one that is
  // set. The chosen entries are appended after the bare names, so LC_ALL=C.UTF-8 follows the
  // removal of LC_ALL. The catalog folder is set for every run made with these settings.
  std::vector<std::string> all{"LC_ALL", "LC_MESSAGES", "LC_CTYPE",
                               "LANG",   "LANGUAGE",    "STANDWAVE_LOCALEDIR=" + kCatalogs};
  all.insert(all.end(), chosen.begin(), chosen.end());
  return all;
}

// Whether this machine has the ro_RO.UTF-8 locale generated (locale-gen).
bool romanianLocaleGenerated() {
  // newlocale returns null for a locale that is not installed. It makes a separate object, so
  // unlike setlocale it leaves the test process's own locale alone.
  locale_t locale = ::newlocale(LC_ALL_MASK, "ro_RO.UTF-8", nullptr);
  if (locale == nullptr) return false;
  ::freelocale(locale);
  return true;
}

// Holds the directory and the way to run the program that the tests share. gtest builds a new
// fixture for each test, so files left by one are not seen by the next.
class Language : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_ON_WINDOWS("the Windows program has no gettext and speaks English");
    for (const char* name : {"waveguide.txt", "falling_start.txt"})
      writeFile(dir.file(name), readFile(kSource + "/examples/" + name));
  }
  // The environment comes first because it is what the tests vary. With terminal set, standard
  // error goes to a terminal instead of being captured plainly, which brings out the lines meant
  // for a person at the keyboard.
  ProgramResult run(const std::vector<std::string>& environment, const std::string& input,
                    std::vector<std::string> arguments = {}, bool terminal = false) {
    return runProgram({.input = input,
                       .workDir = dir.path(),
                       .arguments = std::move(arguments),
                       .errorsToTerminal = terminal,
                       .environment = environment});
  }
  TempDir dir;
};

TEST_F(Language, PromptsReportPlotAndChartStayTheSameBytes) {
  // LANGUAGE=ro over C.UTF-8 needs no generated locale, so this round runs on every machine that
  // has C.UTF-8. The second round adds the full ro_RO locale, whose decimal sign is a comma: a
  // number formatted by the locale would then differ from the golden files.
  std::vector<std::vector<std::string>> romanian{settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"})};
  if (romanianLocaleGenerated()) romanian.push_back(settings({"LANG=ro_RO.UTF-8", "LANGUAGE=ro"}));
  const struct {
    const char* example;
    const char* guideLength;
  } cases[] = {{"waveguide", "20"}, {"falling_start", "12"}};
  // Every run writes the same three file names, so its results are compared before the next run
  // replaces them.
  for (const std::vector<std::string>& environment : romanian) {
    for (const auto& c : cases) {
      const ProgramResult result =
          run(environment, std::string("10\n") + c.guideLength + "\n" + c.example + ".txt\nreport.txt\nplot.txt\n",
              {"--chart", "chart.svg"});
      EXPECT_EQ(result.exitCode, 0) << c.example;
      EXPECT_EQ(result.output, promptsUpTo(5)) << c.example;
      EXPECT_EQ(result.errors, "") << c.example;
      EXPECT_EQ(readFile(dir.file("report.txt")), readFile(kSource + "/tests/golden/" + c.example + ".report"));
      EXPECT_EQ(readFile(dir.file("plot.txt")), readFile(kSource + "/tests/golden/" + c.example + ".plot"));
      EXPECT_EQ(readFile(dir.file("chart.svg")), readFile(kSource + "/tests/golden/" + c.example + ".svg"));
    }
  }
}

TEST_F(Language, MessagesFollowTheEnvironment) {
  // Readings that end in a 0 after a last true reading warn; a missing file
  // ends the run.
  std::string text = readFile(dir.file("waveguide.txt"));
  text.replace(text.find("\n480\r\n"), 6, "\n481\r\n");
  writeFile(dir.file("zero.txt"), text + "0\r\n");
  const std::string warningRo =
      "standwave: avertisment: ultima citire (eșantionul 481) este 0, iar cea dinaintea ei nu: verificați ca "
      "fișierul să nu se încheie cu un 0 care nu a fost o măsurătoare\n";
  const std::string warningEn =
      "standwave: warning: the last reading (sample 481) is 0 and the one before is not: check that the file does "
      "not end with a 0 that was no measurement\n";
  const std::string faultRo = "standwave: fișierul de măsurători 'none.txt' nu există\n";
  const std::string faultEn = "standwave: measurement file 'none.txt' does not exist\n";
  // One environment and the language it must lead to. A case with needsLocale set depends on the
  // ro_RO.UTF-8 locale and is left out where that is not generated.
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    bool romanian;
    bool needsLocale;
  };
  // The cases follow gettext's order: LANGUAGE goes before the locale's own language, but is
  // ignored when the locale is plain C. In the list xx:ro there is no catalog for xx, so ro is
  // used. LC_ALL overrides LANG, and LC_MESSAGES overrides it for messages. The last case is
  // written out without settings(), because it must point the program at a folder that does not
  // exist; the messages then fall back to English.
  const Case cases[] = {
      {"LANGUAGE over C.UTF-8", settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"}), true, false},
      {"LANGUAGE with a list", settings({"LANG=C.UTF-8", "LANGUAGE=xx:ro"}), true, false},
      {"LANG alone", settings({"LANG=ro_RO.UTF-8"}), true, true},
      {"LC_MESSAGES over LANG", settings({"LANG=C.UTF-8", "LC_MESSAGES=ro_RO.UTF-8"}), true, true},
      {"LC_ALL over LANG", settings({"LANG=ro_RO.UTF-8", "LC_ALL=C"}), false, false},
      {"LANGUAGE in the C locale", settings({"LANGUAGE=ro"}), false, false},
      {"C.UTF-8 without LANGUAGE", settings({"LANG=C.UTF-8", "LANGUAGE="}), false, false},
      {"no catalog folder", {"LC_ALL=C.UTF-8", "LANGUAGE=ro", "STANDWAVE_LOCALEDIR=/nonexistent"}, false, false},
  };
  // With no locale variable set the program runs in the C locale. Its standard output is the
  // measure for all cases below.
  const ProgramResult english = run(settings({}), "10\n20\nnone.txt\n");
  for (const Case& c : cases) {
    // Only this case is passed over, with a note in the log; GTEST_SKIP would leave the whole test
    // and drop the cases after it.
    if (c.needsLocale && !romanianLocaleGenerated()) {
      std::cout << "not run without the ro_RO.UTF-8 locale: " << c.what << "\n";
      continue;
    }
    // The run completes despite the warning, so exit code 0 goes together with text on standard
    // error.
    const ProgramResult warned = run(c.environment, "10\n20\nzero.txt\nreport.txt\nplot.txt\n");
    EXPECT_EQ(warned.exitCode, 0) << c.what;
    EXPECT_EQ(warned.errors, c.romanian ? warningRo : warningEn) << c.what;
    const ProgramResult fault = run(c.environment, "10\n20\nnone.txt\n");
    EXPECT_EQ(fault.exitCode, 2) << c.what;
    EXPECT_EQ(fault.output, english.output) << c.what;  // the prompts and the termination message
    EXPECT_EQ(fault.errors, c.romanian ? faultRo : faultEn) << c.what;
  }
}

// After a fault at a terminal the program also prints a command that repeats the answers given so
// far. Only the words around it are translated; options and values stay usable as typed.
TEST_F(Language, AFaultAtATerminalRepeatsTheAnswersInRomanian) {
  const ProgramResult result =
      run(settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"}), "10\n20\nwaveguide.txt\nno folder/report.txt\n", {}, true);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.output, promptsUpTo(4) + "Runtime error 003 at 0001:0020.\r\n");
  // Lines end in \r\n here because the terminal driver turns each newline into that pair. The
  // report's name is quoted in the command since it holds a space, while waveguide.txt needs no
  // quotes, and the length 20 comes back as 20.0.
  EXPECT_EQ(result.errors,
            "standwave: un dosar din calea către raportul 'no folder/report.txt' nu există\r\n"
            "standwave: pentru a rula din nou cu aceste răspunsuri: standwave --distance 10 --length 20.0 --input "
            "waveguide.txt --report 'no folder/report.txt'\r\n");
}

TEST_F(Language, SuccessLineAtATerminalInRomanian) {
  const ProgramResult result =
      run(settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"}), "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n", {}, true);
  EXPECT_EQ(result.exitCode, 0);
  // The bytes C2 B1 are the plus-minus sign in UTF-8. The numbers keep their decimal point and
  // exponent form in the Romanian sentence.
  EXPECT_EQ(result.errors,
            "standwave: 7 perioade, atenuare medie 1.0013E-01 dB/cm \xC2\xB1 1.6E-04 (95 %, din împrăștierea a 7 "
            "perioade), abatere relativă 0.16 %; ajustarea dă 1.0002E-01 dB/cm \xC2\xB1 9.0E-05 (95 %); s-au scris "
            "report.txt și plot.txt\r\n");
}

// Each refusal comes before the dialogue starts: the code is 64, the usual one for wrong usage,
// and standard output stays empty. The sentence is translated, while option names and permitted
// values such as silver or brass stay as they are typed.
TEST_F(Language, RefusalsOfTheCommandLineInRomanian) {
  const struct {
    std::vector<std::string> arguments;
    const char* refusal;
  } cases[] = {
      {{"--step", "x"}, "opțiunea '--step' cere un număr pozitiv de mm, nu 'x'"},
      {{"--input"}, "opțiunea '--input' cere un nume de fișier"},
      {{"--wall", "lead", "--guide", "WR-90", "--frequency", "10"},
       "opțiunea '--wall' cere unul dintre silver, copper, gold, aluminium sau brass, nu 'lead'"},
      {{"--frequency", "10"}, "opțiunea '--frequency' cere '--guide'"},
      {{"batch", "a.txt"}, "batch cere --distance și --length"},
      {{"--bogus"}, "opțiune necunoscută: '--bogus'"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = run(settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"}), "", c.arguments);
    EXPECT_EQ(result.exitCode, 64) << c.refusal;
    EXPECT_EQ(result.output, "") << c.refusal;
    EXPECT_EQ(result.errors, std::string("standwave: ") + c.refusal + "; încercați „standwave --help”\n");
  }
}

TEST_F(Language, ConvertAndSuggestSpeakRomanian) {
  // This table uses semicolons and decimal commas. Its first row gives the names x and U, so the
  // three readings come from rows 2 to 4, and the positions 1, 2 and 3 give the step of 1 in the
  // expected text.
  writeFile(dir.file("two.csv"), "x;U\n1;855,2\n2;856,1\n3;855,9\n");
  // Three columns of numbers leave it open which one holds the readings, so convert must refuse
  // with 65 and list them instead of choosing.
  writeFile(dir.file("three.csv"), "a,b,c\n1,2,3\n");
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    const char* output;
    const char* errors;
  } cases[] = {
      {{"convert", "two.csv", "two.txt"},
       0,
       "3 citiri din coloana 2 (U), rândurile 2 până la 4, scrise în two.txt\n"
       "pozițiile din coloana 1 (x) avansează cu 1 la fiecare citire: --step 1 dacă sunt mm\n",
       ""},
      {{"convert", "three.csv", "three.txt"},
       65,
       "",
       "standwave: tabelul 'three.csv': numărul coloanelor de numere din tabel este 3 (1 'a', 2 'b', 3 'c'): alegeți "
       "citirile cu --column N sau --column NUME\n"},
      {{"--suggest", "waveguide.txt"},
       0,
       "15 59.7 1 (distanța dintre extreme sugerată, perioada dominantă în eșantioane, fereastra de netezire)\n",
       ""},
  };
  for (const auto& c : cases) {
    const ProgramResult result = run(settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"}), "", c.arguments);
    // The second argument labels a failure, so every case needs at least two arguments.
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[1];
    EXPECT_EQ(result.output, c.output) << c.arguments[1];
    EXPECT_EQ(result.errors, c.errors) << c.arguments[1];
  }
}

// One of the two files is missing, so the batch ends with 1 but still writes its summaries. Both
// runs use the same inputs and separate folders, which lets the summaries be compared byte by
// byte.
TEST_F(Language, ABatchTellsInRomanianAndWritesTheSameSummaries) {
  ASSERT_EQ(::mkdir(dir.file("en").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dir.file("ro").c_str(), 0755), 0);
  // The empty string at index 6 is the value of --out, filled in below for each language. Adding
  // an argument before it means changing that index too.
  const std::vector<std::string> arguments{"batch", "--distance",    "10",      "--length", "20", "--out",
                                           "",      "waveguide.txt", "none.txt"};
  std::vector<std::string> english = arguments;
  english[6] = "en";
  std::vector<std::string> romanian = arguments;
  romanian[6] = "ro";
  const ProgramResult inEnglish = run(settings({}), "", english);
  const ProgramResult inRomanian = run(settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"}), "", romanian);
  EXPECT_EQ(inRomanian.exitCode, 1);
  // In a batch the termination message stands on the same line as its explanation. That part stays
  // in English, as in a single run, and only the explanation after it is translated.
  EXPECT_EQ(inRomanian.errors,
            "standwave: none.txt: Runtime error 002 at 0002:0010. fișierul de măsurători 'none.txt' nu există\n");
  EXPECT_EQ(inEnglish.errors,
            "standwave: none.txt: Runtime error 002 at 0002:0010. measurement file 'none.txt' does not exist\n");
  for (const char* summary : {"summary.csv", "summary.json", "summary.svg"})
    EXPECT_EQ(readFile(dir.file(std::string("ro/") + summary)), readFile(dir.file(std::string("en/") + summary)))
        << summary;
  writeFile(dir.file("m.csv"), "file,step\nwaveguide.txt,-1\n");
  const ProgramResult refused = run(settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"}), "",
                                    {"batch", "--distance", "10", "--length", "20", "--manifest", "m.csv"});
  EXPECT_EQ(refused.exitCode, 64);
  EXPECT_EQ(refused.errors,
            "standwave: manifestul 'm.csv', rândul 2, coloana 'step' cere un număr pozitiv de mm, nu '-1'\n");
}

// Columns as a terminal shows them: one for each UTF-8 character.
std::size_t columns(const std::string& line) {
  // Counts the bytes that do not continue a character; continuation bytes have the bit pattern
  // 10xxxxxx. The letter ș is C8 99 in UTF-8: C8 counts and 99 does not, so two bytes make one
  // column. This holds for text without combining or double-width characters, such as Romanian.
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST_F(Language, HelpInRomanianKeepsThePromptsAndEightyColumns) {
  const ProgramResult help = run(settings({"LC_ALL=C.UTF-8", "LANGUAGE=ro"}), "", {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.output.starts_with("Utilizare: standwave [--distance N] [--length CM] [--input FIȘIER]\n"))
      << help.output;
  // The prompts are the same in every language, so the translated help must quote them unchanged,
  // indented by two spaces.
  for (const std::string& prompt : kPromptTexts) EXPECT_NE(help.output.find("  " + prompt), std::string::npos);
  EXPECT_NE(help.output.find("Cod de ieșire:\n  0    o rulare completă\n"), std::string::npos);
  std::size_t start = 0;
  while (start < help.output.size()) {
    const std::size_t end = help.output.find('\n', start);
    // For a last line without a newline, end is npos and the length is far too large; substr then
    // stops at the end of the text, and the step below ends the loop.
    const std::string line = help.output.substr(start, end - start);
    EXPECT_LE(columns(line), 80U) << line;
    start = end == std::string::npos ? help.output.size() : end + 1;
  }
}

// STANDWAVE_LOCALEDIR is taken out here, so the catalog has to be found from the program's own
// place: from bin up one level and down into share/locale. The folders are listed parents first
// because mkdir makes one level at a time.
TEST_F(Language, AnInstalledProgramFindsItsCatalogBesideIt) {
  // bin/standwave and share/locale/ro/LC_MESSAGES/standwave.mo, as installed.
  for (const char* folder : {"/bin", "/share", "/share/locale", "/share/locale/ro", "/share/locale/ro/LC_MESSAGES"})
    ASSERT_EQ(::mkdir((dir.path() + folder).c_str(), 0755), 0);
  writeFile(dir.file("bin/standwave"), readFile(STANDWAVE_EXE));
  // The copy is written as an ordinary file, so it needs its execute permission set before it can
  // run.
  ASSERT_EQ(::chmod(dir.file("bin/standwave").c_str(), 0755), 0);
  writeFile(dir.file("share/locale/ro/LC_MESSAGES/standwave.mo"), readFile(kCatalogs + "/ro/LC_MESSAGES/standwave.mo"));
  const ProgramResult result =
      run({"LC_ALL=C.UTF-8", "LANGUAGE=ro", "STANDWAVE_LOCALEDIR", "STANDWAVE_PROGRAM=" + dir.file("bin/standwave")},
          "10\n20\nnone.txt\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.errors, "standwave: fișierul de măsurători 'none.txt' nu există\n");
}

// The same check for the layout of the build folder, where locale lies directly beside the program
// and not under a neighbouring share folder. Asking for the missing none.txt is a short way to get
// one translated message.
TEST_F(Language, TheProgramAsBuiltFindsTheBuildsCatalogBesideIt) {
  // build/default/standwave and build/default/locale/ro/LC_MESSAGES/standwave.mo.
  for (const char* folder : {"/locale", "/locale/ro", "/locale/ro/LC_MESSAGES"})
    ASSERT_EQ(::mkdir((dir.path() + folder).c_str(), 0755), 0);
  writeFile(dir.file("standwave"), readFile(STANDWAVE_EXE));
  ASSERT_EQ(::chmod(dir.file("standwave").c_str(), 0755), 0);
  writeFile(dir.file("locale/ro/LC_MESSAGES/standwave.mo"), readFile(kCatalogs + "/ro/LC_MESSAGES/standwave.mo"));
  const ProgramResult result =
      run({"LC_ALL=C.UTF-8", "LANGUAGE=ro", "STANDWAVE_LOCALEDIR", "STANDWAVE_PROGRAM=" + dir.file("standwave")},
          "10\n20\nnone.txt\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.errors, "standwave: fișierul de măsurători 'none.txt' nu există\n");
}

}  // namespace
}  // namespace standwave_test
