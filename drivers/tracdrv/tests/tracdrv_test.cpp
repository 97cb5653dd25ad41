// Tests of TRACDRV: the built driver walks its passes against the fake
// outside programs, and the log of starts is compared with the pass the
// markers call for.
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "testing/fake_chain.h"
#include "testing/harness.h"

namespace tracdrv {
namespace {

using harness::Concat;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;

using Log = std::vector<std::string>;

// The programs a pass can start, named without .EXE. RUHELA is the one that appears in the log for
// toolkit::ShowMessage, so message 02 is logged as RUHELA|02.
const std::vector<std::string> kStartedPrograms = {
    "RUHELA",  "MODRA1",   "PATCLOSE", "VENDUS",  "KURO0",   "GRID",
    "OMITTER", "TELAMO0",  "TELAMO1",  "TELAMO2", "TELAMO3", "KURO1",
    "KURO2",   "BANDSOLV", "KURO4",    "KURO5",   "PIKTA1",  "PELIX1"};

// A directory where a pass has computed a field: the next pass begins with
// the pattern dialogue.
const std::vector<std::string> kComputedPass = {
    "DOMAIN.AUX", "POMOC.AUX", "IZVOR.AUX", "ADJUST.AUX", "TEMEL1.AUX",
    "TEMEL2.AUX", "PARAM.AUX", "DESNA.AUX", "RJESE.AUX"};

// The grid rebuild of a pass without ADJUST.AUX, each stage leaving its
// product.
const char kRebuildScenario[] =
    "VENDUS * create IZVOR.AUX\n"
    "KURO0 * create ADJUST.AUX\n";
// A log entry is the program's name, a bar and its arguments; nothing follows the bar when there
// are none. GRID appears once because OMITTER leaves no OMIT.AUX in the plain rebuild.
const Log kRebuildStarts = {"VENDUS|1", "KURO0|01", "GRID|1", "OMITTER|"};

// Expected on the output when GRID leaves LOSE.AUX, on its first run or on the repeat.
const char kRestartText[] = "\n Restart the same option with RETRAYING.\n";

class TracdrvTest : public harness::FakeChainTest {
 protected:
  TracdrvTest() : FakeChainTest("TRACDRV", kStartedPrograms) {}

