// Tests of MARELTO: the built driver runs in a working directory where every
// program it starts is the fake, and the log of starts is compared with the
// chain the markers call for.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "testing/fake_chain.h"
#include "testing/harness.h"

namespace marelto {
namespace {

using harness::Concat;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

using Log = std::vector<std::string>;

// The names go without .EXE, and the log of starts uses the same form: name, a bar, then the
// arguments. A start of KURO0.EXE with 00 is logged as KURO0|00, and one without arguments ends in
// the bar, as in TOVEN|.
const std::vector<std::string> kStartedPrograms = {
    "PELIX1",  "PROBIX",   "POSITION", "TOVEN",  "STRETCH", "PELPHE",
    "VENTIK",  "PIKTA2",   "PELXAR",   "PELIXP", "PELIXB",  "PIKTOVAR",
    "PIKTA3",  "VENDUS",   "KURO0",    "GRID",   "OMITTER", "TELAMO0",
    "TELAMO1", "TELAMO2",  "TELAMO3",  "VURO1",  "RUHELA",  "KURO1",
    "KURO2",   "BANDSOLV", "VURO4",    "KURO4",  "KURO5",   "PIKTA1",
    "KURO9",   "KURO6",    "LATTEX",   "KUROVA", "TRACDRV"};

const char kMenu[] =
    "\n\n Selection of processing:\n\n"
    "     1) Wind-driven current field.\n"
    "     2) Residual current field.\n"
    "     3) Curent field from data on tracer.\n"
    "     0) Exit.\n"
    "\n\n Enter 1,2,3, or 0: ";

const char kInputErrorText[] =
    "\n Correct the input (user`s) file according to previous \n"
    " message(s) and restart the same option with RETRYING.\n";

const char kGridCorrectionText[] =
    "\n Correct and/or change necessary records in the\n"
    " F-, G-, and Cn-data in the input (user`s) file\n"
    " and restart the same option with RETRYING.\n";

// The files of a retry that re-enters at the current-field loop.
const std::vector<std::string> kSolvedState = {
    "DOMAIN.AUX", "IZVOR.AUX", "ADJUST.AUX", "TEMEL1.AUX",
    "TEMEL2.AUX", "PARAM.AUX", "DESNA.AUX",  "RJESE.AUX"};

// The chain starts of a fresh option-2 run up to the base fields, for a
// scenario in which each stage leaves its main product.
const char kFreshInputsScenario[] =
    "POSITION 1 create DOMAIN.AUX\n"
    "TOVEN 1 create IZVOR.AUX\n"
    "VENTIK 1 create SLOJ.AUX\n"
    "KURO0 1 create ADJUST.AUX\n";

class MareltoTest : public harness::FakeChainTest {
 protected:
  MareltoTest() : FakeChainTest("MARELTO", kStartedPrograms) {}

  // A scenario line names a program, which of its starts is meant (a number, or * for every
  // start), create or delete, a file and, for create, optional text. GRID 2 create LOSE.AUX thus
  // fails the second GRID and lets the first pass. A program without a line leaves no file, which
  // is how many of the tests bring the chain to a stop.
  harness::RunResult Run(std::string_view keys, std::string_view scenario) {
    dir().SetScenario(scenario);
    return RunProgram(keys);
  }
};

// DOMAIN.AUX must survive an exit, since the wipe of a fresh run lies beyond the menu. LOSE.AUX is
// deleted at start-up and made again by option 0, so it is expected empty and not absent.
TEST_F(MareltoTest, ExitClearsTheStatusFilesAndLeavesAnEmptyLose) {
  TouchAll({"CRTEZ.AUX", "DOPUN2.AUX", "CRTEZB.AUX", "LEGEND.AUX", "NOVI.BAU",
            "IZVRSI.BAT", "LOSE.AUX", "OPTION.AUX", "SADA.AUX", "ANALYSIS.AUX",
            "OPIS.AUX", "INFORM.AUX", "DOMAIN.AUX"});
  // Keys outside 0 to 3 are ignored without echo.
  const harness::RunResult result = Run("x5\n 0", "");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, std::string(kMenu) + " 0\n");
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3"));
  ExpectAbsent({"CRTEZ.AUX", "DOPUN2.AUX", "CRTEZB.AUX", "LEGEND.AUX",
                "NOVI.BAU", "IZVRSI.BAT", "OPTION.AUX", "ANALYSIS.AUX",
                "OPIS.AUX", "INFORM.AUX"});
  EXPECT_TRUE(dir().Exists("LOSE.AUX"));
  EXPECT_EQ(dir().Read("LOSE.AUX"), "");
  EXPECT_EQ(dir().Read("PACKAGE.AUX"), "MARELTO");
  EXPECT_EQ(dir().Read("SADA.AUX"), "\r\n\r\n\r\n\r\n");
  EXPECT_TRUE(dir().Exists("DOMAIN.AUX"));
}

// 7 is not among the menu's keys and is dropped without echo, so the next read meets the end of
// input. The exit code is then 1, unlike the 0 of a chosen exit.
TEST_F(MareltoTest, TheEndOfInputAtTheMenuEndsTheDriver) {
  const harness::RunResult result = Run("7", "");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, kMenu);
}

