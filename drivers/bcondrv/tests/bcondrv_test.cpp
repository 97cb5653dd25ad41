// Tests of BCONDRV: the built driver runs in a working directory where every
// program it may start is the fake, and the log of starts and the files left
// are compared with the road the markers call for.
#include <string>
#include <utility>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "testing/fake_chain.h"
#include "testing/harness.h"

namespace bcondrv {
namespace {

using harness::Concat;
using ::testing::ElementsAreArray;

using Log = std::vector<std::string>;
using Files = std::vector<std::string>;

// The programs of the step, MSHERC (never started: no Hercules adapter) and
// RUHELA (the step writes no message of its own).
const std::vector<std::string> kFakePrograms = {
    "KURO5", "MSHERC", "LUMPEX", "TOLVIK", "NUBEX", "PELIX1", "GRID", "RUHELA"};

// The step is pending and its inputs are there.
const Files kPending = {"BOUNCON.AUX", "DOMAIN.AUX", "ZATON.AUX"};

// LUMPEX places the patch itself: CONFLX.AUX, with the centre as MRLJA.AUX.
const char kLumpexPatch[] =
    "LUMPEX 1 create CONFLX.AUX\n"
    "LUMPEX 1 create MRLJA.AUX centre\n";

// What a road starts, from the domain drawing to the grid step.
const Log kLumpexRoad = {"KURO5|", "LUMPEX|", "TOLVIK|", "PELIX1|0", "GRID|2"};

struct Road {
  std::string name;
  Files present;  // before the run, each holding "NAME bytes"
  std::string scenario;
  Log starts;
  Files absent;
  std::vector<std::pair<std::string, std::string>> contents;  // exact bytes
};

class BcondrvTest : public harness::FakeChainTest {
 protected:
  BcondrvTest() : FakeChainTest("BCONDRV", kFakePrograms) {}