  // Each scenario line names a program, which of its starts is meant (* for each one) and what it
  // then does. "KURO0 2 create ADJUST.AUX" leaves the file on the second start only, so the first
  // counts as a failure.
  harness::RunResult Run(std::string_view scenario,
                         std::string_view keys = {}) {
    dir().SetScenario(scenario);
    return RunProgram(keys, 30);
  }
};

// Both runs end in PassStart: the first for want of DOMAIN.AUX, the second for want of POMOC.AUX.
// The flags must be gone even though no stage ran.
TEST_F(TracdrvTest, TheStartClearsTheFlagsAndAPassNeedsItsInputs) {
  const std::vector<std::string> flags = {
      "LOSE.AUX",  "ANALYSIS.AUX", "OPIS.AUX",   "CRTEZ.AUX",
      "DALJE.AUX", "DALJE0.AUX",   "DALJE4.AUX", "STEP3.AUX"};
  TouchAll(flags);
  harness::RunResult result = Run("");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(dir().FakeLog(), ElementsAre("RUHELA|02"));
  ExpectAbsent(flags);

  // The log would otherwise still hold the first run's RUHELA|02 in front of the new entry.
  dir().Remove("FAKE.LOG");
  Touch("DOMAIN.AUX");
  result = Run("");
  EXPECT_THAT(dir().FakeLog(), ElementsAre("RUHELA|12"));
}

// Without ADJUST.AUX the first pass skips the dialogue and rebuilds the grid. BANDSOLV leaves
// RJESE.AUX, so a second pass begins; ADJUST.AUX now exists, and MODRA1's first start leaves
// KONSTR.AUX, which brings in PATCLOSE and the end.
TEST_F(TracdrvTest, AFirstPassRebuildsTheGridAndComputesAField) {
  TouchAll({"DOMAIN.AUX", "POMOC.AUX"});
  const harness::RunResult result =
      Run(std::string(kRebuildScenario) +
          "TELAMO0 1 create TEMEL1.AUX\nTELAMO3 1 create TEMEL2.AUX\n"
          "KURO1 1 create PARAM.AUX\nKURO2 1 create DESNA.AUX\n"
          "BANDSOLV 1 create RJESE.AUX\nKURO4 1 create DRAGA.AUX\n"
          "KURO5 1 create CRTEZ.AUX\nMODRA1 1 create KONSTR.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAreArray(
                  Concat({kRebuildStarts,
                          {"TELAMO0|", "TELAMO1|", "TELAMO2|", "TELAMO3|01",
                           "KURO1|", "KURO2|", "BANDSOLV|", "KURO4|", "KURO5|",
                           "PIKTA1|", "MODRA1|", "PATCLOSE|"}})));
  // RightHandSide creates this marker empty, and nothing after it in the pass takes it away.
  EXPECT_TRUE(dir().Exists("STEP3.AUX"));
  EXPECT_EQ(dir().Read("STEP3.AUX"), "");
}

// RJESE.AUX is among the files of a computed pass, so a flag that was overlooked would show up as
// further starts in the log.
TEST_F(TracdrvTest, StopFlagsAfterThePatternDialogue) {
  struct Case {
    std::string flags;  // created by MODRA1
    Log starts;
  };
  const Case cases[] = {
      {"LOSE.AUX", {"MODRA1|"}},
      {"DALJE.AUX", {"MODRA1|"}},
      {"DALJE0.AUX", {"MODRA1|"}},
      {"DALJE4.AUX", {"MODRA1|"}},
      {"KONSTR.AUX", {"MODRA1|", "PATCLOSE|"}},
      // The estimation's own flags come first: no closing step.
      {"DALJE.AUX KONSTR.AUX", {"MODRA1|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Fresh();
    TouchAll(kComputedPass);
    std::string scenario;
    // Splits the flags at blanks, one scenario line for each. "DALJE.AUX KONSTR.AUX" gives
    // positions 0 to 9, then 10 to 20; start becomes 21, past the size of 20, and the loop ends.
    for (size_t start = 0; start < c.flags.size();) {
      size_t end = c.flags.find(' ', start);
      // The last name has no blank behind it. Left at npos, end + 1 would wrap round to 0 and the
      // loop would never finish.
      if (end == std::string::npos) end = c.flags.size();
      scenario +=
          "MODRA1 1 create " + c.flags.substr(start, end - start) + "\n";
      start = end + 1;
    }
    const harness::RunResult result = Run(scenario);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(dir().FakeLog(), ElementsAreArray(c.starts));
  }
}

TEST_F(TracdrvTest, PatternDialogueKeepsOrSetsAsideTheGrid) {
  // ADJUST.AUX kept: the next field is computed on the same grid.
  TouchAll(kComputedPass);
  // The first MODRA1 leaves no flag and keeps ADJUST.AUX, so only the field stages run. DALJE.AUX
  // comes with the second start, to end the pass that RJESE.AUX calls for.
  Run("MODRA1 2 create DALJE.AUX\nKURO4 1 create DRAGA.AUX\n"
      "KURO5 1 create CRTEZ.AUX\n");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("MODRA1|", "KURO4|", "KURO5|", "PIKTA1|", "MODRA1|"));

  // ADJUST.AUX set aside: the grid is rebuilt first.
  Fresh();
  TouchAll(kComputedPass);
  // The LOSE.AUX left by KURO4 does not end the driver at once: the loop test finds RJESE.AUX, and
  // the next pass stops on the flag after MODRA1.
  Run(std::string("MODRA1 1 delete ADJUST.AUX\nKURO4 1 create LOSE.AUX\n") +
      kRebuildScenario);
  EXPECT_THAT(dir().FakeLog(),
              ElementsAreArray(Concat(
                  {{"MODRA1|"}, kRebuildStarts, {"KURO4|", "MODRA1|"}})));
}

// A dialogue that could not start or ended in failure decided nothing: the
// driver says so and ends instead of repeating the pass (RJESE.AUX is there)
// and asking again without end. Its flags, when it left one, still count.
TEST_F(TracdrvTest, APatternDialogueThatFailedEndsTheDriver) {
  struct Case {
    const char* name;
    std::string scenario;
    bool installed;
    Log starts;
    std::string said;
  };
  const Case cases[] = {
      {"ended in failure",
       "MODRA1 1 exit 1\n",
       true,
       {"MODRA1|"},
       " MODRA1 ended in failure; the tracer option ends.\n"},
      {"could not be started",
       "",
       false,
       {},
       " MODRA1 could not be started; the tracer option ends.\n"},
      {"ended in failure after composing",
       "MODRA1 1 create KONSTR.AUX\nMODRA1 1 exit 1\n",
       true,
       {"MODRA1|", "PATCLOSE|"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // With the program gone the start itself fails, which the driver tells apart from a nonzero
    // exit code; nothing is logged.
    if (!c.installed) dir().Remove("MODRA1");
    TouchAll(kComputedPass);
    const harness::RunResult result = Run(c.scenario);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, c.said);
    EXPECT_THAT(dir().FakeLog(), ElementsAreArray(c.starts));
  }
}

// KURO4 leaves neither LOSE.AUX nor DRAGA.AUX, which leads to the questions. In the keys "xy" the
// x is passed over and y is the answer: the expected "y\n \n \n" is the echoed key with its line
// end, then the two lines of one blank each.
TEST_F(TracdrvTest, NoFieldAsksTheTwoQuestions) {
  struct Case {
    std::string keys;
    std::string text;
    std::string marker;
    Log after;  // after RUHELA|04
  };
  const char kFirst[] = " \nDo you wish to continue with this option? (Y/N): ";
  const char kSecond[] = "Do you wish to construct an eddy, instead? (Y/N): \n";
  const Case cases[] = {
      {"xy", std::string(kFirst) + "y\n \n \n", "POCETAK.AUX", {"MODRA1|"}},
      {"nY",
       std::string(kFirst) + "n\n \n \n" + kSecond + "Y\n \n \n",
       "DALJE4.AUX",
       {"MODRA1|"}},
      // Both declined: LOSE.AUX and message 05; the next pass ends on it.
      {"Nn",
       std::string(kFirst) + "N\n \n \n" + kSecond + "n\n \n \n",
       "LOSE.AUX",
       {"RUHELA|05", "MODRA1|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Fresh();
    TouchAll(kComputedPass);
    const harness::RunResult result =
        Run("MODRA1 2 create DALJE.AUX\n", c.keys);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, c.text);
    EXPECT_THAT(dir().FakeLog(),
                ElementsAreArray(
                    Concat({{"MODRA1|", "KURO4|", "RUHELA|04"}, c.after})));
    EXPECT_TRUE(dir().Exists(c.marker));
    EXPECT_EQ(dir().Read(c.marker), "");
  }
}

// The q is no answer, and then the input is used up. The exit code 1 cannot come from
// tracdrv::Run, which returns only 0.
TEST_F(TracdrvTest, TheEndOfInputAtAQuestionEndsTheDriver) {
  TouchAll(kComputedPass);
  const harness::RunResult result = Run("", "q");
  EXPECT_EQ(result.exit_code, 1);
}

// KURO0 creates REST.AUX and TRACON.AUX here because DomainGrid deletes older ones before starting
// it; their absence at the end therefore shows the clean-up after GRID. RJESE.AUX is present to
// prove that it does not bring another pass.
TEST_F(TracdrvTest, GridFailureAfterKuro0EndsTheDriver) {
  TouchAll({"DOMAIN.AUX", "POMOC.AUX", "RJESE.AUX", "CORRECT.AUX"});
  const harness::RunResult result =
      Run(std::string(kRebuildScenario) +
          "KURO0 1 create REST.AUX\nKURO0 1 create TRACON.AUX\n"
          "KURO0 1 create USERF.AUX\nKURO0 1 create HYDROD.AUX\n"
          "GRID 1 create LOSE.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, kRestartText);
  // No new pass on the old solutions.
  EXPECT_THAT(dir().FakeLog(), ElementsAre("VENDUS|1", "KURO0|01", "GRID|1"));
  ExpectAbsent({"ADJUST.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX",
                "USERF.AUX", "HYDROD.AUX"});
  EXPECT_TRUE(dir().Exists("LOSE.AUX"));
}

// OMIT.AUX makes GRID run a second time, and only that run fails. The marker is deleted before the
// repeat, so it must be gone although the repeat never returns to GridStage.
TEST_F(TracdrvTest, GridFailureOnTheOmitRepeatEndsTheDriver) {
  TouchAll({"DOMAIN.AUX", "POMOC.AUX", "RJESE.AUX"});
  const harness::RunResult result =
      Run(std::string(kRebuildScenario) +
          "OMITTER 1 create OMIT.AUX\nGRID 2 create LOSE.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, kRestartText);
  EXPECT_THAT(dir().FakeLog(),
              ElementsAreArray(Concat({kRebuildStarts, {"GRID|1"}})));
  ExpectAbsent({"OMIT.AUX", "ADJUST.AUX"});
}

// GridStage drops the input files, then GridFailure drops OPBOUN.AUX and CORRECT.AUX, renames
// NOVI.AUX and shows message 12. KURO0 succeeded, so the failure count is 0 and RJESE.AUX leads to
// another pass, which stops in PassStart.
TEST_F(TracdrvTest, OmitterNoviMakesANewDomainFile) {
  const std::vector<std::string> dropped = {
      "POMOC.AUX",  "GRANICA.AUX", "OTOK.AUX",   "PIER.AUX",
      "OPIER.AUX",  "SLOJ.AUX",    "TOPOGH.AUX", "PRODAT.AUX",
      "MEASUR.AUX", "OPBOUN.AUX",  "CORRECT.AUX"};
  TouchAll({"DOMAIN.AUX", "RJESE.AUX"});
  TouchAll(dropped);
  const harness::RunResult result =
      Run(std::string(kRebuildScenario) +
          "OMITTER 1 create NOVI.AUX the corrected domain\n");
  EXPECT_EQ(result.exit_code, 0);
  // The next pass finds no POMOC.AUX and shows message 12 once more.
  EXPECT_THAT(
      dir().FakeLog(),
      ElementsAreArray(Concat({kRebuildStarts, {"RUHELA|12", "RUHELA|12"}})));
  ExpectAbsent(dropped);
  ExpectAbsent({"IZVOR.AUX", "ADJUST.AUX", "NOVI.AUX"});
  EXPECT_THAT(dir().Read("DOMAIN.AUX"), HasSubstr("the corrected domain"));
}

TEST_F(TracdrvTest, AGridRebuildThatKeepsFailingEnds) {
  struct Case {
    std::string name;
    std::string scenario;
    Log starts;
    bool grid_files_dropped;  // the KURO0 failure's clean-up ran
    std::string lose;         // LOSE.AUX at the end
  };
  const Case cases[] = {
      // KURO0's answer stays in its LOSE.AUX.
      {"KURO0 aborted by the user",
       "VENDUS * create IZVOR.AUX\nKURO0 1 create LOSE.AUX N\n",
       {"VENDUS|1", "KURO0|01"},
       true,
       "N"},
      {"KURO0 aborted, leaving a new domain file",
       "VENDUS * create IZVOR.AUX\nKURO0 1 create LOSE.AUX N\n"
       "KURO0 1 create NOVI.AUX\n",
       {"VENDUS|1", "KURO0|01", "RUHELA|12"},
       true,
       "N"},
      {"KURO0 fails twice",
       "VENDUS * create IZVOR.AUX\n",
       {"VENDUS|1", "KURO0|01", "VENDUS|1", "KURO0|01"},
       true,
       ""},
      {"KURO0 fails twice, leaving new domain files",
       "VENDUS * create IZVOR.AUX\nKURO0 * create NOVI.AUX\n",
       {"VENDUS|1", "KURO0|01", "RUHELA|12", "VENDUS|1", "KURO0|01",
        "RUHELA|12"},
       true,
       ""},
      {"VENDUS makes no water mask", "", {"VENDUS|1", "VENDUS|1"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    // RJESE.AUX is needed for the cases that retry through the loop test: without it the driver
    // would end after one failure and leave no LOSE.AUX.
    TouchAll(
        {"DOMAIN.AUX", "POMOC.AUX", "RJESE.AUX", "OPBOUN.AUX", "CORRECT.AUX"});
    const harness::RunResult result = Run(c.scenario);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(dir().FakeLog(), ElementsAreArray(c.starts));
    EXPECT_TRUE(dir().Exists("LOSE.AUX"));
    EXPECT_EQ(dir().Read("LOSE.AUX"), c.lose);
    // GridFailure is what deletes these two files. A VENDUS failure goes to the loop test or the
    // end without passing through it, so they stay.
    EXPECT_EQ(!dir().Exists("OPBOUN.AUX"), c.grid_files_dropped);
    EXPECT_EQ(!dir().Exists("CORRECT.AUX"), c.grid_files_dropped);
  }
}

// The second KURO0 sets the failure count back to 0. TELAMO2 then leaves OPIS.AUX, so PELIX1 runs
// in place of TELAMO3, and without RJESE.AUX the driver ends.
TEST_F(TracdrvTest, AFailedGridBuildIsRetriedOnce) {
  // KURO0 fails once without a new domain file: the rebuild starts over and
  // the second KURO0 succeeds.
  TouchAll({"DOMAIN.AUX", "POMOC.AUX"});
  const harness::RunResult result =
      Run("VENDUS * create IZVOR.AUX\nKURO0 2 create ADJUST.AUX\n"
          "TELAMO0 1 create TEMEL1.AUX\nTELAMO2 1 create OPIS.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(
      dir().FakeLog(),
      ElementsAre("VENDUS|1", "KURO0|01", "VENDUS|1", "KURO0|01", "GRID|1",
                  "OMITTER|", "TELAMO0|", "TELAMO1|", "TELAMO2|", "PELIX1|"));
  EXPECT_FALSE(dir().Exists("LOSE.AUX"));
}

// BANDSOLV starts but leaves no RJESE.AUX. As DESNA.AUX is there, the pass breaks off, and the
// loop test ends the driver for the same missing file.
TEST_F(TracdrvTest, MissingSolutionsEndThePassBeforeKuro4) {
  TouchAll({"DOMAIN.AUX", "POMOC.AUX", "IZVOR.AUX", "ADJUST.AUX", "TEMEL1.AUX",
            "TEMEL2.AUX"});
  // ADJUST.AUX is there: MODRA1 runs first and keeps the grid.
  Run("KURO1 1 create PARAM.AUX\nKURO2 1 create DESNA.AUX\n");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("MODRA1|", "KURO1|", "KURO2|", "BANDSOLV|"));
}

// REARR.AUX from the first PIKTA1 makes the loop delete DRAGA.AUX, so KURO4 must run again. The
// second PIKTA1 leaves none, which ends the loop and brings the next pass.
TEST_F(TracdrvTest, DrawingLoopRepeatsWhileRearrIsLeft) {
  TouchAll(kComputedPass);
  Run("KURO4 * create DRAGA.AUX\nKURO5 * create CRTEZ.AUX\n"
      "PIKTA1 1 create REARR.AUX\nMODRA1 2 create DALJE.AUX\n");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("MODRA1|", "KURO4|", "KURO5|", "PIKTA1|", "KURO4|",
                          "KURO5|", "PIKTA1|", "MODRA1|"));
}

}  // namespace
}  // namespace tracdrv