// 2 picks the option, x and 1 are no answers to the retry question and are skipped without echo,
// and N starts afresh. The DOMAIN.AUX put here is wiped with the other .AUX files, so POSITION has
// to run and make a new one.
TEST_F(MareltoTest, FreshResidualRunWalksTheWholeChain) {
  TouchAll({"DOMAIN.AUX", "KEEP.AUX", "OLD.BAU"});
  dir().Write("DOC\\BAY1.BAY", "title\r\n");
  const harness::RunResult result =
      Run("2x1N", std::string(kFreshInputsScenario) +
                      "TELAMO0 1 create TEMEL1.AUX\n"
                      "TELAMO3 1 create TEMEL2.AUX\n"
                      "KURO1 1 create PARAM.AUX\n"
                      "KURO2 1 create DESNA.AUX\n"
                      "BANDSOLV 1 create RJESE.AUX\n"
                      "KURO4 1 create DRAGA.AUX\n"
                      "KURO5 1 create CRTEZ.AUX\n");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, std::string(kMenu) +
                            " 2\n\n Are you retrying the processing? (Y/N): "
                            "N\n\n");
  EXPECT_THAT(
      dir().FakeLog(),
      ElementsAre("PELIX1|3", "POSITION|", "TOVEN|", "STRETCH|", "VENTIK|",
                  "KURO0|00", "GRID|1", "OMITTER|", "TELAMO0|", "TELAMO1|",
                  "TELAMO2|", "TELAMO3|00", "RUHELA|14", "KURO1|", "KURO2|",
                  "BANDSOLV|", "KURO4|", "KURO5|", "PIKTA1|", "KURO9|",
                  "VURO1|01", "KURO6|0", "LATTEX|", "KUROVA|"));
  // The fresh run wiped every .AUX file and wrote its own files again.
  ExpectAbsent({"KEEP.AUX", "OPTION.AUX", "WDCMODEL.AUX"});
  EXPECT_TRUE(dir().Exists("OLD.BAU"));
  EXPECT_EQ(dir().Read("PACKAGE.AUX"), "MARELTO");
  EXPECT_THAT(dir().Read("SADA.AUX"), ::testing::StartsWith("\r\n\r\n\r\n\r\n"
                                                            "BAY1.BAY"));
}

// Besides KEEP.AUX and option 2's old flag, at most one marker is present, so the choice made by
// RetryEntry decides which program follows PROBIX.
TEST_F(MareltoTest, RetryReentersAtTheFirstMissingProduct) {
  struct Case {
    char option;
    std::string present;
    Log starts;  // after PELIX1 and PROBIX
    bool input_error;
  };
  // No scenario is set, so the chain soon ends by itself. With ADJUST.AUX, TELAMO0 runs,
  // TEMEL1.AUX is still missing and RequireFile stops the driver. With IZVOR.AUX, KURO0 makes no
  // ADJUST.AUX, and the domain restart stops for want of NOVI.AUX.
  const Case cases[] = {
      {'1', "ADJUST.AUX", {"TELAMO0|"}, false},
      {'2', "ADJUST.AUX", {"TELAMO0|"}, false},
      {'1', "IZVOR.AUX", {"KURO0|00"}, false},
      {'2', "IZVOR.AUX", {"KURO0|00"}, false},
      // Only the mask's source: no TOVEN, and PELPHE cannot make a mask.
      {'1', "POMOC.AUX", {"PELPHE|01"}, true},
      {'2', "POMOC.AUX", {"PELPHE|01"}, true},
      {'1', "", {"POSITION|"}, false},
      {'2', "", {"POSITION|"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.option) + " with " + c.present);
    Fresh();
    Touch("KEEP.AUX");
    if (!c.present.empty()) Touch(c.present);
    // An option-1 flag of an earlier run is neither written nor removed by
    // option 2.
    if (c.option == '2') dir().Write("WDCMODEL.AUX", "1");

    const harness::RunResult result = Run(std::string(1, c.option) + "y", "");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(dir().FakeLog(),
                ElementsAreArray(Concat({{"PELIX1|3", "PROBIX|"}, c.starts})));
    EXPECT_EQ(dir().Read("OPTION.AUX"), std::string(1, c.option));
    EXPECT_TRUE(dir().Exists("KEEP.AUX"));
    // Option 2 keeps the flag put there above. Option 1 writes it when no marker is present, as
    // the entry is then the start of the chain; with ADJUST.AUX, for example, it enters later and
    // writes none.
    const bool wind_flag = c.option == '2' || c.present.empty();
    EXPECT_EQ(dir().Exists("WDCMODEL.AUX"), wind_flag);
    if (wind_flag) {
      EXPECT_EQ(dir().Read("WDCMODEL.AUX"), "1");
    }
    EXPECT_EQ(result.out.find(kInputErrorText) != std::string::npos,
              c.input_error);
  }
}

