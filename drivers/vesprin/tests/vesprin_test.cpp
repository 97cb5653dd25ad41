// Tests of VESPRIN: the built driver runs in a working directory where every
// program it may start is the fake, and the log of starts and the files left
// are compared with the chain the markers call for.
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "testing/fake_chain.h"
#include "testing/harness.h"

namespace vesprin {
namespace {

using harness::Concat;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using Log = std::vector<std::string>;
using Files = std::vector<std::string>;
// Files left with exactly these bytes.
using Contents = std::vector<std::pair<std::string, std::string>>;

// Every program the chain starts, and those it must never start (the
// concentration stages and BCONDRV run outside the driver): a start of any
// of them shows in the log.
const std::vector<std::string> kFakePrograms = {
    "PELIX1",   "PROBIX",   "RUHELA",  "POSITION", "TOVEN",   "STRETCH",
    "PELPHE",   "VENTIK",   "PIKTA2",  "PELXAR",   "PELIXP",  "PELIXB",
    "PIKTOVAR", "PIKTA3",   "VENDUS",  "TELAMO0",  "KURO5",   "PIKTA1",
    "PELIX0",   "PELXFI",   "GRID",    "PELIX3",   "PELIX4",  "LATTEX",
    "PELXVA",   "TELAVA",   "LOADFIT", "CONCSOLV", "UNITFLD", "BCONDRV",
    "MSHERC",   "BANDSOLV", "KURO0"};

// Outputs are compared whole, so the three items and the prompt here must stay byte for byte what
// kMenu in startup.cpp holds. The heading and the blank lines are not in that struct and are
// expected around its texts.
const char kMenu[] =
    "\n\n Selection of processing:\n\n"
    "     1) Concentration field for the existing currents.\n"
    "     2) Concentration field with zero currents.\n"
    "     0) Exit.\n"
    "\n\n Enter 1,2, or 0: ";

// Expected when a run ends on bad input: no ZATON.AUX after both input loops, ANALYSIS.AUX left by
// the check, or no mask and nothing to make one from.
const char kInputErrorText[] =
    "\n Correct the input (user`s) file according to previous \n"
    " message(s) and restart the same option with RETRYING.\n";

// Expected when a grid step leaves LOSE.AUX, whether it is the first GRID start or the one for
// ZATOQ.AUX.
const char kGridCorrectionText[] =
    "\n Correct and/or change necessary records in the\n"
    " B-, Qn-, and S-data in the input (user`s) file\n"
    " and restart the same option with RETRYING.\n";

// Expected when VENTIK has run and left no SLOJ.AUX. The spacing, the spelling and the lines of a
// single blank are all part of the comparison.
const char kHDataText[] =
    " \n"
    " Correct and/or change necessary records in\n"
    " the H-data in the input (user s) file and\n"
    " restart the same option with  RETRAYING.\n"
    " \n";

// A retry of option 1 that reaches the input loops without starting
// anything before them.
const Files kRetryInputs = {"DOMAIN.AUX", "IZVOR.AUX", "OPIER.AUX",
                            "TEMEL1.AUX"};

// The console text of a menu answered with the option and the retry key.
std::string Answered(const std::string& keys) {
  // Needs both keys, since keys[1] is read without a check. "1Y" gives the menu, " 1", the
  // question, "Y" and two line ends: the echo keeps the case that was typed. The std::string
  // around kMenu makes each + append text.
  return std::string(kMenu) + " " + keys[0] +
         "\n\n Are you retrying the processing? (Y/N): " + keys[1] + "\n\n";
}

// One run of the driver: the files before it, the keys, what the fakes do,
// and what is expected of it.
struct Chain {
  // Shown with each failed check, which is the quickest way to tell the chains of one Walk apart.
  std::string name;
  std::string keys;  // the option and the retry answer
  Files present;     // before the run, each holding "NAME bytes"
  // One action a line: program, number of its start or * for each start, "create", file, and the
  // text to put in it, empty when left out. Starts are counted over the whole run, so "PELIX1 2"
  // is the check of the concentration input, because start-up's PELIX1 "3" is already start 1.
  std::string scenario;
  // Each entry is the program, a bar and its command tail. A message shows up as a start of RUHELA
  // with its number, so ShowMessage("03") is "RUHELA|03".
  Log starts;        // after PELIX1 "3" and, on a retry, PROBIX
  std::string text;  // written by the driver after the retry answer
  // Naming a file here and in present as well proves that the driver deleted or renamed it; naming
  // it here alone proves only that it was not left behind.
  Files absent;
  // An empty string asks for a file that exists and is empty. For a file also in present, that
  // shows the old "NAME bytes" were replaced.
  Contents contents;
};

// Ground for the tests below: Run makes one start of the driver under a scenario, and Walk turns a
// table of chains into such runs and compares output, log and files.
class VesprinTest : public harness::FakeChainTest {
 protected:
  // A program newly started by the chain belongs in kFakePrograms too. C:\COMMAND.COM, which a
  // fresh option 1 uses to delete INFORM*.AUX, is not in the list, and no expected log names it.
  VesprinTest() : FakeChainTest("VESPRIN", kFakePrograms) {}

