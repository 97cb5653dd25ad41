// MODRA1 run as a built program: the roads of the dialogue, the flag files it
// leaves for TRACDRV, the reset of the working files and the command lines it
// hands to the command interpreter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "testing/fake_chain.h"
#include "testing/harness.h"

namespace modra1 {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

using Files = std::map<std::string, std::string>;
using Log = std::vector<std::string>;

// The working files of the current chain that the reset deletes.
const std::vector<std::string> kWorkingFiles = {
    "REST.AUX",   "TEMEL1.AUX", "TEMEL2.AUX", "PARAM.AUX",
    "DESNA.AUX",  "RJESE.AUX",  "REARR.AUX",  "DOPUN1.AUX",
    "STRFUN.AUX", "OPBOUN.AUX", "CORRECT.AUX"};
// The files the reset sets aside, and their set-aside names.
const std::vector<std::pair<std::string, std::string>> kSetAside = {
    {"ADJUST.AUX", "ADJUSR.AUX"},
    {"TRACON.AUX", "TRACOR.AUX"},
    {"FLOFLX.AUX", "ZWVURQ.AUX"}};
// The flag files, each expected with its bytes or absent.
const std::vector<std::string> kFlags = {"LOSE.AUX",   "KONSTR.AUX",
                                         "DALJE.AUX",  "DALJE0.AUX",
                                         "DALJE4.AUX", "STEP3.AUX"};

// A domain grid of 41 x 10 knots whose counts name `flows` flow points (the
// eleventh count of record 2); the dialogue reads nothing else of it.
std::string AdjustWithFlows(int flows) {
  return "  41  10   3\r\n 0 0 0 0 0 0 0 0 0 0 " + std::to_string(flows) +
         " 0 0\r\n";
}

// The lines of the reset as MODRA1 hands them over; `tracor`, `adjusr` and
// `zwvurq` say which set-aside copies exist, `floflx` whether FLOFLX.AUX does.
Log ResetLines(bool tracor, bool adjusr, bool floflx, bool zwvurq) {
  Log lines = {"                IF EXIST REST.AUX DEL REST.AUX",
               "              IF EXIST TEME*.AUX DEL TEME*.AUX",
               "              IF EXIST PARAM.AUX DEL PARAM.AUX",
               "              IF EXIST DESNA.AUX DEL DESNA.AUX",
               "              IF EXIST RJESE.AUX DEL RJESE.AUX",
               "              IF EXIST REARR.AUX DEL REARR.AUX",
               "            IF EXIST DOPUN1.AUX DEL DOPUN1.AUX",
               "            IF EXIST STRFUN.AUX DEL STRFUN.AUX",
               "            IF EXIST OPBOUN.AUX DEL OPBOUN.AUX"};
  lines.push_back(tracor ? "            IF EXIST TRACON.AUX DEL TRACON.AUX"
                         : " IF EXIST TRACON.AUX REN TRACON.AUX TRACOR.AUX");
  lines.push_back(adjusr ? "            IF EXIST ADJUST.AUX DEL ADJUST.AUX"
                         : " IF EXIST ADJUST.AUX REN ADJUST.AUX ADJUSR.AUX");
  lines.push_back("          IF EXIST CORRECT.AUX DEL CORRECT.AUX");
  if (floflx) {
    lines.push_back(zwvurq ? "  DEL FLOFLX.AUX"
                           : " IF EXIST FLOFLX.AUX REN FLOFLX.AUX ZWVURQ.AUX");
  }
  return lines;
}

class Modra1Test : public harness::FakeChainTest {
 protected:
  Modra1Test() : FakeChainTest("MODRA1", {"RUHELA", "CMD"}) {}
  void TearDown() override { unsetenv("COMSPEC"); }