// ADJUST.AUX would let the chain go on at TELAMO0, so the missing start shows that the check after
// PROBIX ended the run.
TEST_F(MareltoTest, ALoseLeftByProbixEndsTheRetry) {
  Touch("ADJUST.AUX");
  const harness::RunResult result = Run("2Y", "PROBIX 1 create LOSE.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "PROBIX|"));
}

// IZVOR.AUX without ADJUST.AUX makes the retry enter at the grid step. The fake KURO0 creates
// neither REST.AUX nor TRACON.AUX here, so their absence comes from the driver's deletion before
// the start.
TEST_F(MareltoTest, TheGridStepRemovesStaleKuro0Files) {
  TouchAll({"IZVOR.AUX", "REST.AUX", "TRACON.AUX"});
  const harness::RunResult result = Run("2y", "KURO0 1 create ADJUST.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "PROBIX|", "KURO0|00",
                                           "GRID|1", "OMITTER|", "TELAMO0|"));
  ExpectAbsent({"REST.AUX", "TRACON.AUX"});
}

// A failed GRID takes KURO0's products with it but leaves IZVOR.AUX. With ADJUST.AUX gone, the
// next retry enters at the grid step again, so the corrected data pass through KURO0 anew.
TEST_F(MareltoTest, GridFailureCleansUpAndEnds) {
  TouchAll({"IZVOR.AUX", "CORRECT.AUX"});
  const harness::RunResult result =
      Run("2y",
          "KURO0 1 create ADJUST.AUX\nKURO0 1 create REST.AUX\n"
          "KURO0 1 create TRACON.AUX\nKURO0 1 create USERF.AUX\n"
          "KURO0 1 create HYDROD.AUX\nGRID 1 create LOSE.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.out, EndsWith(kGridCorrectionText));
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("PELIX1|3", "PROBIX|", "KURO0|00", "GRID|1"));
  ExpectAbsent({"ADJUST.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX",
                "USERF.AUX", "HYDROD.AUX"});
  ExpectPresent({"LOSE.AUX", "IZVOR.AUX"});
}