  void Walk(const std::vector<Road>& roads) {
    for (const Road& road : roads) {
      SCOPED_TRACE(road.name);
      Fresh();
      TouchAll(road.present);
      dir().SetScenario(road.scenario);

      const harness::RunResult result = RunProgram({});
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.out, "");
      EXPECT_THAT(dir().FakeLog(), ElementsAreArray(road.starts));
      ExpectAbsent(road.absent);
      for (const auto& [name, bytes] : road.contents) {
        EXPECT_TRUE(dir().Exists(name)) << name << " is missing";
        EXPECT_EQ(dir().Read(name), bytes) << name;
      }
    }
  }
};

TEST_F(BcondrvTest, PatchRoads) {
  Walk({
      {"no pending step: nothing starts and nothing goes",
       {"DOMAIN.AUX", "ZATON.AUX", "CENTRE.AUX", "CONFLX.AUX"},
       kLumpexPatch,
       {},
       {},
       {{"CENTRE.AUX", "CENTRE.AUX bytes"},
        {"CONFLX.AUX", "CONFLX.AUX bytes"}}},
      {"LUMPEX places the patch and the grid step succeeds",
       kPending,
       std::string(kLumpexPatch) +
           "KURO5 1 create CRTEZ.AUX domain figure\n"
           // Written while DOMAIN.AUX is LEGEND.AUX: replaced by it afterwards.
           "KURO5 1 create DOMAIN.AUX written by KURO5\n",
       kLumpexRoad,
       {"BOUNCON.AUX", "MRLJA.AUX", "CRTEZ.AUX", "LEGEND.AUX"},
       {{"CENTRE.AUX", "centre"},
        {"CONFLX.AUX", ""},
        {"DOMAIN.AUX", "DOMAIN.AUX bytes"},
        {"ZATON.AUX", "ZATON.AUX bytes"}}},
      {"CONFLX.AUX without MRLJA.AUX leaves the centre missing",
       Concat({kPending, {"CENTRE.AUX"}}),
       "LUMPEX 1 create CONFLX.AUX\n",
       kLumpexRoad,
       {"BOUNCON.AUX", "CENTRE.AUX"},
       {}},
      {"TOLVIK and NUBEX place the patch when LUMPEX does not",
       // Stale patch files are gone before LUMPEX.
       Concat({kPending, {"CENTRE.AUX", "CONFLX.AUX"}}),
       "NUBEX 1 create CENTRE.AUX\nNUBEX 1 create CONFLX.AUX\n",
       {"KURO5|", "LUMPEX|", "TOLVIK|", "NUBEX|2", "TOLVIK|", "PELIX1|0",
        "GRID|2"},
       {"BOUNCON.AUX"},
       {{"CENTRE.AUX", ""}, {"CONFLX.AUX", ""}}},
      {"NUBEX leaves no CENTRE.AUX",
       kPending,
       "NUBEX 1 create CONFLX.AUX\n",
       {"KURO5|", "LUMPEX|", "TOLVIK|", "NUBEX|2"},
       {},
       {{"BOUNCON.AUX", "BOUNCON.AUX bytes"}}},
      {"NUBEX leaves no CONFLX.AUX",
       kPending,
       "NUBEX 1 create CENTRE.AUX\n",
       {"KURO5|", "LUMPEX|", "TOLVIK|", "NUBEX|2"},
       {},
       {{"BOUNCON.AUX", "BOUNCON.AUX bytes"}}},
      {"an existing drawing: no KURO5, and it goes after LUMPEX",
       Concat({kPending, {"CRTEZ.AUX"}}),
       kLumpexPatch,
       {"LUMPEX|", "TOLVIK|", "PELIX1|0", "GRID|2"},
       {"CRTEZ.AUX", "BOUNCON.AUX", "LEGEND.AUX"},
       {{"DOMAIN.AUX", "DOMAIN.AUX bytes"}}},
  });
}

TEST_F(BcondrvTest, StopsKeepTheStepPending) {
  const std::pair<std::string, std::string> pending = {"BOUNCON.AUX",
                                                       "BOUNCON.AUX bytes"};
  const Log checked = {"KURO5|", "LUMPEX|", "TOLVIK|", "PELIX1|0"};
  Walk({
      {"TOLVIK leaves LOSE.AUX",
       kPending,
       std::string(kLumpexPatch) + "TOLVIK 1 create LOSE.AUX\n",
       {"KURO5|", "LUMPEX|", "TOLVIK|"},
       {},
       {pending, {"CENTRE.AUX", "centre"}}},
      {"a LOSE.AUX of an earlier run is not cleared",
       Concat({kPending, {"LOSE.AUX"}}),
       kLumpexPatch,
       {"KURO5|", "LUMPEX|", "TOLVIK|"},
       {},
       {pending, {"LOSE.AUX", "LOSE.AUX bytes"}}},
      {"no concentration input",
       {"BOUNCON.AUX", "DOMAIN.AUX"},
       kLumpexPatch,
       {"KURO5|", "LUMPEX|", "TOLVIK|"},
       {},
       {pending}},
      {"PELIX1 leaves LOSE.AUX",
       kPending,
       std::string(kLumpexPatch) + "PELIX1 1 create LOSE.AUX\n",
       checked,
       {},
       {pending, {"ZATON.AUX", "ZATON.AUX bytes"}}},
      {"PELIX1 leaves ANALYSIS.AUX",
       kPending,
       std::string(kLumpexPatch) + "PELIX1 1 create ANALYSIS.AUX\n",
       checked,
       {},
       {pending, {"ZATON.AUX", "ZATON.AUX bytes"}}},
      {"the grid step fails: the patch and the input go",
       Concat({kPending,
               {"ADJUST.AUX", "INFORM3.AUX", "AIRFLUX.AUX", "ZATOM.AUX",
                "INFORM0.AUX", "INFORM2.AUX"}}),
       std::string(kLumpexPatch) + "GRID 1 create LOSE.AUX\n",
       kLumpexRoad,
       {"ADJUST.AUX", "CENTRE.AUX", "INFORM3.AUX", "CONFLX.AUX", "ZATON.AUX",
        "AIRFLUX.AUX", "ZATOM.AUX", "INFORM0.AUX", "INFORM2.AUX"},
       {pending, {"LOSE.AUX", ""}, {"DOMAIN.AUX", "DOMAIN.AUX bytes"}}},
  });
}

}  // namespace
}  // namespace bcondrv
