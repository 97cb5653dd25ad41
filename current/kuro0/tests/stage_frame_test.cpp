// KURO0's frame: the opening question and its abort path, the boxes as they
// come out on a non-terminal screen, run-time errors and silent ends.
#include <map>

#include "current/kuro0/tests/stage_fixture.h"

namespace kuro0 {
namespace {

using StageFrameTest = StageTest;

// Repeats a whole string, which may be several bytes or a full CR LF record, where the
// std::string(n, c) constructor repeats only a single char; n = 0 gives "".
std::string Times(const std::string& text, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += text;
  return out;
}

const std::string kQuestion =
    "Do you wish to continue the processing? (Y/N): \n";
// Expected only after an abort with tail 00 that got past deleting IZVOR.AUX and writing LOSE.AUX.
// An abort with tail 01 prints two line ends in its place.
const std::string kHints =
    "\n\na) In case you have defined flow rates incorrectly restart,\n"
    "   MARELTO with RETRYING.\n\n\n"
    "b) In case you wish to change the grid, restart\n"
    "   MARELTO without RETRYING.\n";

// One run of the table below: changes to the files SetUp wrote, the program argument and the typed
// input, then what must be left on disk and on the console.
struct AbortCase {
  const char* name;
  const char* tail;
  // Empty content writes an empty file here, whereas in EndCase below it removes the file.
  std::map<std::string, std::string> add;  // files written before the run
  std::vector<std::string> remove;         // files removed before the run
  // One line per read. Rows that continue with OPBOUN.AUX present need a second line end for the
  // "Press ENTER" pause after the summary box; with TOPOGH.AUX alone, "q\n" is enough.
  const char* input;
  int exit_code;
  std::vector<std::string> present;
  std::vector<std::string> absent;
  const char* lose;        // LOSE.AUX afterwards ("" for none)
  // Only the tail is compared, so the opening box before the question is not checked here, and ""
  // accepts whatever was printed.
  std::string output_end;  // the console output ends with it
};

TEST_F(StageFrameTest, OpeningQuestionAbortsOrContinues) {
  const AbortCase cases[] = {
      {"00 aborts, OPBOUN present",
       "00",
       {{"OPBOUN.AUX", ""}},
       {},
       "N\n",
       0,
       {"OPBOUN.AUX"},
       {"IZVOR.AUX", "SLOJ.AUX", "USERF.AUX", "ADJUST.AUX"},
       "N\r\n",
       kQuestion + kHints},
      {"00 aborts, TOPOGH present",
       "00",
       {{"TOPOGH.AUX", "x"}},
       {},
       "N\n",
       0,
       {},
       {"IZVOR.AUX", "SLOJ.AUX", "TOPOGH.AUX", "ADJUST.AUX"},
       "N\r\n",
       kQuestion + kHints},
      {"01 aborts at once",
       "01",
       {{"OPBOUN.AUX", ""}, {"TOPOGH.AUX", "x"}},
       {},
       "n\n",
       0,
       {"SLOJ.AUX", "TOPOGH.AUX"},
       {"IZVOR.AUX", "ADJUST.AUX"},
       "n\r\n",
       kQuestion + "\n\n"},
      {"abort without IZVOR leaves nothing",
       "00",
       {{"OPBOUN.AUX", ""}},
       {"IZVOR.AUX"},
       "N\n",
       0,
       {"SLOJ.AUX"},
       {"ADJUST.AUX"},
       "",
       kQuestion},
      {"abort with LOSE present",
       "00",
       {{"OPBOUN.AUX", ""}, {"LOSE.AUX", "old"}},
       {},
       "N\n",
       1,
       {"SLOJ.AUX"},
       {"IZVOR.AUX", "ADJUST.AUX"},
       "old",
       kQuestion},
      {"abort without SLOJ ends after the hints",
       "00",
       {{"TOPOGH.AUX", "x"}},
       {"SLOJ.AUX"},
       "N\n",
       0,
       {"TOPOGH.AUX"},
       {"IZVOR.AUX", "ADJUST.AUX"},
       "N\r\n",
       kQuestion + kHints},
      {"Y continues",
       "00",
       {{"OPBOUN.AUX", ""}},
       {},
       "Y\n\n",
       0,
       {"IZVOR.AUX", "ADJUST.AUX", "SLOJ.AUX"},
       {},
       "",
       "\n\n\n\n\n\n"},
      {"a blank line continues",
       "00",
       {{"OPBOUN.AUX", ""}},
       {},
       "\n\n",
       0,
       {"ADJUST.AUX"},
       {},
       "",
       "\n\n\n\n\n\n"},
      {"another letter continues",
       "01",
       {{"TOPOGH.AUX", "x"}},
       {},
       "q\n",
       0,
       {"ADJUST.AUX", "TOPOGH.AUX"},
       {},
       "",
       "m.\n\n\n\n"},
      {"without INDCOL nothing happens",
       "00",
       {{"OPBOUN.AUX", ""}},
       {"INDCOL.DAT"},
       "N\n",
       0,
       {"IZVOR.AUX", "SLOJ.AUX"},
       {"ADJUST.AUX", "USERF.AUX"},
       "",
       ""},
      {"end of input at the question",
       "00",
       {{"OPBOUN.AUX", ""}},
       {},
       "",
       1,
       {"IZVOR.AUX"},
       {"ADJUST.AUX"},
       "",
       "(Y/N): \n"},
  };
  for (const AbortCase& c : cases) {
    // All rows share one directory, so the inputs that an earlier abort deleted are written anew
    // by calling SetUp by hand.
    SetUp();
    // SetUp does not touch these names. A LOSE.AUX left by the first row, for example, would turn
    // the abort of the second row into exit code 1.
    for (const char* name :
         {"OPBOUN.AUX", "TOPOGH.AUX", "LOSE.AUX", "ADJUST.AUX", "USERF.AUX"}) {
      dir.Remove(name);
    }
    // Applied after SetUp so that a row can override it; a name in both lists would end up
    // removed.
    for (const auto& [name, bytes] : c.add) dir.Write(name, bytes);
    for (const std::string& name : c.remove) dir.Remove(name);
    const harness::RunResult result = Run(c.input, std::string(c.tail));
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name << result.err;
    for (const std::string& name : c.present) {
      EXPECT_TRUE(dir.Exists(name)) << c.name << ": " << name;
    }
    for (const std::string& name : c.absent) {
      EXPECT_FALSE(dir.Exists(name)) << c.name << ": " << name;
    }
    EXPECT_EQ(dir.Read("LOSE.AUX"), c.lose) << c.name;
    const std::string& out = result.out;
    // The size test must come first: the sizes are unsigned, so with a shorter output the
    // difference would wrap to a huge position and compare would throw.
    EXPECT_TRUE(out.size() >= c.output_end.size() &&
                out.compare(out.size() - c.output_end.size(),
                            c.output_end.size(), c.output_end) == 0)
        << c.name << ": " << out;
  }
}

// SetUp writes neither OPBOUN.AUX nor TOPOGH.AUX. The input is empty, so exit code 0 also shows
// that the run waits for no key: end of input at a read is a run-time error.
TEST_F(StageFrameTest, NoQuestionWithoutOpenBoundariesOrDepthField) {
  const harness::RunResult result = Run("");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.find("Do you wish"), std::string::npos);
  EXPECT_TRUE(dir.Exists("ADJUST.AUX"));
}

// A read-only OPBOUN.AUX or TOPOGH.AUX is an input the stage reads, so it
// brings the opening question; an abort then deletes a read-only TOPOGH.AUX.
TEST_F(StageFrameTest, ReadOnlyInputsBringTheOpeningQuestion) {
  for (const char* name : {"OPBOUN.AUX", "TOPOGH.AUX"}) {
    SetUp();
    // LOSE.AUX from the first pass would make the second abort fail. The read-only file of that
    // pass has to go as well, or it would bring the question in place of the file under test.
    for (const char* old : {"OPBOUN.AUX", "TOPOGH.AUX", "LOSE.AUX"}) {
      dir.Remove(old);
    }
    dir.Write(name, "");
    MakeReadOnly(name);
    const harness::RunResult result = Run("N\n");
    EXPECT_EQ(result.exit_code, 0) << name << result.err;
    EXPECT_NE(result.out.find(kQuestion + kHints), std::string::npos)
        << name << ": " << result.out;
    EXPECT_EQ(dir.Read("LOSE.AUX"), "N\r\n") << name;
    // This tests a deletion only in the second pass; in the first, TOPOGH.AUX was never written.
    EXPECT_FALSE(dir.Exists("TOPOGH.AUX")) << name;
  }
}

// The length counts characters, not bytes, since the line-drawing character takes three bytes in
// UTF-8.
std::string Rule(int n) { return Times("═", n); }

// Compares the whole output for equality, so a changed blank, line end or order of the boxes fails
// it.
TEST_F(StageFrameTest, BoxesComeOutLineByLineOnANonTerminalScreen) {
  dir.Write("OPBOUN.AUX", "2 1 0 1 1 7 100 1 1 0\r\n");
  const harness::RunResult result = Run("y\n\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // A row is 2 + 1 + 40 + 1 + 2 = 46 columns, the width of the blank rows above and below the box.
  // The nine empty rows come out before the five text lines, which are 34 columns wide and carry
  // no frame.
  const std::string side = "  ║" + std::string(40, ' ') + "║  \n";
  const std::string opening = std::string(46, ' ') + "\n" +
                              std::string(46, ' ') + "\n" + "  ╔" + Rule(40) +
                              "╗  \n" + Times(side, 9) +
                              "  If you are unsatisfied either   \n"
                              "by the way that the topography of \n"
                              "bottom  has been reconstructed or \n"
                              "the flow rates have been defined, \n"
                              "  YOU CAN  ABORT THE PROCESSING.  \n"
                              "  ╚" +
                              Rule(40) + "╝  \n" + std::string(46, ' ') + "\n";
  // Here a row is 1 + 1 + 51 + 1 + 2 = 56 columns; the prompt's 26 characters and 30 blanks fill
  // the same width.
  const std::string summary =
      std::string(56, ' ') + "\n ╔" + Rule(51) + "╗  \n" +
      " ║  The number of originally defined open boundaries ║  \n"
      " ║  is equal to  1,  while  the number  of  accepted ║  \n"
      " ║  boundaries is equal to  1. If you are unsatisfied║  \n"
      " ║  with the  accepted  open boundaries then,  after ║  \n"
      " ║  displaying the  illustration  with  all  objects ║  \n"
      " ║  defining  data on  hydrodynamics,  you can abort ║  \n"
      " ║                 the processing.                   ║  \n"
      " ╚" +
      Rule(51) + "╝  \n" + std::string(56, ' ') + "\n" +
      " Press ENTER to continue. " + std::string(30, ' ') + "\n";
  EXPECT_EQ(result.out, opening + "\n\n\n\n" + kQuestion +
                            "\nThe average depth is equal    10.00 m.\n\n\n\n" +
                            summary + "\n\n\n\n\n\n");
}

struct SummaryCase {
  const char* name;
  std::string boundaries;  // OPBOUN.AUX
  const char* shown;       // both counts as the box shows them
  // Zero means that REST.AUX must not exist at all, not that it is empty.
  size_t segments;         // records of REST.AUX
};

TEST_F(StageFrameTest, SummaryCountsShowTwoCharacters) {
  const SummaryCase cases[] = {
      {"no records", "", " 0", 0},
      // 101 records on one line: only 100 are read, and each makes a
      // segment of the OpenBoundary run the earlier ones left.
      {"last two digits of 100", Times("2 2 0 1 1 4 100 1 1 0\r\n", 101), "00",
       100},
  };
  // No SetUp between rows: an answer of "y" leaves the inputs in place, so only the products
  // checked below are removed.
  for (const SummaryCase& c : cases) {
    dir.Remove("ADJUST.AUX");
    dir.Remove("REST.AUX");
    dir.Write("OPBOUN.AUX", c.boundaries);
    const harness::RunResult result = Run("y\n\n");
    ASSERT_EQ(result.exit_code, 0) << c.name << result.err;
    // The first count is capped too: with 101 records it stands at 100 and shows as "00".
    EXPECT_NE(
        result.out.find(std::string(" ║  is equal to ") + c.shown + ",  while"),
        std::string::npos)
        << c.name << ": " << result.out;
    EXPECT_NE(result.out.find(std::string(" ║  boundaries is equal to ") +
                              c.shown + ". If"),
              std::string::npos)
        << c.name << ": " << result.out;
    EXPECT_EQ(dir.Exists("REST.AUX"), c.segments > 0) << c.name;
    if (c.segments > 0) {
      EXPECT_EQ(RecordsOf(dir.Read("REST.AUX")).size(), c.segments) << c.name;
    }
    EXPECT_TRUE(dir.Exists("ADJUST.AUX")) << c.name;
  }
}

// std::nullopt runs the program with no argument at all. The complaint comes before the files are
// touched and still ends with exit code 0.
TEST_F(StageFrameTest, WithoutArgumentTheStageOnlyComplains) {
  const harness::RunResult result = Run("", std::nullopt);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "Fool, where are arguments?\n");
  EXPECT_FALSE(dir.Exists("USERF.AUX"));
  EXPECT_TRUE(dir.Exists("IZVOR.AUX"));
}

struct EndCase {
  const char* name;
  // Since "" already means removal, "@empty" stands for a file with no bytes.
  std::map<std::string, std::string> files;  // "" content: file removed
  std::string tail;
  int exit_code;
  const char* statement;  // in the run-time error line (exit code 1)
  // Shows how far the run got: true in the rows that fail on the basin file's content or on
  // SLOJ.AUX, false where the argument, IZVOR.AUX, DOMAIN.AUX or the opening of the basin file
  // ends it earlier.
  bool userf;             // USERF.AUX left behind
};

// An unreadable record 1 of IZVOR.AUX ends the stage silently because ReadWaterMask tests the
// status of that read; later records raise an error naming the file. In "2 3 3" the count 2 asks
// for 2 * 2 = 4 pair numbers and only two follow.
TEST_F(StageFrameTest, RunTimeErrorsAndSilentEnds) {
  // A valid mask, so that the rows with a bad record 1 or 2 can fail only there.
  const std::string mask = AllWaterRows(10, 9);
  const EndCase cases[] = {
      {"tail not a number", {}, "xx", 1, "ARGUMENT", false},
      {"IZVOR missing", {{"IZVOR.AUX", ""}}, "00", 1, "IZVOR.AUX", false},
      {"IZVOR record 1 unreadable",
       {{"IZVOR.AUX", "ten 9 7 0 9 0\n0\n" + mask}},
       "00",
       0,
       "",
       false},
      {"IZVOR record 1 cut short",
       {{"IZVOR.AUX", "10 9 7\n"}},
       "00",
       0,
       "",
       false},
      {"IZVOR record 2 malformed",
       {{"IZVOR.AUX", "10 9 7 0 9 0\ntwo 1 1\n" + mask}},
       "00",
       1,
       "IZVOR.AUX",
       false},
      {"IZVOR source pair missing",
       {{"IZVOR.AUX", "10 9 7 0 9 0\n2 3 3\n" + mask}},
       "00",
       1,
       "IZVOR.AUX",
       false},
      {"IZVOR mask too short",
       {{"IZVOR.AUX", "10 9 7 0 9 0\n0\n" + AllWaterRows(9, 9)}},
       "00",
       1,
       "IZVOR.AUX",
       false},
      {"IZVOR mask with a letter",
       {{"IZVOR.AUX", "10 9 7 0 9 0\n0\n111x11111\n" + AllWaterRows(9, 9)}},
       "00",
       1,
       "IZVOR.AUX",
       false},
      {"DOMAIN missing", {{"DOMAIN.AUX", ""}}, "00", 1, "DOMAIN.AUX", false},
      {"DOMAIN line 2 malformed",
       {{"DOMAIN.AUX", "DOC\\BAY1.BAY\r\n1 1 one 0 1\r\n0 0 0\r\n"}},
       "00",
       1,
       "DOMAIN.AUX",
       false},
      {"DOMAIN without line 3",
       {{"DOMAIN.AUX", "DOC\\BAY1.BAY\r\n1 1 1 0 1\r\n"}},
       "00",
       1,
       "DOMAIN.AUX",
       false},
      {"basin file missing",
       {{"DOC\\BAY1.BAY", ""}},
       "00",
       1,
       "BAY1.BAY",
       false},
      {"basin file empty", {{"DOC\\BAY1.BAY", "@empty"}}, "00", 0, "", true},
      {"SLOJ missing", {{"SLOJ.AUX", ""}}, "00", 0, "", true},
      {"SLOJ malformed", {{"SLOJ.AUX", "deep\r\n"}}, "00", 1, "SLOJ.AUX", true},
      {"SLOJ empty", {{"SLOJ.AUX", "@empty"}}, "00", 1, "SLOJ.AUX", true},
  };
  for (const EndCase& c : cases) {
    SetUp();
    // Rows that get far enough leave this file behind, which would spoil the check of the next
    // row.
    dir.Remove("USERF.AUX");
    for (const auto& [name, bytes] : c.files) {
      if (bytes.empty()) {
        dir.Remove(name);
      } else {
        dir.Write(name, bytes == "@empty" ? "" : bytes);
      }
    }
    const harness::RunResult result = Run("", c.tail);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name << result.err;
    EXPECT_FALSE(dir.Exists("ADJUST.AUX")) << c.name;
    EXPECT_EQ(dir.Exists("USERF.AUX"), c.userf) << c.name;
    if (c.exit_code == 0) {
      EXPECT_EQ(result.out, "") << c.name;
      EXPECT_EQ(result.err, "") << c.name;
    } else {
      // rfind with position 0 matches only at the start, so nothing may precede the error on the
      // error stream.
      EXPECT_EQ(result.err.rfind("\nrun-time error F", 0), 0u)
          << c.name << ": " << result.err;
      EXPECT_NE(result.err.find(c.statement), std::string::npos)
          << c.name << ": " << result.err;
    }
  }
}

// A pipe in place of a file the stage writes ends it with the run-time error
// of the open instead of blocking it for a reader that never comes.
TEST_F(StageFrameTest, APipeInPlaceOfAProductIsARunTimeError) {
  for (const char* name : {"HYDROD.AUX", "USERF.AUX"}) {
    SetUp();
    // mkfifo fails on an existing name, and the other product must not be a pipe left from the
    // pass before.
    for (const char* old : {"HYDROD.AUX", "USERF.AUX"}) dir.Remove(old);
    ASSERT_EQ(mkfifo(dir.PathOf(name).c_str(), 0644), 0) << name;
    // Calls the harness directly because the fixture's Run has no parameter for the time limit.
    const harness::RunResult result =
        harness::Run(dir, harness::BuiltProgram("KURO0"), "00", "", 10);
    ASSERT_FALSE(result.timed_out) << name;
    EXPECT_EQ(result.exit_code, 1) << name;
    EXPECT_NE(result.err.find(std::string("OPEN(") + name + ")"),
              std::string::npos)
        << name << ": " << result.err;
    EXPECT_FALSE(dir.Exists("ADJUST.AUX")) << name;
    dir.Remove(name);
  }
}

TEST_F(StageFrameTest, EndOfInputAtAPauseIsARunTimeError) {
  // This basin record makes the run pause for a key; the same empty input ends with exit code 0
  // when the basin file has only its title.
  WriteBasin("G, 4.5 4.5 2000 0\r\n");
  const harness::RunResult result = Run("");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("READ(*)"), std::string::npos) << result.err;
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

}  // namespace
}  // namespace kuro0