TEST_F(MareltoTest, OmitterMarkersRestartOrRepeatTheGridStage) {
  struct Case {
    std::string name;
    std::string scenario;
    Log starts;  // after KURO0
    bool grid_text;
  };
  // In the first case the restart deletes IZVOR.AUX, so TOVEN is called; it leaves no mask and the
  // run ends. In the second, GRID runs again but OMITTER does not, and the chain goes on to
  // TELAMO0. In the third, the LOSE.AUX of the second GRID stops the chain before TELAMO0.
  const Case cases[] = {
      {"NOVI.AUX restarts from the water mask",
       "OMITTER 1 create NOVI.AUX new domain\n",
       {"GRID|1", "OMITTER|", "TOVEN|"},
       false},
      {"OMIT.AUX runs GRID again",
       "OMITTER 1 create OMIT.AUX\n",
       {"GRID|1", "OMITTER|", "GRID|1", "TELAMO0|"},
       false},
      {"the second GRID fails",
       "OMITTER 1 create OMIT.AUX\nGRID 2 create LOSE.AUX\n",
       {"GRID|1", "OMITTER|", "GRID|1"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    TouchAll({"DOMAIN.AUX", "IZVOR.AUX"});
    const harness::RunResult result =
        Run("2y", "KURO0 1 create ADJUST.AUX\n" + c.scenario);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(dir().FakeLog(),
                ElementsAreArray(
                    Concat({{"PELIX1|3", "PROBIX|", "KURO0|00"}, c.starts})));
    EXPECT_EQ(result.out.find(kGridCorrectionText) != std::string::npos,
              c.grid_text);
  }
}

// The files the domain restart removes.
const std::vector<std::string> kDomainRestartFiles = {
    "IZVOR.AUX",   "POMOC.AUX",  "OPBOUN.AUX",  "ADJUST.AUX", "REST.AUX",
    "OTOK.AUX",    "TRACON.AUX", "GRANICA.AUX", "SLOJ.AUX",   "PRODAT.AUX",
    "PIER.AUX",    "TOPOGH.AUX", "MEASUR.AUX",  "OPIER.AUX",  "TEMEL1.AUX",
    "CORRECT.AUX", "USERF.AUX",  "HYDROD.AUX"};

TEST_F(MareltoTest, Kuro0WithoutGridRestartsOnlyWithANewDomainFile) {
  // Without NOVI.AUX the driver ends silently after the clean-up.
  TouchAll(kDomainRestartFiles);
  Touch("DOMAIN.AUX");
  // With ADJUST.AUX present the retry would enter at the base field. Without it, IZVOR.AUX leads
  // to the grid step and so to KURO0.
  dir().Remove("ADJUST.AUX");
  harness::RunResult result = Run("2y", "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "PROBIX|", "KURO0|00"));
  ExpectAbsent(kDomainRestartFiles);
  EXPECT_EQ(dir().Read("DOMAIN.AUX"), "DOMAIN.AUX bytes");
  EXPECT_THAT(result.out, EndsWith("(Y/N): y\n\n"));

  // With NOVI.AUX it becomes the domain file and the chain starts again at
  // the water mask.
  dir().Remove("FAKE.LOG");
  TouchAll(kDomainRestartFiles);
  dir().Remove("ADJUST.AUX");
  // KURO0 makes NOVI.AUX but no ADJUST.AUX, which leads straight to the restart. IZVOR.AUX and
  // POMOC.AUX are deleted there, so TOVEN starts, and as it leaves no mask the input-error text
  // ends the run.
  result = Run("2y", "KURO0 1 create NOVI.AUX new domain\n");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("PELIX1|3", "PROBIX|", "KURO0|00", "TOVEN|"));
  EXPECT_THAT(dir().Read("DOMAIN.AUX"), HasSubstr("new domain"));
  EXPECT_FALSE(dir().Exists("NOVI.AUX"));
  EXPECT_THAT(result.out, EndsWith(kInputErrorText));
}

// With POMOC.AUX and no IZVOR.AUX the retry enters at the water mask and TOVEN is not called.
// PELPHE makes a mask for the station stage; afterwards the driver deletes it and VENDUS has to
// make it again. Without that second IZVOR.AUX the chain would take the domain restart and never
// reach KURO0.
TEST_F(MareltoTest, PomocStandsForTheWaterMask) {
  TouchAll({"DOMAIN.AUX", "POMOC.AUX", "PIER.AUX", "OPIER.AUX", "OTOK.AUX"});
  const harness::RunResult result =
      Run("2y",
          "PELPHE 1 create IZVOR.AUX\nVENTIK 1 create SLOJ.AUX\n"
          "VENDUS 1 create IZVOR.AUX\nKURO0 1 create ADJUST.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(
      dir().FakeLog(),
      ElementsAre("PELIX1|3", "PROBIX|", "PELPHE|01", "VENTIK|", "VENDUS|1",
                  "STRETCH|", "KURO0|00", "GRID|1", "OMITTER|", "TELAMO0|"));
  // The piers go with the old mask; the islands stay with POMOC.AUX.
  ExpectAbsent({"PIER.AUX", "OPIER.AUX"});
  EXPECT_TRUE(dir().Exists("OTOK.AUX"));
}

TEST_F(MareltoTest, StationStepOutcomes) {
  struct Case {
    std::string name;
    std::string scenario;
    Log starts;        // after VENTIK
    std::string text;  // what the driver writes after the retry answer
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The inputs of a fresh run, and KURO0's grid so that the chain goes on.
  const std::string inputs =
      "POSITION 1 create DOMAIN.AUX\nTOVEN 1 create IZVOR.AUX\n"
      "TOVEN 1 create OPBOUN.AUX\nTOVEN 1 create GRANICA.AUX\n"
      "TOVEN 1 create OTOK.AUX\nKURO0 1 create ADJUST.AUX\n";
  // This tail is shared by the cases that pass the station stage. It ends at TELAMO0 because no
  // scenario line makes TEMEL1.AUX.
  const Log grid = {"KURO0|00", "GRID|1", "OMITTER|", "TELAMO0|"};
  const char kTopography[] =
      " \n An illustration of the topography of bottom is displayed\n \n";
  const char kHData[] =
      " \n"
      " Correct and/or change necessary records in\n"
      " the H-data in the input (user s) file and\n"
      " restart the same option with  RETRAYING.\n"
      " \n";
  // LOSE.AUX has two outcomes here. One left by PELXAR is removed together with PRODAT.AUX and the
  // chain goes on; one left by VENTIK stays and ends the run, after the mask and TOVEN's other
  // files are deleted. In the first case PRODAT.AUX without MEASUR.AUX does not start PELXAR.
  const std::vector<Case> cases = {
      {"mean depth without measurements",
       "VENTIK 1 create SLOJ.AUX\nVENTIK 1 create PRODAT.AUX\n",
       grid,
       "",
       {"SLOJ.AUX", "PRODAT.AUX"},
       {}},
      {"measurements with a drawing and a topography profile",
       "VENTIK 1 create SLOJ.AUX\nVENTIK 1 create MEASUR.AUX\n"
       "VENTIK 1 create CRTEZ.AUX\nVENTIK 1 create PRODAT.AUX\n"
       "VENTIK 1 create TOCKE.AUX\nPELXAR 1 create REZUL.AUX\n"
       "PELIXB 1 create CRTEZB.AUX\nPIKTA2 * create POINT.AUX\n",
       Concat({{"PIKTA2|", "PELXAR|", "PELIXP|", "PIKTA2|", "PELIXB|",
                "PIKTOVAR| ", "PIKTA3|", "PIKTOVAR|-D", "PELIX1|4"},
               grid}),
       kTopography,
       {"SLOJ.AUX", "MEASUR.AUX", "PRODAT.AUX"},
       {"CRTEZ.AUX", "CRTEZB.AUX", "REZUL.AUX", "TOCKE.AUX", "POINT.AUX"}},
      {"topography without a second drawing",
       "VENTIK 1 create SLOJ.AUX\nVENTIK 1 create MEASUR.AUX\n"
       "VENTIK 1 create PRODAT.AUX\nPELXAR 1 create REZUL.AUX\n",
       Concat({{"PELXAR|", "PELIXP|", "PIKTA2|", "PELIXB|"}, grid}),
       kTopography,
       {"SLOJ.AUX", "PRODAT.AUX"},
       {"REZUL.AUX"}},
      {"profile data without a topography field",
       "VENTIK 1 create SLOJ.AUX\nVENTIK 1 create MEASUR.AUX\n"
       "VENTIK 1 create PRODAT.AUX\n",
       Concat({{"PELXAR|"}, grid}),
       "",
       {"SLOJ.AUX", "PRODAT.AUX"},
       {}},
      {"profile data rejected",
       "VENTIK 1 create SLOJ.AUX\nVENTIK 1 create MEASUR.AUX\n"
       "VENTIK 1 create PRODAT.AUX\nPELXAR 1 create LOSE.AUX\n",
       Concat({{"PELXAR|"}, grid}),
       "",
       {"SLOJ.AUX", "MEASUR.AUX"},
       {"PRODAT.AUX", "LOSE.AUX"}},
      {"station run rejected",
       "VENTIK 1 create LOSE.AUX\nVENTIK 1 create GEOMET.AUX\n",
       {},
       "",
       {"LOSE.AUX", "DOMAIN.AUX"},
       {"GEOMET.AUX", "IZVOR.AUX", "OPBOUN.AUX", "GRANICA.AUX", "OTOK.AUX"}},
      {"no mean depth",
       "VENTIK 1 create MEASUR.AUX\nVENTIK 1 create USERM.AUX\n",
       {},
       kHData,
       {"IZVOR.AUX", "OPBOUN.AUX"},
       {"MEASUR.AUX", "USERM.AUX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const harness::RunResult result = Run("2n", inputs + c.scenario);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(dir().FakeLog(),
                ElementsAreArray(Concat(
                    {{"PELIX1|3", "POSITION|", "TOVEN|", "STRETCH|", "VENTIK|"},
                     c.starts})));
    // The match runs from the echoed answer to the end of the output, so an empty text means that
    // the driver wrote nothing more.
    EXPECT_THAT(result.out, EndsWith("(Y/N): n\n\n" + c.text));
    ExpectPresent(c.present);
    ExpectAbsent(c.absent);
  }
}

// No mask is present, so the chain starts at its beginning, but DOMAIN.AUX makes POSITION
// unnecessary. SLOJ.AUX keeps VENTIK from running, and PRODAT.AUX without measurements starts
// nothing either.
TEST_F(MareltoTest, AnExistingMeanDepthSkipsTheStationStep) {
  TouchAll({"DOMAIN.AUX", "SLOJ.AUX", "PRODAT.AUX"});
  const harness::RunResult result = Run("2y", "TOVEN 1 create IZVOR.AUX\n");
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "PROBIX|", "TOVEN|",
                                           "STRETCH|", "KURO0|00"));
}

TEST_F(MareltoTest, BaseFieldMarkers) {
  struct Case {
    std::string name;
    std::string scenario;
    Log starts;  // after PROBIX
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // TELAMO0 has to make TEMEL1.AUX in these cases, as the driver stops without it. OPIS.AUX ends
  // the run and keeps the files, so a retry comes back to the base field. LOSE.AUX goes through
  // the domain restart, which deletes the grid and the mask and then stops for want of NOVI.AUX;
  // LOSE.AUX is not on that list and stays.
  const std::vector<Case> cases = {
      {"OPIS.AUX after TELAMO2 ends the run",
       "TELAMO0 1 create TEMEL1.AUX\nTELAMO2 1 create OPIS.AUX\n",
       {"TELAMO0|", "TELAMO1|", "TELAMO2|"},
       {"ADJUST.AUX", "TEMEL1.AUX"},
       {}},
      {"LOSE.AUX after TELAMO2 restarts the domain",
       "TELAMO0 1 create TEMEL1.AUX\nTELAMO2 1 create LOSE.AUX\n",
       {"TELAMO0|", "TELAMO1|", "TELAMO2|"},
       {"LOSE.AUX"},
       {"ADJUST.AUX", "TEMEL1.AUX", "IZVOR.AUX"}},
      {"OPIS.AUX after TELAMO3 ends the run",
       "TELAMO0 1 create TEMEL1.AUX\nTELAMO3 1 create OPIS.AUX\n",
       {"TELAMO0|", "TELAMO1|", "TELAMO2|", "TELAMO3|00"},
       {"ADJUST.AUX", "TEMEL1.AUX"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    TouchAll({"DOMAIN.AUX", "IZVOR.AUX", "ADJUST.AUX"});
    const harness::RunResult result = Run("2y", c.scenario);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(dir().FakeLog(),
                ElementsAreArray(Concat({{"PELIX1|3", "PROBIX|"}, c.starts})));
    ExpectPresent(c.present);
    ExpectAbsent(c.absent);
  }
}

TEST_F(MareltoTest, NoviBauRestartWritesTheSetUpFilesAgain) {
  TouchAll({"DOMAIN.AUX", "IZVOR.AUX", "ADJUST.AUX", "TEMEL1.AUX", "KEEP.AUX"});
  dir().Write("DOC\\BAY1.BAY", "title\r\n");
  const harness::RunResult result =
      Run("1y", "TELAMO3 1 create NOVI.BAU corrected domain\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("PELIX1|3", "PROBIX|", "TELAMO3|00", "TOVEN|"));
  // The rename has to follow the wipe; done before it, the new DOMAIN.AUX would be deleted with
  // the rest.
  EXPECT_THAT(dir().Read("DOMAIN.AUX"), HasSubstr("corrected domain"));
  EXPECT_FALSE(dir().Exists("NOVI.BAU"));
  ExpectAbsent({"ADJUST.AUX", "TEMEL1.AUX", "IZVOR.AUX", "KEEP.AUX"});
  EXPECT_EQ(dir().Read("PACKAGE.AUX"), "MARELTO");
  // A retry that enters at the base field writes no flag at start-up, so this one comes from the
  // restart.
  EXPECT_EQ(dir().Read("WDCMODEL.AUX"), "1");
  EXPECT_THAT(dir().Read("SADA.AUX"),
              ::testing::StartsWith("\r\n\r\n\r\n\r\nBAY1.BAY"));
  EXPECT_THAT(result.out, EndsWith(kInputErrorText));
}

TEST_F(MareltoTest, WindDrivenRightHandSidesAskWhetherToContinue) {
  const std::vector<std::string> base = {
      "DOMAIN.AUX", "IZVOR.AUX", "ADJUST.AUX", "TEMEL1.AUX", "TEMEL2.AUX"};
  const std::string scenario =
      "VURO1 1 create PARAMS.AUX\nVURO1 1 create RJESE.AUX\n"
      "VURO1 1 create REZUL.AUX\nPELIXP 1 create CRTEZ.AUX\n"
      "VURO4 1 create LOSE.AUX\n";
  // It begins with the echoed retry answer, so the match also shows that just these blank lines
  // come between that answer and the question.
  const char kQuestion[] =
      "(Y/N): y\n\n \nDo you wish to continue the processuing? (Y/N): ";

  // N: the run stops and the base fields and right-hand sides go.
  TouchAll(base);
  harness::RunResult result = Run("1yaN", scenario);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.out, EndsWith(std::string(kQuestion) + "N\n \n \n"));
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "PROBIX|", "VURO1|00",
                                           "PELIXP|", "PIKTA2|"));
  ExpectAbsent({"PARAMS.AUX", "TEMEL1.AUX", "TEMEL2.AUX", "CRTEZ.AUX"});
  EXPECT_EQ(dir().Read("LOSE.AUX"), "");

  // Y: a pause for ENTER, then the wind-driven current field. The piped
  // line is not echoed, so the pause ends its own line.
  Fresh();
  TouchAll(base);
  // The second y answers the question, and the rest of the line is what the pause reads. The chain
  // then reaches VURO4, whose LOSE.AUX ends it.
  result = Run("1yy typed text\n", scenario);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.out, EndsWith(std::string(kQuestion) +
                                   "y\n \n \n    Press ENTER to continue \n"));
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "PROBIX|", "VURO1|00",
                                           "PELIXP|", "PIKTA2|", "VURO4|"));
}