  // The working files of a computed pass: every one holds its own name, but
  // ADJUST.AUX, which holds a grid without flow points.
  Files WorkingSet() const {
    Files files;
    for (const std::string& name : kWorkingFiles) files[name] = name;
    for (const auto& [name, aside] : kSetAside) files[name] = name;
    files["ADJUST.AUX"] = AdjustWithFlows(0);
    return files;
  }

  void WriteAll(const Files& files) const {
    for (const auto& [name, bytes] : files) dir().Write(name, bytes);
  }

  // A fresh directory holding the working set less `removed`, with `added`
  // (an added name replaces the working file of that name); the files
  // written.
  Files FreshWith(const Files& added,
                  const std::vector<std::string>& removed = {}) {
    Fresh();
    Files files = WorkingSet();
    for (const std::string& name : removed) files.erase(name);
    for (const auto& [name, bytes] : added) files[name] = bytes;
    WriteAll(files);
    return files;
  }
};

// The state after the reset: the working files gone, the set-aside files
// moved unless a copy was set aside already (then the file itself goes).
void ApplyReset(Files& files) {
  for (const std::string& name : kWorkingFiles) files.erase(name);
  for (const auto& [name, aside] : kSetAside) {
    const auto file = files.find(name);
    if (file == files.end()) continue;
    if (!files.contains(aside)) files[aside] = file->second;
    files.erase(file);
  }
}

struct PathCase {
  const char* name = "";
  Files added = {};                       // besides the working set
  std::vector<std::string> removed = {};  // from the working set
  std::string input = {};                 // the typed lines
  Files flags = {};                       // the flag files left, with bytes
  std::vector<std::string> gone = {};     // deleted by the dialogue itself
  bool reset = false;  // the working files deleted and set aside
  Log started = {};    // programs started through the interpreter
  std::vector<std::string> texts = {};  // console texts shown
  int pauses = 0;
  int menus = 0;  // how often the option menu was shown
};

TEST_F(Modra1Test, EveryRoadLeavesItsFlagsAndFiles) {
  const std::string kNul(1, '\0');
  const PathCase cases[] = {
      {.name = "no tracer points: message 03, empty LOSE.AUX, reset",
       .removed = {"TRACON.AUX"},
       .flags = {{"LOSE.AUX", ""}},
       .reset = true,
       .started = {"RUHELA|03"}},
      {.name = "three patterns: complete, whatever DRAGA.AUX holds",
       .added = {{"DRAGA3.AUX", "p3"}, {"DRAGA.AUX", "field"}},
       .flags = {{"KONSTR.AUX", "   3\r\n"}}},
      {.name = "estimation declined: LOSE.AUX holds the character 0",
       .input = "n\n",
       .flags = {{"LOSE.AUX", kNul + "\r\n"}},
       .texts = {"transport model by using the best fit of a linear "
                 "combination of",
                 "If you are unsatisfied with the processing run MARELTO "
                 "with RETRYING. \n"}},
      {.name = "nothing built yet, A: the pattern without a pause",
       .input = "Y\nA\n",
       .flags = {{"STEP3.AUX", "A\r\n"}},
       .texts = {"There has not been constructed a current pattern yet. If "
                 "you have",
                 "first. Otherwise, you can construct B) only one addy in "
                 "the basin."}},
      {.name = "only the fixed pattern, B without OTOK.AUX: an eddy",
       .added = {{"DRAGA0.AUX", "p0"}},
       .input = "B\n\n",
       .flags = {{"DALJE4.AUX", "B\r\n"}, {"STEP3.AUX", "B\r\n"}},
       .texts = {"Only the fixed current pattern has been constructed. If "
                 "youhave"},
       .pauses = 1},
      {.name = "nothing built yet, b with OTOK.AUX: reset",
       .added = {{"OTOK.AUX", "islands"}},
       .input = "Y\nb\n\n",
       .flags = {{"STEP3.AUX", "b\r\n"}},
       .reset = true,
       .pauses = 1},
      {.name = "nothing built yet, neither A nor B: abort",
       .input = "Y\nx\n",
       .flags = {{"LOSE.AUX", "x\r\n"}}},
      {.name = "another pattern declined: complete",
       .added = {{"DRAGA1.AUX", "p1"}},
       .input = "n\n",
       .flags = {{"KONSTR.AUX", "n\r\n"}},
       .texts = {"\nThere has been constructed 1 current patterns already.\n"}},
      {.name = "another pattern, any letter with WDCMODEL.AUX: like Y",
       .added = {{"DRAGA1.AUX", "p1"}, {"WDCMODEL.AUX", "1"}},
       .input = "q\n\n",
       .flags = {{"STEP3.AUX", "q\r\n"}},
       .gone = {"WDCMODEL.AUX"},
       .reset = true,
       .pauses = 1},
      {.name = "another pattern, any letter without WDCMODEL.AUX: abort",
       .added = {{"DRAGA1.AUX", "p1"}},
       .input = "q\n",
       .flags = {{"LOSE.AUX", "q\r\n"}}},
      {.name = "another pattern without ADJUST.AUX: nothing",
       .added = {{"DRAGA1.AUX", "p1"}},
       .removed = {"ADJUST.AUX"},
       .input = "Y\n"},
      {.name = "option a: the pattern is built on this grid",
       .added = {{"DRAGA1.AUX", "p1"}, {"DRAGA2.AUX", "p2"}},
       .input = "Y\na\n\n",
       .flags = {{"STEP3.AUX", "Y\r\n"}},
       .texts = {"\nThere has been constructed 2 current patterns already.\n",
                 "\nDo you wish the next  pattern field to construct by\n"},
       .pauses = 1,
       .menus = 1},
      {.name = "option B: reset",
       .added = {{"DRAGA1.AUX", "p1"}},
       .input = "y\nB\n\n",
       .flags = {{"STEP3.AUX", "y\r\n"}},
       .reset = true,
       .pauses = 1,
       .menus = 1},
      {.name = "option c without OTOK.AUX: an eddy, no reset",
       .added = {{"DRAGA1.AUX", "p1"}},
       .input = "Y\nc\n\n",
       .flags = {{"DALJE4.AUX", "Y\r\n"}, {"STEP3.AUX", "Y\r\n"}},
       .pauses = 1,
       .menus = 1},
      {.name = "option C with OTOK.AUX: as option b",
       .added = {{"DRAGA1.AUX", "p1"}, {"OTOK.AUX", "islands"}},
       .input = "Y\nC\n\n",
       .flags = {{"STEP3.AUX", "Y\r\n"}},
       .reset = true,
       .pauses = 1,
       .menus = 1},
      {.name = "option d, compose y: the menu again; then declined: abort",
       .added = {{"DRAGA1.AUX", "p1"}},
       .input = "Y\nd\ny\nd\nn\n",
       .flags = {{"LOSE.AUX", "Y\r\n"}},
       .menus = 2},
      {.name = "field not saved as the first, d, compose y: complete",
       .added = {{"DRAGA.AUX", "field"}},
       .input = "Y\nN\nd\ny\n",
       .flags = {{"KONSTR.AUX", "y\r\n"}, {"STEP3.AUX", "N\r\n"}},
       .gone = {"DRAGA.AUX"},
       .texts = {"The current field which has been constructed already can "
                 "be",
                 "\nDo you wish the next  pattern field to construct by\n"},
       .menus = 1},
      {.name = "field not saved after the fixed pattern: the first pattern",
       .added = {{"DRAGA0.AUX", "p0"}, {"DRAGA.AUX", "field"}},
       .input = "n\na\n\n",
       .flags = {{"STEP3.AUX", "n\r\n"}},
       .gone = {"DRAGA.AUX"},
       .texts = {"Do you want to save the present field as the next pattern? "
                 "(Y/N): ",
                 "\nDo you wish the first pattern field to construct by\n"},
       .pauses = 1,
       .menus = 1},
      {.name = "field not saved with WDCMODEL.AUX: no menu, no reset",
       .added = {{"DRAGA1.AUX", "p1"},
                 {"DRAGA.AUX", "field"},
                 {"WDCMODEL.AUX", "1"}},
       .input = "N\n\n",
       .flags = {{"STEP3.AUX", "N\r\n"}},
       .gone = {"DRAGA.AUX", "WDCMODEL.AUX"},
       .pauses = 1},
      {.name = "field not saved, compose declined: abort",
       .added = {{"DRAGA1.AUX", "p1"}, {"DRAGA.AUX", "field"}},
       .input = "N\nd\nx\n",
       .flags = {{"LOSE.AUX", "N\r\n"}},
       .gone = {"DRAGA.AUX"},
       .menus = 1},
      {.name = "field saved with another letter: abort",
       .added = {{"DRAGA1.AUX", "p1"}, {"DRAGA.AUX", "field"}},
       .input = "x\n",
       .flags = {{"LOSE.AUX", "x\r\n"}}},
      {.name = "field saved without ADJUST.AUX: nothing",
       .added = {{"DRAGA1.AUX", "p1"}, {"DRAGA.AUX", "field"}},
       .removed = {"ADJUST.AUX"},
       .input = "Y\n"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Files files = FreshWith(c.added, c.removed);

    const harness::RunResult result = RunProgram(c.input);

    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    Files expected = files;
    for (const std::string& name : c.gone) expected.erase(name);
    if (c.reset) ApplyReset(expected);
    expected.insert(c.flags.begin(), c.flags.end());
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_THAT(dir().FakeLog(), ElementsAreArray(c.started));
    for (const std::string& text : c.texts) {
      EXPECT_THAT(result.out, HasSubstr(text));
    }
    EXPECT_EQ(harness::CountOf(result.out, "Press ENTER to continue"),
              static_cast<size_t>(c.pauses));
    EXPECT_EQ(harness::CountOf(result.out, "(d) Nothing of it."),
              static_cast<size_t>(c.menus));
  }
}

// The whole console of one road, records and empty lines as they come.
TEST_F(Modra1Test, ShowsTheOptionMenuRecordByRecord) {
  FreshWith({{"DRAGA1.AUX", "p1"}});
  const harness::RunResult result = RunProgram("Y\nA\n\n");
  EXPECT_EQ(result.out,
            "\n\n"
            "There has been constructed 1 current patterns already.\n"
            "Do you wish to construct another current pattern? (Y/N): \n"
            "\n\n"
            "\n"
            "Do you wish the next  pattern field to construct by\n"
            "any or both of the two following options:\n"
            "(a) omitting or/and changing data on measurd velocities;"
            "              \n"
            "(b) changing boundary conditions of velocities at the open "
            "bounadries;\n"
            "(c) defining the centre of an eddy in the basin."
            "                      \n"
            "(d) Nothing of it."
            "                                                    \n"
            "\n"
            "Choose one of the options, (a,b c or d): \n"
            "\n\n"
            "\n"
            "Press ENTER to continue \n"
            "\n\n");
}

// The set-aside copies of an earlier pass are never overwritten: the first
// copy of the estimation is the one its closing step restores.
TEST_F(Modra1Test, TheResetKeepsTheFirstSetAsideCopies) {
  struct Case {
    const char* name;
    Files added;
    std::vector<std::string> removed;
    Files after;  // the set-aside files and their originals after the run
  };
  const Case cases[] = {
      {"nothing set aside yet",
       {},
       {},
       {{"ADJUSR.AUX", AdjustWithFlows(0)},
        {"TRACOR.AUX", "TRACON.AUX"},
        {"ZWVURQ.AUX", "FLOFLX.AUX"}}},
      {"every copy set aside already",
       {{"ADJUSR.AUX", "first grid"},
        {"TRACOR.AUX", "first tracer"},
        {"ZWVURQ.AUX", "first flows"}},
       {},
       {{"ADJUSR.AUX", "first grid"},
        {"TRACOR.AUX", "first tracer"},
        {"ZWVURQ.AUX", "first flows"}}},
      {"no FLOFLX.AUX: the set-aside flows stay",
       {{"ZWVURQ.AUX", "first flows"}},
       {"FLOFLX.AUX"},
       {{"ADJUSR.AUX", AdjustWithFlows(0)},
        {"TRACOR.AUX", "TRACON.AUX"},
        {"ZWVURQ.AUX", "first flows"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files added = c.added;
    added["DRAGA1.AUX"] = "p1";
    FreshWith(added, c.removed);
    ASSERT_EQ(RunProgram("Y\nb\n\n").exit_code, 0);
    Files expected = c.after;
    expected["DRAGA1.AUX"] = "p1";
    expected["STEP3.AUX"] = "Y\r\n";
    EXPECT_EQ(Snapshot(), expected);
  }
}

// With COMSPEC naming a program, each command line reaches it behind "/c"
// exactly as written, leading blanks included.
TEST_F(Modra1Test, HandsItsCommandLinesToComspecExactly) {
  struct Case {
    const char* name;
    Files added;
    std::vector<std::string> removed;
    std::string input;
    Log lines;
  };
  const Log kFreshReset = ResetLines(false, false, true, false);
  Log no_tracer = {"       RUHELA 03"};
  for (const std::string& line : kFreshReset) no_tracer.push_back(line);
  Log wind_driven = {"DEL WDCMODEL.AUX"};
  for (const std::string& line : ResetLines(true, true, true, true)) {
    wind_driven.push_back(line);
  }
  const Case cases[] = {
      {"no tracer points", {}, {"TRACON.AUX"}, "", no_tracer},
      {"wind-driven pattern, every copy set aside already",
       {{"DRAGA1.AUX", "p1"},
        {"WDCMODEL.AUX", "1"},
        {"TRACOR.AUX", "t"},
        {"ADJUSR.AUX", "a"},
        {"ZWVURQ.AUX", "z"}},
       {},
       "Y\n\n",
       wind_driven},
      {"option b without FLOFLX.AUX",
       {{"DRAGA1.AUX", "p1"}},
       {"FLOFLX.AUX"},
       "Y\nb\n\n",
       ResetLines(false, false, false, false)},
      {"field not saved with WDCMODEL.AUX",
       {{"DRAGA1.AUX", "p1"}, {"DRAGA.AUX", "f"}, {"WDCMODEL.AUX", "1"}},
       {},
       "N\n\n",
       {"   DEL DRAGA.AUX", "DEL WDCMODEL.AUX"}},
      {"saved with fixed flows and ABCDEF.AUX there",
       {{"DRAGA1.AUX", "p1"},
        {"DRAGA.AUX", "f"},
        {"ABCDEF.AUX", "copy"},
        {"ADJUST.AUX", AdjustWithFlows(2)}},
       {},
       "Y\n\n",
       [&] {
         Log lines = {"            IF EXIST FLOFLX.AUX DEL FLOFLX.AUX"};
         for (const std::string& line : kFreshReset) lines.push_back(line);
         return lines;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWith(c.added, c.removed);
    setenv("COMSPEC", "CMD", 1);
    const harness::RunResult result = RunProgram(c.input);
    unsetenv("COMSPEC");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    Log expected;
    for (const std::string& line : c.lines)
      expected.push_back("CMD|/c " + line);
    EXPECT_THAT(dir().FakeLog(), ElementsAreArray(expected));
  }
}

// Step 13 over the patterns built so far, the flow points of ADJUST.AUX and
// an ABCDEF.AUX of an earlier pass: which DALJE file is left and with what,
// whether the fixed-flow notice is shown, whether the basin selection is
// rewritten (ABCDEF.AUX missing) or FLOFLX.AUX deleted (ABCDEF.AUX there),
// and whether the working files are reset.
TEST_F(Modra1Test, SavedFieldMatrix) {
  struct Case {
    int highest;  // -1: no pattern
    int flows;
    bool abcdef;
    const char* flag;
    const char* bytes;
    bool notice;
  };
  const Case cases[] = {
      {-1, 0, false, "DALJE.AUX", "  -1\r\n", false},
      {-1, 0, true, "DALJE.AUX", "  -1\r\n", false},
      {-1, 1, false, "DALJE0.AUX", "  -1\r\n", false},
      {-1, 1, true, "DALJE0.AUX", "  -1\r\n", false},
      {-1, 200, false, "DALJE0.AUX", "  -1\r\n", false},
      {0, 0, false, "DALJE.AUX", "   0\r\n", false},
      {0, 0, true, "DALJE.AUX", "   0\r\n", false},
      {0, 1, false, "DALJE0.AUX", "", true},
      {0, 1, true, "DALJE.AUX", "", true},
      {1, 0, false, "DALJE.AUX", "   1\r\n", false},
      {2, 0, true, "DALJE.AUX", "   2\r\n", false},
      {2, 127, true, "DALJE.AUX", "", true},
      // Above 127 flow points an 8-bit count would wrap negative and skip
      // the notice while the selection is still rewritten.
      {2, 128, false, "DALJE0.AUX", "", true},
      {1, 200, false, "DALJE0.AUX", "", true},
      {1, 200, true, "DALJE.AUX", "", true},
  };
  const std::string kBasin = "Title\r\nG, 1, 2, 3, 4\r\nF, 1, 2, 3\r\n";
  const std::string kDomain = "DOC\\B.BAY\r\nline 2\r\nline 3\r\nline 4\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "highest " << c.highest << ", flows " << c.flows
                 << ", ABCDEF.AUX " << c.abcdef);
    Files added = {{"ADJUST.AUX", AdjustWithFlows(c.flows)},
                   {"DRAGA.AUX", "field"},
                   {"DOMAIN.AUX", kDomain},
                   {"INDCOL.DAT", "4 14\r\n"}};
    if (c.highest >= 0) {
      added["DRAGA" + std::to_string(c.highest) + ".AUX"] = "pattern";
    }
    if (c.abcdef) added["ABCDEF.AUX"] = "earlier copy";
    const Files files = FreshWith(added);
    dir().MakeDir("DOC");
    dir().Write("DOC\\B.BAY", kBasin);

    // The estimation question (no pattern only), the save question, then
    // enough lines for every pause.
    const harness::RunResult result =
        RunProgram(c.highest < 0 ? "Y\nY\n\n\n\n" : "Y\n\n\n\n");

    EXPECT_EQ(result.exit_code, 0) << result.err;
    const bool rewrite = c.flows > 0 && !c.abcdef;
    const bool reset = c.notice || rewrite;
    Files expected = files;
    if (reset) ApplyReset(expected);
    if (c.flows > 0 && c.abcdef) expected.erase("FLOFLX.AUX");
    if (c.flows > 0 && c.abcdef && reset) expected.erase("ZWVURQ.AUX");
    if (rewrite) {
      expected["ABCDEF.AUX"] = dir().Read("ABCDEF.AUX");
      expected["DOMAIN.AUX"] = dir().Read("DOMAIN.AUX");
      EXPECT_THAT(expected["DOMAIN.AUX"], testing::StartsWith("ABCDEF.AUX "));
      EXPECT_THAT(expected["ABCDEF.AUX"], HasSubstr("G, 1, 2, 3, 4"));
      EXPECT_THAT(expected["ABCDEF.AUX"], Not(HasSubstr("F, 1, 2, 3")));
    }
    expected[c.flag] = c.bytes;
    expected["STEP3.AUX"] = "Y\r\n";
    EXPECT_EQ(Snapshot(), expected);
    EXPECT_EQ(result.out.find("There can be fixed flows in your basin.") !=
                  std::string::npos,
              c.notice);
    EXPECT_EQ(result.out.find("WARNING!") != std::string::npos, rewrite);
  }
}

// Flag files left by an earlier pass are replaced, not a run-time error:
// TRACDRV leaves DALJE4.AUX and LOSE.AUX for the next pass of the dialogue.
// Only the abort keeps a LOSE.AUX that is there.
TEST_F(Modra1Test, FlagsOfAnEarlierPassAreReplacedButTheAbortKeepsLose) {
  struct Case {
    const char* name;
    Files added;
    std::vector<std::string> removed;
    std::string input;
    Files flags;  // the flag files after the run
  };
  const Files kStale = {{"KONSTR.AUX", "stale"}, {"DALJE.AUX", "stale"},
                        {"DALJE0.AUX", "stale"}, {"DALJE4.AUX", "stale"},
                        {"LOSE.AUX", "stale"},   {"STEP3.AUX", "stale"}};
  auto with = [&](Files flags) {
    Files all = kStale;
    for (const auto& [name, bytes] : flags) all[name] = bytes;
    return all;
  };
  const Case cases[] = {
      {"LOSE.AUX of step 1", {}, {"TRACON.AUX"}, "", with({{"LOSE.AUX", ""}})},
      {"KONSTR.AUX of three patterns",
       {{"DRAGA3.AUX", "p"}},
       {},
       "",
       with({{"KONSTR.AUX", "   3\r\n"}})},
      {"KONSTR.AUX and STEP3.AUX of the compose answer",
       {{"DRAGA.AUX", "f"}},
       {},
       "Y\nN\nd\nY\n",
       with({{"KONSTR.AUX", "Y\r\n"}, {"STEP3.AUX", "N\r\n"}})},
      {"DALJE4.AUX of an eddy",
       {{"DRAGA1.AUX", "p"}},
       {},
       "Y\nc\n\n",
       with({{"DALJE4.AUX", "Y\r\n"}, {"STEP3.AUX", "Y\r\n"}})},
      {"DALJE.AUX of a saved field",
       {{"DRAGA1.AUX", "p"}, {"DRAGA.AUX", "f"}},
       {},
       "Y\n\n",
       with({{"DALJE.AUX", "   1\r\n"}, {"STEP3.AUX", "Y\r\n"}})},
      {"DALJE0.AUX of a first field with fixed flows",
       {{"DRAGA.AUX", "f"},
        {"ABCDEF.AUX", "copy"},
        {"ADJUST.AUX", AdjustWithFlows(1)}},
       {},
       "Y\nY\n\n",
       with({{"DALJE0.AUX", "  -1\r\n"}, {"STEP3.AUX", "Y\r\n"}})},
      {"the abort keeps LOSE.AUX", {}, {}, "n\n", kStale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWith(c.added, c.removed);
    WriteAll(kStale);
    const harness::RunResult result = RunProgram(c.input);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_THAT(result.err, Not(HasSubstr("run-time error")));
    for (const std::string& flag : kFlags) {
      EXPECT_EQ(dir().Read(flag), c.flags.at(flag)) << flag;
    }
  }
}

// Answers that run out end the dialogue with a run-time error and no flag,
// so that the driver that started it does not go on as if it had decided.
TEST_F(Modra1Test, EndOfInputIsARunTimeErrorWithoutFlags) {
  const std::string inputs[] = {"", "Y\n", "Y\nb\n"};
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    FreshWith({{"DRAGA1.AUX", "p1"}});
    const harness::RunResult result = RunProgram(input);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("run-time error"));
    for (const std::string& flag : kFlags) {
      EXPECT_FALSE(dir().Exists(flag)) << flag;
    }
  }
}

}  // namespace
}  // namespace modra1