  harness::RunResult Run(std::string_view keys, std::string_view scenario) {
    // Set before the start, because the fakes act on the scenario while the driver is running.
    dir().SetScenario(scenario);
    // The keys are the driver's whole input: once they are used up, a further read meets the end
    // of input.
    return RunProgram(keys);
  }

  // Runs each chain in a fresh directory and checks it.
  void Walk(const std::vector<Chain>& chains) {
    for (const Chain& c : chains) {
      SCOPED_TRACE(c.name);
      // The chain branches on which files exist, so leftovers of the chain before would send this
      // one down another road. The files in present must therefore be made after this call, not
      // before it.
      Fresh();
      TouchAll(c.present);
      const harness::RunResult result = Run(c.keys, c.scenario);
      // A chain that stops on bad input or on a required file that is missing also ends with 0;
      // only its text, log and files tell it from a full run.
      EXPECT_EQ(result.exit_code, 0);
      // The output is compared as a whole, so an empty text states that the driver wrote nothing
      // after the retry answer.
      EXPECT_EQ(result.out, Answered(c.keys) + c.text);
      // Start-up runs PELIX1 "3" before the menu, so it heads the log of every chain and is left
      // out of the tables.
      Log expected = {"PELIX1|3"};
      // PROBIX runs straight after a yes, before anything is prepared for the option. A chain it
      // stops therefore has an empty starts list and still expects this entry.
      if (c.keys[1] == 'y' || c.keys[1] == 'Y') expected.push_back("PROBIX|");
      expected.insert(expected.end(), c.starts.begin(), c.starts.end());
      // Order and number of starts both count: one start too many, too few or out of turn fails
      // the chain.
      EXPECT_THAT(dir().FakeLog(), ElementsAreArray(expected));
      ExpectAbsent(c.absent);
      for (const auto& [name, bytes] : c.contents) {
        // Checked apart from the bytes, so that a missing file is reported as missing even where
        // empty contents are expected.
        EXPECT_TRUE(dir().Exists(name)) << name << " is missing";
        EXPECT_EQ(dir().Read(name), bytes) << name;
      }
    }
  }
};

// Run takes a returned option other than 2 for option 1, so key 0 has to end the driver inside the
// menu. The lone PELIX1 start and the output without a retry question hold it to that.
TEST_F(VesprinTest, ExitLeavesThePackageWordAndAnEmptyLose) {
  TouchAll({"CRTEZ.AUX", "CRTEZB.AUX", "LEGEND.AUX", "DOPUN2.AUX", "NOVI.BAU",
            "ZATOM.BAU", "IZVRSI.BAT", "LOSE.AUX", "OPTION.AUX", "SADA.AUX",
            "ANALYSIS.AUX", "OPIS.AUX", "INFORM.AUX", "ZATON.BAU",
            "DRAGA.AUX"});
  // Keys outside 0 to 2 are ignored without echo.
  const harness::RunResult result = Run("3x9 0", "");

  EXPECT_EQ(result.exit_code, 0);
  // Of the keys "3x9 0" the first four leave no trace, the blank included; only the accepted 0 is
  // echoed.
  EXPECT_EQ(result.out, std::string(kMenu) + " 0\n");
  EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3"));
  for (const char* name :
       {"CRTEZ.AUX", "CRTEZB.AUX", "LEGEND.AUX", "DOPUN2.AUX", "NOVI.BAU",
        "ZATOM.BAU", "IZVRSI.BAT", "OPTION.AUX", "ANALYSIS.AUX", "OPIS.AUX",
        "INFORM.AUX"}) {
    EXPECT_FALSE(dir().Exists(name)) << name;
  }
  // Start-up deletes LOSE.AUX, and the exit leaves a new one. The old file held "LOSE.AUX bytes",
  // so the empty read below shows that this is not the old one.
  EXPECT_TRUE(dir().Exists("LOSE.AUX"));
  EXPECT_EQ(dir().Read("LOSE.AUX"), "");
  EXPECT_EQ(dir().Read("PACKAGE.AUX"), "VESPRIN");
  // SADA.AUX is among the files start-up deletes, yet it is there again before the exit, now with
  // four empty lines ended by CR LF.
  EXPECT_EQ(dir().Read("SADA.AUX"), "\r\n\r\n\r\n\r\n");
  // Neither this file nor DRAGA.AUX is in start-up's deletion lists. DRAGA.AUX has to survive in
  // particular, because a later fresh run of option 1 stops with message 03 without it.
  EXPECT_EQ(dir().Read("ZATON.BAU"), "ZATON.BAU bytes");
  EXPECT_EQ(dir().Read("DRAGA.AUX"), "DRAGA.AUX bytes");
}

// Running out of keys ends with code 1, while a chosen exit ends with 0. With "7" the key is
// ignored and the input ends at the menu; with "1q" the option is taken and echoed, q is ignored,
// and the input ends at the retry question, so PROBIX is not started.
TEST_F(VesprinTest, TheEndOfInputAtAKeyEndsTheDriver) {
  struct Case {
    std::string keys;
    std::string out;
  };
  const Case cases[] = {
      {"7", kMenu},
      {"1q",
       std::string(kMenu) + " 1\n\n Are you retrying the processing? (Y/N): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Fresh();
    const harness::RunResult result = Run(c.keys, "");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, c.out);
    EXPECT_THAT(dir().FakeLog(), ElementsAre("PELIX1|3"));
  }
}

// The concentration files a fresh existing-current run removes.
const Files kConcentrationFiles = {
    "ZATON.AUX",   "ZATOM.AUX",   "OPBOVAL.AUX", "ZAGA.AUX",   "REZUL.AUX",
    "AIRFLUX.AUX", "REZUL1.AUX",  "REZUL2.AUX",  "REZUL3.AUX", "SCALE.AUX",
    "TOCKE.AUX",   "TRAGOVI.AUX", "ULAZ.AUX",    "SUBFLX.AUX", "INPUT.AUX",
    "AIRPUT.AUX",  "INFORM1.AUX", "INFORM5.AUX"};

// What each option deletes, and when. A fresh option 1 clears its files before it looks for
// DRAGA.AUX, so they are gone even though message 03 stops it. REZUL0.AUX goes on every road that
// reaches the preparation, but stays when PROBIX stops the run, because that happens earlier.
// OPTION.AUX holds the chosen digit after a retry.
TEST_F(VesprinTest, StartUpRoads) {
  // Several chains end at "POSITION|": without DOMAIN.AUX the driver starts POSITION, and when
  // that makes none the run is over. This keeps the cases to start-up alone.
  Walk({
      {"a fresh run of option 1 without a current field",
       "1n",
       Concat({kConcentrationFiles,
               {"REZUL0.AUX", "IZVOR.AUX", "ADJUST.AUX", "DOMAIN.AUX"}}),
       "",
       {"RUHELA|03"},
       "",
       Concat({kConcentrationFiles, {"REZUL0.AUX", "OPTION.AUX"}}),
       {{"LOSE.AUX", ""},
        {"IZVOR.AUX", "IZVOR.AUX bytes"},
        {"ADJUST.AUX", "ADJUST.AUX bytes"},
        {"DOMAIN.AUX", "DOMAIN.AUX bytes"},
        {"PACKAGE.AUX", "VESPRIN"}}},
      {"a retry of option 2 with a current field",
       "2y",
       {"DRAGA.AUX", "ZAGA.AUX", "REZUL0.AUX"},
       "",
       {"RUHELA|06"},
       "",
       {"REZUL0.AUX"},
       {{"LOSE.AUX", ""},
        {"OPTION.AUX", "2"},
        {"DRAGA.AUX", "DRAGA.AUX bytes"},
        {"ZAGA.AUX", "ZAGA.AUX bytes"},
        {"PACKAGE.AUX", "VESPRIN"}}},
      {"a retry that PROBIX stops",
       "1Y",
       {"REZUL0.AUX", "ZATON.AUX"},
       "PROBIX 1 create LOSE.AUX\n",
       {},
       "",
       {},
       {{"REZUL0.AUX", "REZUL0.AUX bytes"}, {"OPTION.AUX", "1"}}},
      {"a fresh run of option 2 wipes every .AUX file",
       "2N",
       {"DOMAIN.AUX", "DRAGA.AUX", "KEEP.AUX", "OLD.BAU"},
       "",
       {"POSITION|"},
       "",
       {"DOMAIN.AUX", "DRAGA.AUX", "KEEP.AUX"},
       {{"OLD.BAU", "OLD.BAU bytes"},
        {"PACKAGE.AUX", "VESPRIN"},
        {"SADA.AUX", "\r\n\r\n\r\n\r\n"}}},
      {"a retry of option 2 without a current field deletes nothing",
       "2y",
       {"DOMAIN.AUX", "IZVOR.AUX", "SLOJ.AUX", "PRODAT.AUX", "TEMEL1.AUX",
        "ZATON.AUX", "REZUL.AUX", "REZUL0.AUX", "KEEP.AUX"},
       "",
       // With the mask and the mean depth there no station program runs,
       // and ZATON.AUX with REZUL.AUX leads straight to the final drawing.
       {"PELIXP|"},
       "",
       {"REZUL0.AUX"},
       {{"ZATON.AUX", "ZATON.AUX bytes"},
        {"REZUL.AUX", "REZUL.AUX bytes"},
        {"SLOJ.AUX", "SLOJ.AUX bytes"},
        {"PRODAT.AUX", "PRODAT.AUX bytes"},
        {"KEEP.AUX", "KEEP.AUX bytes"},
        {"OPTION.AUX", "2"},
        {"PACKAGE.AUX", "VESPRIN"}}},
      {"a retry of option 1 deletes nothing and needs no current field",
       "1y",
       {"ZAGA.AUX", "REZUL1.AUX", "REZUL0.AUX"},
       "",
       {"POSITION|"},
       "",
       {"REZUL0.AUX"},
       {{"ZAGA.AUX", "ZAGA.AUX bytes"}, {"REZUL1.AUX", "REZUL1.AUX bytes"}}},
  });
}

// The final part starts PELIXP only without a CRTEZ.AUX, so the drawing of the current field must
// be gone by then. The first chain pins this with different texts: KURO5 writes "current field",
// PELIXP "concentration field", and the latter must be left at the end.
TEST_F(VesprinTest, ChainsToTheEnd) {
  // TELAVA needs both POLUPO.AUX and MOSAIC.AUX: the second chain makes both and starts it, the
  // third makes only MOSAIC.AUX and does not. Message 01 depends on DRAGA.AUX, which the second
  // chain loses to the wipe of option 2. The third chain gets by without ZAGA.AUX because it is a
  // retry and REZUL.AUX is there.
  Walk({
      {"fresh existing currents drawn, ZATON.AUX from the first loop",
       "1n",
       {"DOMAIN.AUX", "DRAGA.AUX", "IZVOR.AUX", "OPIER.AUX", "NOVI.AUX",
        "ZATON.AUX", "ZAGA.AUX", "ADJUST.AUX"},
       "KURO5 1 create CRTEZ.AUX current field\n"
       "PELIX0 1 create ZATON.AUX\n"
       "GRID 1 create ZAGA.AUX\n"
       "PELIX3 1 create SCALE.AUX\n"
       "PELIX4 1 create REZUL.AUX\n"
       "PELIXP 1 create CRTEZ.AUX concentration field\n",
       {"TELAMO0|", "KURO5|", "PIKTA1|-s", "VENDUS|2", "PELIX0|", "PELIX1|00",
        "GRID|2", "PELIX3|", "PELIX4|", "PELIXP|", "PIKTA2|", "PELIXB|",
        "RUHELA|01", "LATTEX|", "PELXVA|"},
       "",
       {"NOVI.AUX", "LEGEND.AUX"},
       // The concentration result is drawn, not the current field.
       {{"CRTEZ.AUX", "concentration field"},
        {"ZAGA.AUX", ""},
        {"DRAGA.AUX", "DRAGA.AUX bytes"},
        {"ADJUST.AUX", "ADJUST.AUX bytes"},
        {"DOMAIN.AUX", "DOMAIN.AUX bytes"}}},
      {"zero currents from the basin data to the end",
       "2n",
       {"DRAGA.AUX", "KEEP.AUX", "OLD.BAU"},
       "POSITION 1 create DOMAIN.AUX\n"
       "TOVEN 1 create IZVOR.AUX\n"
       "VENTIK 1 create SLOJ.AUX\n"
       "PELIX0 1 create ZATON.AUX\n"
       "GRID 1 create ZAGA.AUX\n"
       "PELIX3 1 create SCALE.AUX\n"
       "PELIX4 1 create REZUL.AUX\n"
       "PELIXP 1 create CRTEZ.AUX\n"
       "PELIXB 1 create CRTEZB.AUX\n"
       "LATTEX 1 create MOSAIC.AUX\n"
       "PELXVA 1 create POLUPO.AUX\n",
       {"POSITION|",  "TOVEN|",   "STRETCH|",    "PELPHE|",   "VENTIK|",
        "TELAMO0|",   "VENDUS|2", "PELIX0|",     "PELIX1|00", "GRID|2",
        "PELIX3|",    "PELIX4|",  "PELIXP|",     "PIKTA2|",   "PELIXB|",
        "PIKTOVAR| ", "PIKTA3|",  "PIKTOVAR|-D", "PELIX1|4",  "LATTEX|",
        "PELXVA|",    "TELAVA|"},
       "",
       {"DRAGA.AUX", "KEEP.AUX"},
       {{"OLD.BAU", "OLD.BAU bytes"}, {"PACKAGE.AUX", "VESPRIN"}}},
      {"a retry with ZATON.AUX and REZUL.AUX but no ZAGA.AUX",
       "1y",
       Concat({kRetryInputs,
               {"ZATON.AUX", "REZUL.AUX", "DRAGA.AUX", "CRTEZV.AUX",
                "MOSAIC.AUX", "POLUPO.AUX"}}),
       "PELIXP 1 create CRTEZ.AUX\n"
       "LATTEX 1 create MOSAIC.AUX\n",
       // No drawing of the current field on a retry; no TELAVA without
       // POLUPO.AUX, the old one gone before LATTEX.
       {"PELIXP|", "PIKTA2|", "PELIXB|", "RUHELA|01", "LATTEX|", "PELXVA|"},
       "",
       {"CRTEZV.AUX", "POLUPO.AUX", "ZAGA.AUX"},
       {{"REZUL.AUX", "REZUL.AUX bytes"}}},
  });
}

// The first loop is VENDUS "2" with PELIX0; the second, run when the first gives no ZATON.AUX, is
// PELXFI, with KURO5 ahead of it when no drawing exists. In the repeating chain LOSE1.AUX is left
// once by VENDUS and twice by PELXFI, which makes two rounds of the first loop and three of
// PELXFI, but one KURO5.
TEST_F(VesprinTest, InputLoops) {
  // Chains ending at "GRID|2" stop there because the fake grid step makes no ZAGA.AUX, which the
  // final part requires. They end without a text, unlike the last chain, where no ZATON.AUX is an
  // input error.
  Walk({
      {"the domain figure is titled by the domain file",
       "1y",
       kRetryInputs,
       "KURO5 1 create CRTEZ.AUX domain figure\n"
       // Written while DOMAIN.AUX is LEGEND.AUX: replaced by it afterwards.
       "KURO5 1 create DOMAIN.AUX written by KURO5\n"
       "PELXFI 1 create ZATON.AUX\n",
       {"VENDUS|2", "PELIX0|", "KURO5|", "PELXFI|", "PELIX1|00", "GRID|2"},
       "",
       {"CRTEZ.AUX", "LEGEND.AUX"},
       {{"DOMAIN.AUX", "DOMAIN.AUX bytes"}, {"OPTION.AUX", "1"}}},
      {"an existing drawing keeps KURO5 from drawing the domain",
       "1n",
       {"DOMAIN.AUX", "DRAGA.AUX", "IZVOR.AUX", "OPIER.AUX", "TEMEL1.AUX"},
       "KURO5 1 create CRTEZ.AUX current field\n"
       "PELXFI 1 create ZATON.AUX\n",
       {"KURO5|", "PIKTA1|-s", "VENDUS|2", "PELIX0|", "PELXFI|", "PELIX1|00",
        "GRID|2"},
       "",
       {"CRTEZ.AUX", "LEGEND.AUX"},
       {{"DOMAIN.AUX", "DOMAIN.AUX bytes"}}},
      {"both loops repeat while LOSE1.AUX is left",
       "1y",
       kRetryInputs,
       // Left by VENDUS, AIRFLUX.AUX would show message 08 if it stayed.
       "VENDUS * create AIRFLUX.AUX\n"
       "VENDUS * create PRODAT.AUX\n"
       "VENDUS 1 create LOSE1.AUX\n"
       "PELXFI 1 create LOSE1.AUX\n"
       "PELXFI 2 create LOSE1.AUX\n"
       "PELXFI 3 create ZATON.AUX\n",
       {"VENDUS|2", "PELIX0|", "VENDUS|2", "PELIX0|", "KURO5|", "PELXFI|",
        "PELXFI|", "PELXFI|", "PELIX1|00", "GRID|2"},
       "",
       {"LOSE1.AUX", "AIRFLUX.AUX", "PRODAT.AUX"},
       {}},
      {"no ZATON.AUX after both loops",
       "1y",
       Concat({kRetryInputs, {"USERC.AUX", "CONCEN.AUX", "ZATOM.AUX"}}),
       "PELIX0 1 create INFORM0.AUX\n"
       "PELXFI 1 create INFORM.AUX\n"
       "PELXFI 1 create INFORM2.AUX\n",
       {"VENDUS|2", "PELIX0|", "KURO5|", "PELXFI|"},
       kInputErrorText,
       {"ZATOM.AUX", "USERC.AUX", "CONCEN.AUX", "INFORM.AUX", "INFORM0.AUX",
        "INFORM2.AUX"},
       {{"DOMAIN.AUX", "DOMAIN.AUX bytes"}, {"IZVOR.AUX", "IZVOR.AUX bytes"}}},
  });
}

// From the check of ZATON.AUX to the scaling stages, with each marker file made by the program
// that runs just before the driver looks for it. ANALYSIS.AUX, for one, has to come from the
// second PELIX1 start, since start-up deletes an earlier one.
TEST_F(VesprinTest, CheckDrawingGroupsAndGridStep) {
  // ZATON.AUX from the first PELIX0 start ends the input loops at once, so neither KURO5 nor
  // PELXFI shows in these logs.
  const std::string first_loop = "PELIX0 1 create ZATON.AUX\n";
  const Log checked = {"VENDUS|2", "PELIX0|", "PELIX1|00"};
  // Works on a copy, so that checked stays the bare prefix for the chain that ends at the check
  // itself.
  auto after_check = [&checked](const Log& more) {
    Log all = checked;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // In the AIRFLUX chains the third PELIX1 start is the "01" that may make the drawing; PIKTA2
  // follows only if it does, PELXAR either way. With ZATOQ.AUX the first input moves to ZATOP.AUX
  // before the second takes the name ZATON.AUX. When the first grid step fails, that exchange is
  // not reached: ZATOQ.AUX stays and no ZATOP.AUX appears.
  Walk({
      {"ANALYSIS.AUX after the check is an input error",
       "1y",
       Concat({kRetryInputs, {"USERC.AUX"}}),
       first_loop + "PELIX1 2 create ANALYSIS.AUX\n",
       checked,
       kInputErrorText,
       {"ZATON.AUX", "USERC.AUX"},
       {}},
      {"the AIRFLUX group keeps AIRFLUX.AUX for INPUT.AUX",
       "1y",
       Concat({kRetryInputs, {"INPUT.AUX"}}),
       first_loop + "PELIX1 2 create AIRFLUX.AUX\n"
                    "PELIX1 3 create CRTEZ.AUX\n"
                    "PELIX1 3 create TOCKE.AUX\n"
                    "PELIX1 3 create LEGEND.AUX\n",
       after_check({"RUHELA|08", "PELIX1|01", "PIKTA2|", "PELXAR|", "GRID|2"}),
       "",
       {"CRTEZ.AUX", "TOCKE.AUX", "LEGEND.AUX"},
       {{"AIRFLUX.AUX", ""}}},
      {"AIRFLUX.AUX without INPUT.AUX goes before the grid step",
       "1y",
       kRetryInputs,
       first_loop + "PELIX1 2 create AIRFLUX.AUX\n",
       after_check({"RUHELA|08", "PELIX1|01", "PELXAR|", "GRID|2"}),
       "",
       {"AIRFLUX.AUX"},
       {}},
      {"the REZUL group draws REZUL.AUX and drops it",
       "1y",
       kRetryInputs,
       first_loop + "PELIX1 2 create REZUL.AUX\n"
                    "PELIXP 1 create CRTEZ.AUX\n"
                    "PELIXB 1 create CRTEZB.AUX\n",
       // Without REZUL.AUX the final part requires ZAGA.AUX on a retry too.
       after_check({"RUHELA|04", "PELIXP|", "PIKTA2|", "PELIXB|", "PIKTOVAR| ",
                    "PIKTA3|", "PIKTOVAR|-D", "PELIX1|4", "GRID|2"}),
       "",
       {"REZUL.AUX", "CRTEZ.AUX", "CRTEZB.AUX"},
       {}},
      {"BOUNCON.AUX shows message 05 and the grid step still runs",
       "1y",
       Concat({kRetryInputs, {"BOUNCON.AUX"}}),
       first_loop,
       after_check({"RUHELA|05", "GRID|2"}),
       "",
       {},
       {{"BOUNCON.AUX", "BOUNCON.AUX bytes"}}},
      {"ZATOQ.AUX is solved in a second grid step",
       "1y",
       kRetryInputs,
       "PELIX0 1 create ZATON.AUX first input\n"
       "GRID 1 create ZATOQ.AUX second input\n"
       "GRID 2 create ZAGA.AUX\n",
       after_check({"GRID|2", "RUHELA|09", "GRID|2", "PELIX3|"}),
       "",
       {"ZATOQ.AUX", "SCALE.AUX"},
       {{"ZATOP.AUX", "first input"},
        {"ZATON.AUX", "second input"},
        {"ZAGA.AUX", ""}}},
      {"a failure of the second grid step cleans up too",
       "1y",
       kRetryInputs,
       "PELIX0 1 create ZATON.AUX first input\n"
       "GRID 1 create ZATOQ.AUX second input\n"
       "GRID 2 create LOSE.AUX\n",
       after_check({"GRID|2", "RUHELA|09", "GRID|2"}),
       kGridCorrectionText,
       {"ZATON.AUX", "ZATOQ.AUX", "SCALE.AUX"},
       {{"ZATOP.AUX", "first input"}, {"LOSE.AUX", ""}}},
      {"the grid failure cleans up and ends",
       "1y",
       Concat({kRetryInputs,
               {"ADJUST.AUX", "USERC.AUX", "CONCEN.AUX", "AIRPUT.AUX"}}),
       first_loop + "GRID 1 create LOSE.AUX\n"
                    "GRID 1 create ZATOM.AUX\n"
                    "GRID 1 create INFORM.AUX\n"
                    "GRID 1 create INFORM0.AUX\n"
                    "GRID 1 create INPUT.AUX\n"
                    "GRID 1 create AIRFLUX.AUX\n"
                    "GRID 1 create INFORM2.AUX\n"
                    "GRID 1 create TOCKE.AUX\n"
                    "GRID 1 create ZATOQ.AUX\n",
       after_check({"GRID|2"}),
       kGridCorrectionText,
       {"ZATON.AUX", "ZATOM.AUX", "USERC.AUX", "CONCEN.AUX", "INFORM.AUX",
        "INFORM0.AUX", "INPUT.AUX", "AIRFLUX.AUX", "INFORM2.AUX", "AIRPUT.AUX",
        "TOCKE.AUX", "ZATOP.AUX"},
       {{"LOSE.AUX", ""},
        {"ADJUST.AUX", "ADJUST.AUX bytes"},
        {"ZATOQ.AUX", ""}}},
      {"a fresh run requires ZAGA.AUX after the grid step",
       "1n",
       {"DOMAIN.AUX", "DRAGA.AUX", "IZVOR.AUX", "OPIER.AUX", "TEMEL1.AUX"},
       first_loop + "GRID 1 create REZUL.AUX\n",
       {"KURO5|", "VENDUS|2", "PELIX0|", "PELIX1|00", "GRID|2"},
       "",
       {},
       {}},
      {"a retry requires it only when REZUL.AUX is missing",
       "1y",
       {"DOMAIN.AUX", "DRAGA.AUX", "IZVOR.AUX", "OPIER.AUX", "TEMEL1.AUX"},
       first_loop + "GRID 1 create REZUL.AUX\n",
       after_check({"GRID|2", "PELIXP|"}),
       "",
       {},
       {}},
      {"the final part ends without SCALE.AUX or REZUL.AUX",
       "1y",
       Concat({kRetryInputs, {"ZATON.AUX", "ZAGA.AUX", "TRAGOVI.AUX"}}),
       "PELIX3 1 create SCALE.AUX\n",
       {"PELIX3|", "PELIX4|"},
       "",
       {"TRAGOVI.AUX", "REZUL.AUX"},
       {{"SCALE.AUX", ""}}},
  });
}

// STRETCH runs only without piers: OPIER.AUX keeps it out, and a PIER.AUX from before TOVEN is
// dropped and does not count. When TOVEN gives no mask, POMOC.AUX decides: with it VENDUS "1" gets
// a try, and a failure there ends the run without a text; without it the input error is shown.
TEST_F(VesprinTest, WaterMaskForTheExistingCurrents) {
  // ZATON.AUX and REZUL.AUX take a retry from the mask straight to the final
  // drawing, which ends the run without CRTEZ.AUX.
  const Files reached = {"ZATON.AUX", "REZUL.AUX", "TEMEL1.AUX"};
  // TEMEL1.AUX is among the files present in each chain, which keeps TELAMO0 out of the logs.
  Walk({
      {"a mask and the piers",
       "1y",
       Concat({reached, {"DOMAIN.AUX", "IZVOR.AUX", "OPIER.AUX", "PIER.AUX"}}),
       "",
       {"PELIXP|"},
       "",
       {},
       {{"PIER.AUX", "PIER.AUX bytes"}}},
      {"a mask without piers",
       "1y",
       Concat({reached, {"DOMAIN.AUX", "IZVOR.AUX"}}),
       "",
       {"STRETCH|", "PELIXP|"},
       "",
       {},
       {}},
      {"the mask from TOVEN",
       "1y",
       Concat({reached, {"DOMAIN.AUX", "PIER.AUX"}}),
       "TOVEN 1 create IZVOR.AUX\n",
       {"TOVEN|", "STRETCH|", "PELIXP|"},
       "",
       {"PIER.AUX"},
       {}},
      {"the mask from POMOC.AUX",
       "1y",
       Concat({reached, {"DOMAIN.AUX", "POMOC.AUX", "OPIER.AUX"}}),
       "VENDUS 1 create IZVOR.AUX\n",
       {"TOVEN|", "VENDUS|1", "PELIXP|"},
       "",
       {},
       {{"POMOC.AUX", "POMOC.AUX bytes"}}},
      {"POMOC.AUX that gives no mask",
       "1y",
       Concat({reached, {"DOMAIN.AUX", "POMOC.AUX"}}),
       "",
       {"TOVEN|", "VENDUS|1"},
       "",
       {},
       {}},
      {"no mask and no POMOC.AUX",
       "1y",
       Concat({reached,
               {"DOMAIN.AUX", "OTOK.AUX", "TRACON.AUX", "GRANICA.AUX",
                "OPIER.AUX"}}),
       "",
       {"TOVEN|"},
       kInputErrorText,
       {"OTOK.AUX", "TRACON.AUX", "GRANICA.AUX"},
       {{"OPIER.AUX", "OPIER.AUX bytes"}}},
      {"no domain file", "1y", reached, "", {"POSITION|"}, "", {}, {}},
  });
}

// Here PELPHE follows TOVEN with or without a mask, and a NOVI.AUX it leaves becomes the new
// DOMAIN.AUX for another round.
TEST_F(VesprinTest, WaterMaskLoopForZeroCurrents) {
  // Each fresh run gets its domain file from POSITION; a station run without
  // a mean depth ends it after the mask.
  const std::string domain = "POSITION 1 create DOMAIN.AUX first domain\n";
  // Left by one round, these must not reach the next: a remaining PIER.AUX or OPIER.AUX would keep
  // STRETCH from running on the second domain. The same files go when the run ends on the input
  // error.
  const Files dropped = {"OTOK.AUX",  "TRACON.AUX", "GRANICA.AUX",
                         "USERC.AUX", "CONCEN.AUX", "PIER.AUX",
                         "POMOC.AUX", "OPBOUN.AUX", "OPIER.AUX",
                         "USERM.AUX", "GEOMET.AUX"};
  std::string all_dropped;
  // TOVEN makes them at its first start only, so in the chain with two rounds their absence at the
  // end is the driver's doing.
  for (const std::string& name : dropped) {
    all_dropped += "TOVEN 1 create " + name + "\n";
  }
  // In the second chain the first round has piers and no mask, so it is TOVEN and PELPHE alone; in
  // the second round TOVEN makes the mask, the piers are gone, and STRETCH, PELPHE and VENTIK
  // follow. In the first chain the mask is made in one round, and PIER.AUX is kept.
  Walk({
      {"PELPHE makes the mask; piers keep STRETCH from running",
       "2n",
       {},
       domain + "TOVEN 1 create PIER.AUX\nPELPHE 1 create IZVOR.AUX\n",
       {"POSITION|", "TOVEN|", "PELPHE|", "VENTIK|"},
       kHDataText,
       {},
       {{"PIER.AUX", ""}}},
      {"a corrected domain file starts the mask again",
       "2n",
       {},
       domain + all_dropped +
           "PELPHE 1 create NOVI.AUX second domain\n"
           "TOVEN 2 create IZVOR.AUX\n",
       {"POSITION|", "TOVEN|", "PELPHE|", "TOVEN|", "STRETCH|", "PELPHE|",
        "VENTIK|"},
       kHDataText,
       Concat({dropped, {"NOVI.AUX"}}),
       {{"DOMAIN.AUX", "second domain"}}},
      {"no mask and no corrected domain file",
       "2n",
       {},
       domain + all_dropped,
       {"POSITION|", "TOVEN|", "PELPHE|"},
       kInputErrorText,
       dropped,
       {{"DOMAIN.AUX", "first domain"}}},
  });
}

}  // namespace
}  // namespace vesprin