// With DESNA.AUX and RJESE.AUX present the question is not asked either: no key is given for it,
// and VURO4 still starts. VURO4 leaves no file, so message 01 follows.
TEST_F(MareltoTest, ExistingRightHandSidesSkipVuro1) {
  TouchAll({"DOMAIN.AUX", "IZVOR.AUX", "ADJUST.AUX", "TEMEL1.AUX", "TEMEL2.AUX",
            "DESNA.AUX", "RJESE.AUX"});
  Run("1y", "");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("PELIX1|3", "PROBIX|", "VURO4|", "RUHELA|01"));
}

TEST_F(MareltoTest, BandSolverRunsBeforeTheSolutionsAreRequired) {
  struct Case {
    std::vector<std::string> present;
    Log starts;  // after PROBIX
  };
  // With PARAM.AUX and DESNA.AUX present KURO1 and KURO2 are skipped, and BANDSOLV runs when
  // RJESE.AUX is missing. It creates RJESE.AUX, which lets KURO4 start; if the driver required
  // RJESE.AUX before the solver, the first case would end without BANDSOLV.
  const Case cases[] = {
      {{"PARAM.AUX", "DESNA.AUX"}, {"BANDSOLV|", "KURO4|", "RUHELA|01"}},
      {{"PARAM.AUX", "DESNA.AUX", "RJESE.AUX"}, {"KURO4|", "RUHELA|01"}},
      // KURO1 and KURO2 leave no DESNA.AUX: no solver, and the run ends.
      {{}, {"RUHELA|14", "KURO1|", "KURO2|"}},
  };
  for (const Case& c : cases) {
    Fresh();
    TouchAll(
        {"DOMAIN.AUX", "IZVOR.AUX", "ADJUST.AUX", "TEMEL1.AUX", "TEMEL2.AUX"});
    TouchAll(c.present);
    Run("2y", "KURO1 1 create PARAM.AUX\nBANDSOLV 1 create RJESE.AUX\n");
    EXPECT_THAT(dir().FakeLog(),
                ElementsAreArray(Concat({{"PELIX1|3", "PROBIX|"}, c.starts})));
  }
}

// PIKTA1 leaves REARR.AUX on the first pass and KURO9 on the second, so a file from either program
// repeats the loop. The third pass leaves none, which gives three rounds of KURO4 to KURO9 before
// VURO1. A REARR.AUX not cleared between passes would keep the loop going.
TEST_F(MareltoTest, CurrentFieldLoopRepeatsWhileRearrIsLeft) {
  TouchAll(kSolvedState);
  const harness::RunResult result =
      Run("2y",
          "KURO4 * create DRAGA.AUX\nKURO5 * create CRTEZ.AUX\n"
          "PIKTA1 1 create REARR.AUX\nKURO9 2 create REARR.AUX\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("PELIX1|3", "PROBIX|", "KURO4|", "KURO5|", "PIKTA1|",
                          "KURO9|", "KURO4|", "KURO5|", "PIKTA1|", "KURO9|",
                          "KURO4|", "KURO5|", "PIKTA1|", "KURO9|", "VURO1|01",
                          "KURO6|0", "LATTEX|", "KUROVA|"));
}

TEST_F(MareltoTest, CurrentFieldFailures) {
  // LOSE.AUX after KURO4 ends without a message; no field shows message 01.
  TouchAll(kSolvedState);
  Touch("CRTEZV.AUX");
  Run("2y", "KURO4 1 create LOSE.AUX\n");
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "PROBIX|", "KURO4|"));

  // The log would still hold the starts of the run before. The LOSE.AUX of that run may stay,
  // since start-up deletes it before the check after PROBIX.
  dir().Remove("FAKE.LOG");
  TouchAll(kSolvedState);
  Touch("CRTEZV.AUX");
  Run("2y", "");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("PELIX1|3", "PROBIX|", "KURO4|", "RUHELA|01"));
  ExpectPresent({"CRTEZV.AUX"});

  // A field without a drawing file ends after KURO5.
  dir().Remove("FAKE.LOG");
  TouchAll(kSolvedState);
  // DRAGA.AUX carries the run past KURO4, and with no CRTEZ.AUX from KURO5 neither PIKTA1 nor
  // KURO9 starts.
  Run("2y", "KURO4 1 create DRAGA.AUX\n");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAre("PELIX1|3", "PROBIX|", "KURO4|", "KURO5|"));
}

TEST_F(MareltoTest, EndOfRunMarkers) {
  struct Case {
    std::string name;
    std::vector<std::string> present;  // besides the solved state
    std::string scenario;
    bool plotted;  // LATTEX and KUROVA ran
    std::vector<std::string> kept;
    std::vector<std::string> gone;
  };
  // The DOMAIN.BAU case also holds VRATI.AUX, and that file and PARAM.AUX are kept, so the backup
  // ends the run before VRATI.AUX has any effect. In the next case the solution files go but
  // ADJUST.AUX stays, so a retry enters at the base field. In the fourth case the mask is there
  // until KURO6 deletes it, so the driver has to look for it after that program. The REZUL.AUX
  // case must stay last, since its directory is read after the loop.
  const std::vector<Case> cases = {
      {"no markers",
       {},
       "",
       true,
       {"ADJUST.AUX", "DRAGA.AUX", "RJESE.AUX", "CRTEZ.AUX"},
       {}},
      {"DOMAIN.BAU backs up and ends",
       {"DOMAIN.BAU", "VRATI.AUX", "STRFUN.AUX", "GRANICA.AUX", "FLOFLX.AUX",
        "SLOJ.AUX", "TOPOGH.AUX", "TOPOGH.BAU"},
       "",
       false,
       {"VRATI.AUX", "PARAM.AUX"},
       {}},
      {"VRATI.AUX drops the solution files",
       {"VRATI.AUX", "PARAMS.AUX", "CORRECT.AUX", "STRFUN.AUX", "FLOFLX.AUX"},
       "",
       true,
       {"ADJUST.AUX", "DOMAIN.AUX"},
       {"PARAM.AUX", "PARAMS.AUX", "DESNA.AUX", "RJESE.AUX", "CORRECT.AUX",
        "STRFUN.AUX", "DRAGA.AUX", "TEMEL1.AUX", "TEMEL2.AUX", "FLOFLX.AUX",
        "VRATI.AUX"}},
      {"no water mask drops the grid",
       {"OPBOUN.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX"},
       "KURO6 1 delete IZVOR.AUX\n",
       true,
       {"DRAGA.AUX"},
       {"ADJUST.AUX", "OPBOUN.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX"}},
      {"REZUL.AUX keeps the drawing as CRTEZV.AUX",
       {"CRTEZV.AUX"},
       "VURO1 1 create REZUL.AUX\n",
       true,
       {"CRTEZV.AUX", "REZUL.AUX"},
       {"CRTEZ.AUX"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    TouchAll(kSolvedState);
    TouchAll(c.present);
    // KURO5 puts the word drawing into CRTEZ.AUX, so that its content can be told from what Touch
    // writes.
    const harness::RunResult result = Run(
        "2y", "KURO4 1 create DRAGA.AUX\nKURO5 1 create CRTEZ.AUX drawing\n" +
                  c.scenario);
    EXPECT_EQ(result.exit_code, 0);
    Log starts = {"PELIX1|3", "PROBIX|", "KURO4|",   "KURO5|",
                  "PIKTA1|",  "KURO9|",  "VURO1|01", "KURO6|0"};
    if (c.plotted) starts.insert(starts.end(), {"LATTEX|", "KUROVA|"});
    EXPECT_THAT(dir().FakeLog(), ElementsAreArray(starts));
    ExpectPresent(c.kept);
    ExpectAbsent(c.gone);
  }
  // The backups are byte-for-byte copies; the last case's CRTEZV.AUX is the
  // drawing KURO5 made.
  EXPECT_THAT(dir().Read("CRTEZV.AUX"), HasSubstr("drawing"));
}

TEST_F(MareltoTest, BackupsAreCopiesAndANewDomainFileComesFirst) {
  const std::vector<std::string> sources = {
      "IZVOR.AUX",  "DRAGA.AUX", "STRFUN.AUX", "GRANICA.AUX",
      "FLOFLX.AUX", "SLOJ.AUX",  "TOPOGH.AUX"};
  TouchAll(kSolvedState);
  TouchAll(sources);
  // DOMAIN.BAU is the marker that calls for the backups. DRAGA.BAU is there to be replaced, as
  // DRAGA.AUX exists; STRFUN.BAU must be left alone, as its source is removed below.
  Touch("DOMAIN.BAU");
  dir().Write("DRAGA.BAU", "an older backup");
  dir().Write("NOVI.AUX", "the new domain");
  dir().Remove("STRFUN.AUX");
  dir().Write("STRFUN.BAU", "kept as it was");
  Run("2y", "KURO5 1 create CRTEZ.AUX\n");
  for (const std::string& source : sources) {
    // The last three characters are exchanged: IZVOR.AUX has nine, the first six give IZVOR with
    // its dot, and the backup is IZVOR.BAU.
    const std::string backup = source.substr(0, source.size() - 3) + "BAU";
    if (source == "STRFUN.AUX") {
      EXPECT_EQ(dir().Read(backup), "kept as it was");
    } else {
      EXPECT_EQ(dir().Read(backup), dir().Read(source)) << backup;
    }
  }
  // NOVI.AUX becomes DOMAIN.AUX although DOMAIN.BAU ends the run early, so the rename has to come
  // before that end.
  EXPECT_EQ(dir().Read("DOMAIN.AUX"), "the new domain");
  EXPECT_FALSE(dir().Exists("NOVI.AUX"));
}

TEST_F(MareltoTest, TracerOptionHandsOverToTracdrv) {
  TouchAll({"DOMAIN.AUX", "KEEP.AUX", "ADJUST.AUX"});
  // Option 3 leaves Run before the fresh-run wipe, so KEEP.AUX and ADJUST.AUX survive an N that
  // would delete them under options 1 and 2.
  harness::RunResult result = Run("3n", "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "TRACDRV|"));
  EXPECT_EQ(dir().Read("STEP3.AUX"), "");
  EXPECT_TRUE(dir().Exists("STEP3.AUX"));
  ExpectPresent({"KEEP.AUX", "ADJUST.AUX"});
  EXPECT_FALSE(dir().Exists("WDCMODEL.AUX"));

  // A retry of option 3 does the same after PROBIX.
  dir().Remove("FAKE.LOG");
  dir().Remove("STEP3.AUX");
  result = Run("3Y", "");
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "PROBIX|", "TRACDRV|"));
  EXPECT_EQ(dir().Read("OPTION.AUX"), "3");
  EXPECT_TRUE(dir().Exists("STEP3.AUX"));
}

// The tracer option does not call POSITION to make the missing DOMAIN.AUX. It shows message 02 and
// starts no TRACDRV, yet the exit code is 0.
TEST_F(MareltoTest, TracerOptionWithoutDomainFileShowsMessage02) {
  const harness::RunResult result = Run("3n", "");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3", "RUHELA|02"));
  EXPECT_FALSE(dir().Exists("STEP3.AUX"));
}

TEST_F(MareltoTest, AFileThatCannotBeCreatedIsARunTimeError) {
  // A directory of that name cannot be opened as a file for writing, so the first step of Run
  // fails. The empty log shows that PELIX1 was not reached.
  dir().MakeDir("PACKAGE.AUX");
  const harness::RunResult result = Run("0", "");
  EXPECT_EQ(result.exit_code,
            common::DriverExitCode(common::ErrorKind::kCreateFailed));
  EXPECT_THAT(result.err, HasSubstr("run-time error F"));
  EXPECT_THAT(dir().FakeLog(), ::testing::IsEmpty());
}

TEST_F(MareltoTest, AReadOnlyDomainFileBlocksTheFinalRename) {
  TouchAll(kSolvedState);
  dir().Write("NOVI.AUX", "the new domain");
  // On POSIX systems a plain rename can replace a read-only file, as the rights of the directory
  // count. The expected failure therefore depends on RenameReplacing refusing such a target
  // itself, and NOVI.AUX must then keep its text.
  chmod(dir().PathOf("DOMAIN.AUX").c_str(), 0444);
  const harness::RunResult result =
      Run("2y", "KURO4 1 create DRAGA.AUX\nKURO5 1 create CRTEZ.AUX\n");
  EXPECT_EQ(result.exit_code,
            common::DriverExitCode(common::ErrorKind::kRenameFailed));
  EXPECT_THAT(result.err, HasSubstr("run-time error F"));
  EXPECT_EQ(dir().Read("NOVI.AUX"), "the new domain");
}

}  // namespace
}  // namespace marelto
