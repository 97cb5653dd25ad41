// The stand-ins that run the concentration package's own programs: GRID "2"
// with CONCSOLV, PELIX3, PELIX4 with UNITFLD and the source-load cycle, and
// RUHELA "05" with BCONDRV. The cycle's order is checked with the fake
// outside program; whole runs use the built LOADFIT, CONCSOLV and UNITFLD.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "common/group_solutions.h"
#include "common/records.h"
#include "outside/tests/standin_run.h"
#include "testing/harness.h"

namespace {

using harness::CountOf;
using standin_run::RunStandIn;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The number of blocks of a concentration-field file on a grid.
int BlockCount(const harness::WorkDir& dir, std::string_view name,
               const common::GridDims& dims) {
  auto in = common::RecordReader::Open(dir.PathOf(name));
  // One buffer of nxy values serves every block, since only the number of blocks matters here and
  // each read may overwrite the one before.
  std::vector<float> field(dims.nxy);
  common::ConcentrationHeader header;
  int blocks = 0;
  // Any status other than kOk ends the count, so a damaged block stops it just as the end of the
  // file does. A caller that expects 5 blocks therefore fails when the fifth cannot be read.
  // Blocks are read with the four-value header form.
  while (common::TryReadConcentrationBlock(in, dims,
                                           common::HeaderValues::kFour, header,
                                           field) == common::ReadStatus::kOk) {
    ++blocks;
  }
  return blocks;
}

// ---- GRID "2" ----

// A 4 x 5 basin in the layout of ZATOM.AUX. B-point (1, 2) takes its first
// computational neighbour (2, 2); (3, 5) passes over (2, 5) and takes
// (3, 4); (1, 4) has only the source knot (2, 4) beside it and (4, 3) is in
// group 0, so neither becomes a source.
const std::string kSmallZaton = harness::CrLfRecords({
    "4 5 0.5",
    "22222",
    "21142",
    "21112",
    "20222",
    "1.5 0.00002 2.0 10.0",
    "4 2 0 0 0",
    "1 2 5.0 1 0.0 0.0",
    "1 4 3.0 2 0.0 0.0",
    "4 3 2.0 0 0.0 0.0",
    "3 5 4.0 3 0.25 0.125",
    "3 3 1.5 1",
    "2 3 0.5 0",
});

// Checks the ZATOX.AUX text that GRID "2" derives from kSmallZaton, character by character.
// CONCSOLV is a fake here, so the files left afterwards show GRID's own work and not a solution.
TEST(ConcentrationGridTest, WritesOneGroupOfSourcesFromZaton) {
  // The mask is copied except for the source knot (2, 4): its 4 becomes 2, so row 2 changes from
  // 21142 to 21122. The model parameters keep their values and are only rewritten in exponent
  // form.
  const std::string head = harness::CrLfRecords({
      "   4   5  .5000E+00",
      "22222",
      "21122",
      "21112",
      "20222",
      "    .150000E+01    .200000E-04    .200000E+01    .100000E+02",
  });
  // Point sources come first, in input order, then the B-points that found a neighbour. B-point
  // (1, 2) with load 5.0 becomes a source at (2, 2) and keeps 1 2 in the later pair of columns;
  // point sources carry 1 1 there. The group column is 1 throughout, even for B-point (3, 5),
  // which is in group 3 in the input.
  const std::string sources = harness::CrLfRecords({
      "   3   3  .1500E+01   1  .0000E+00  .0000E+00   1   1  .0000E+00",
      "   2   3  .5000E+00   1  .0000E+00  .0000E+00   1   1  .0000E+00",
      "   2   2  .5000E+01   1  .0000E+00  .0000E+00   1   2  .0000E+00",
      "   3   4  .4000E+01   1  .2500E+00  .1250E+00   3   5  .0000E+00",
  });
  struct Case {
    const char* what;
    bool input_aux;
    // The counts record and any record that INPUT.AUX adds; it stands between the head and the
    // shared sources in the expected text.
    std::string counts_and_first;
  };
  // The second count is the total of sources and the fifth the point sources among them. Two point
  // sources and two accepted B-points give 4 and 2; the INPUT.AUX record is counted as a further
  // point source, giving 5 and 3, and is written ahead of the others with knot 1 1 and a zero
  // load.
  const Case cases[] = {
      {"point sources first", false,
       harness::CrLfRecords({"   0   4   0   0   2   1"})},
      {"led by the INPUT.AUX record", true,
       harness::CrLfRecords(
           {"   0   5   0   0   3   1",
            "   1   1  .0000E+00   1  .0000E+00  .0000E+00   1   1  "
            ".0000E+00"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::WorkDir dir;
    dir.Write("ZATON.AUX", kSmallZaton);
    if (c.input_aux) dir.Write("INPUT.AUX", "0.0 0.0 0\r\n");
    // Results of an earlier run are planted on purpose. The fake CONCSOLV has no scenario and
    // creates nothing, so ZAGA.AUX and LOSE.AUX can be absent afterwards only if GRID removed
    // them; otherwise an old solution could pass for the new one.
    dir.Write("ZAGA.AUX", "old\r\n");
    dir.Write("ZATOX.AUX", "old\r\n");
    dir.Write("LOSE.AUX", "");
    dir.InstallFakes({"CONCSOLV"});

    const auto result = RunStandIn(dir, "GRID", "2");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(dir.Read("ZATOX.AUX"), head + c.counts_and_first + sources);
    EXPECT_FALSE(dir.Exists("ZAGA.AUX"));
    EXPECT_FALSE(dir.Exists("LOSE.AUX"));
    // The text after the bar is the command tail, so this also checks that CONCSOLV is started
    // once and without arguments.
    EXPECT_THAT(dir.FakeLog(), ElementsAreArray({"CONCSOLV|"}));
    EXPECT_THAT(result.out, HasSubstr("GRID 2: ZATOX.AUX made from ZATON.AUX"));
  }
}

// What VESPRIN sees after the grid step is CONCSOLV's product.
TEST(ConcentrationGridTest, LeavesConcsolvsZagaOrLose) {
  struct Case {
    const char* what;
    std::string extra_source;  // a third point-source record
    bool zaga;
    std::string lose;
  };
  // Both extra records differ only in the knot. In the mask, (3, 2) is a 1 in row 21112 and so a
  // computational knot, while (4, 2) is the 0 in row 20222, which CONCSOLV rejects with its
  // message in LOSE.AUX.
  const Case cases[] = {
      {"sources on computational knots", "3 2 1.0 -1", true, ""},
      {"a source on land", "4 2 1.0 -1", false,
       " The knot  4  2 must be an interior one.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::WorkDir dir;
    std::string zaton = kSmallZaton;
    // Raises the point-source count from 2 to 3 to match the record appended below. The record
    // goes at the very end because point sources are the last section of the file; the count and
    // the number of records must agree.
    zaton.replace(zaton.find("4 2 0 0 0"), 9, "4 3 0 0 0");
    dir.Write("ZATON.AUX", zaton + c.extra_source + "\r\n");
    dir.LinkProgram("CONCSOLV");

    const auto result = RunStandIn(dir, "GRID", "2");

    EXPECT_EQ(result.exit_code, 0);
    // Fatal on a mismatch, because the block below opens ZAGA.AUX and needs it to exist.
    ASSERT_EQ(dir.Exists("ZAGA.AUX"), c.zaga);
    EXPECT_EQ(dir.Exists("LOSE.AUX"), !c.zaga);
    // Reading a missing file gives empty text, so this line alone could not tell an absent
    // LOSE.AUX from an empty one; the existence check before it does.
    EXPECT_EQ(dir.Read("LOSE.AUX"), c.lose);
    if (c.zaga) {
      auto zaga = common::RecordReader::Open(dir.PathOf("ZAGA.AUX"));
      common::GroupSolutionsHeader header;
      common::ReadGroupSolutionsHeader(zaga, header);
      EXPECT_EQ(header.ng, 1);
      // The knots are numbered row by row: (2, 2) and (2, 3) are 1 and 2, then (3, 2), (3, 3) and
      // (3, 4) are 3 to 5. Knot (2, 4) is not counted, since GRID turned its 4 into a 2.
      std::vector<float> values(5);  // the five computational knots
      common::ReadGroupSolution(zaga, values);
      // Knot (3, 3), number 4, carries the point source of 1.5.
      EXPECT_GT(values[3], 0.0f);
    }
  }
}

// When the input cannot be used, GRID itself writes the one-line LOSE.AUX that CONCSOLV would
// otherwise leave, and does not start CONCSOLV at all.
TEST(ConcentrationGridTest, WithoutAReadableZatonLeavesLoseWithTheReason) {
  struct Case {
    const char* what;
    // With nullopt the file is not written at all, which is a different case from a file that
    // breaks off.
    std::optional<std::string> zaton;
    const char* reason;
  };
  // The inputs fail at successively different places: no file, one mask row out of four, an x
  // where the B-point count belongs, and a grid of 100 x 100 = 10000 knots against the limit of
  // 5000. In the last one the size has to be refused before the mask is read, since the mask is
  // cut short as well.
  const Case cases[] = {
      {"missing", std::nullopt,
       " No concentration input to solve: ZATON.AUX cannot be read."},
      {"ends inside the mask", harness::CrLfRecords({"4 5 0.5", "22222"}),
       " No concentration input to solve: ZATON.AUX cannot be read: "
       "run-time error"},
      {"malformed count",
       harness::CrLfRecords(
           {"2 2 0.5", "22", "22", "1.5 0.00002 2.0 10.0", "x 0 0 0 0"}),
       "ZATON.AUX cannot be read: run-time error"},
      {"more knots than the model holds",
       harness::CrLfRecords({"100 100 0.5", "2"}),
       "the grid of ZATON.AUX is not 1 to 5000 knots."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::WorkDir dir;
    if (c.zaton) dir.Write("ZATON.AUX", *c.zaton);
    dir.Write("ZAGA.AUX", "old\r\n");
    dir.Write("ZATOX.AUX", "old\r\n");
    // The fake is installed although it must not run: only then does an empty log prove that GRID
    // chose not to start it.
    dir.InstallFakes({"CONCSOLV"});

    const auto result = RunStandIn(dir, "GRID", "2");

    EXPECT_EQ(result.exit_code, 0);
    const std::string lose = dir.Read("LOSE.AUX");
    EXPECT_THAT(lose, HasSubstr(c.reason));
    // Exactly one line end, so the reason stays a single record whatever detail the run-time error
    // adds to it.
    EXPECT_EQ(CountOf(lose, "\n"), 1u) << lose;
    EXPECT_FALSE(dir.Exists("ZATOX.AUX"));
    EXPECT_FALSE(dir.Exists("ZAGA.AUX"));
    EXPECT_THAT(dir.FakeLog(), IsEmpty());
    EXPECT_EQ(CountOf(result.out, "\n"), 1u) << result.out;
  }
}

// ---- PELIX3 and PELIX4 ----

TEST(Pelix3Test, WritesAScaleTableThatLeavesTheInputUnscaled) {
  harness::WorkDir dir;
  // An existing table has to be replaced; if it were kept or appended to, the count or the
  // end-of-file check below would fail.
  dir.Write("SCALE.AUX", "old\r\n");

  const auto result = RunStandIn(dir, "PELIX3");

  EXPECT_EQ(result.exit_code, 0);
  // NSC = 2 and one record whose next-to-last value, the factor, is 1.
  auto scale = common::RecordReader::Open(dir.PathOf("SCALE.AUX"));
  EXPECT_EQ(common::ReadScaleCount(scale), 2);
  // The record holds NSC = 2 values, so the next-to-last one is at index 0.
  std::vector<float> values(2);
  common::ReadScaleRecord(scale, values);
  EXPECT_EQ(values[0], 1.0f);
  EXPECT_TRUE(scale.AtEnd());
  EXPECT_EQ(CountOf(result.out, "\n"), 1u);
}

// The programs of the cycle as fakes: the scenario says what each call
// leaves, the log shows the order of the starts.
struct CycleCase {
  std::string_view what;
  // Each line names a program, which of its calls is meant (* for every call), and what that call
  // does: create a file with a text, delete one, or exit with a code.
  std::string scenario;
  bool floflx = false;
  // The expected log, one entry per start, with the command tail after the bar: only GRID is given
  // one, as in "GRID|2".
  std::vector<std::string> starts;
  std::string said;          // the last line's text
  std::string missing = "";  // a program not in the working directory
};

// A text that no scenario writes, so finding it in ZATON.AUX at the end proves that the original
// came back and not the version LOADFIT made.
const std::string kVesprinZaton = "VESPRIN'S ZATON\r\n";
// Names the case in the table and is also the key by which a later test finds it, so the two
// cannot drift apart.
constexpr std::string_view kKnownLoads = "known loads of the inflows";

// Every batch ends with UNITFLD writing the next free REZULn.AUX; the fake
// cannot choose, so each case names the file of each call.
const CycleCase kCycleCases[] = {
    {"two batches",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n"
     "LOADFIT 1 create OPERAT.AUX group 6\n"
     "CONCSOLV * create ZAGA.AUX z\n"
     "UNITFLD 2 create REZUL1.AUX batch 1\n"
     "LOADFIT 2 delete OPERAT.AUX\n"
     "LOADFIT 2 create ZATOX.AUX second\n"
     "UNITFLD 3 create REZUL2.AUX batch 2\n"
     "LOADFIT 3 create INFORM5.AUX loads\n",
     false,
     {"UNITFLD|", "LOADFIT|", "CONCSOLV|", "UNITFLD|", "LOADFIT|", "CONCSOLV|",
      "UNITFLD|", "LOADFIT|"},
     "the source-load cycle is done"},
    {kKnownLoads,
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n"
     "LOADFIT 1 create ZATON.AUX inflow groups\n"
     "GRID 1 create ZATOX.AUX known\n"
     "GRID 1 create ZAGA.AUX z\n"
     "UNITFLD 2 create REZUL1.AUX known field\n"
     "CONCSOLV * create ZAGA.AUX z\n"
     "UNITFLD 3 create REZUL1.AUX batch 1\n"
     "LOADFIT 2 create INFORM5.AUX loads\n",
     true,
     {"UNITFLD|", "LOADFIT|", "GRID|2", "UNITFLD|", "CONCSOLV|", "UNITFLD|",
      "LOADFIT|"},
     "the source-load cycle is done"},
    {"FLOFLX.AUX without ZATON.AUX from LOADFIT",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n"
     "CONCSOLV * create ZAGA.AUX z\n"
     "UNITFLD 2 create REZUL1.AUX batch 1\n"
     "LOADFIT 2 create INFORM5.AUX loads\n",
     true,
     {"UNITFLD|", "LOADFIT|", "CONCSOLV|", "UNITFLD|", "LOADFIT|"},
     "the source-load cycle is done"},
    {"no optimised field", "", false, {"UNITFLD|"}, "no optimised field"},
    {"first run declined",
     "UNITFLD 1 create REZUL1.AUX optimised\n",
     true,
     {"UNITFLD|", "LOADFIT|"},
     "the source-load cycle stops: LOADFIT's first run left no ZATOX.AUX (the "
     "decomposition was declined, or the B-points do not allow it)."},
    {"first run ends with a run-time error",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 exit 1\n",
     false,
     {"UNITFLD|", "LOADFIT|"},
     "stops: LOADFIT's first run left no ZATOX.AUX (LOADFIT ended with exit "
     "code 1)."},
    {"known loads not solved",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n"
     "LOADFIT 1 create ZATON.AUX inflow groups\n"
     "GRID 1 create LOSE.AUX  The knot  3 12 must be an interior one.\\r\\n\n",
     true,
     {"UNITFLD|", "LOADFIT|", "GRID|2"},
     "stops: GRID 2 left no ZAGA.AUX for the known loads of ZATON.AUX: The "
     "knot  3 12 must be an interior one."},
    {"CONCSOLV fails",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n"
     "CONCSOLV 1 create LOSE.AUX  The knot  2  5 must be an interior one.\n",
     false,
     {"UNITFLD|", "LOADFIT|", "CONCSOLV|"},
     "stops: CONCSOLV left no ZAGA.AUX for batch 1: The knot  2  5 must be an "
     "interior one."},
    {"CONCSOLV missing",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n",
     false,
     {"UNITFLD|", "LOADFIT|"},
     "stops: CONCSOLV left no ZAGA.AUX for batch 1 (CONCSOLV could not be "
     "started).",
     "CONCSOLV"},
    {"UNITFLD writes no field",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n"
     "CONCSOLV * create ZAGA.AUX z\n"
     "UNITFLD 2 exit 1\n",
     false,
     {"UNITFLD|", "LOADFIT|", "CONCSOLV|", "UNITFLD|"},
     "stops: UNITFLD wrote no unit-load fields for batch 1 (UNITFLD ended with "
     "exit code 1)."},
    {"next batch fails",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n"
     "LOADFIT 1 create OPERAT.AUX group 6\n"
     "CONCSOLV * create ZAGA.AUX z\n"
     "UNITFLD 2 create REZUL1.AUX batch 1\n",
     false,
     {"UNITFLD|", "LOADFIT|", "CONCSOLV|", "UNITFLD|", "LOADFIT|"},
     "stops: LOADFIT's next batch left no ZATOX.AUX."},
    {"decomposition writes no report",
     "UNITFLD 1 create REZUL1.AUX optimised\n"
     "LOADFIT 1 create ZATOX.AUX first\n"
     "CONCSOLV * create ZAGA.AUX z\n"
     "UNITFLD 2 create REZUL1.AUX batch 1\n",
     false,
     {"UNITFLD|", "LOADFIT|", "CONCSOLV|", "UNITFLD|", "LOADFIT|"},
     "stops: LOADFIT's decomposition wrote no INFORM5.AUX."},
};

// Runs each scenario and compares the starts and the last message. OPERAT.AUX left by LOADFIT
// means another batch follows: in "two batches" the first call leaves it and the second deletes
// it, so CONCSOLV and UNITFLD run twice before the third LOADFIT call writes INFORM5.AUX.
// ZATON.AUX from LOADFIT together with FLOFLX.AUX adds the GRID "2" step; either file alone does
// not.
TEST(SourceLoadCycleTest, RunsThePackagesProgramsInCycleOrder) {
  for (const CycleCase& c : kCycleCases) {
    SCOPED_TRACE(std::string(c.what));
    harness::WorkDir dir;
    for (const char* program : {"UNITFLD", "LOADFIT", "CONCSOLV", "GRID"}) {
      // A program left out here cannot be started, which is a different failure from one that runs
      // and leaves no product, and is reported differently.
      if (c.missing != program) dir.InstallFakes({program});
    }
    dir.SetScenario(c.scenario);
    dir.Write("ZATON.AUX", kVesprinZaton);
    if (c.floflx) dir.Write("FLOFLX.AUX", "2 1 5.0\r\n");

    const auto result = RunStandIn(dir, "PELIX4");

    // PELIX4 ends with 0 even when the cycle stops early, so the outcome can be judged only by its
    // last message.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(dir.FakeLog(), ElementsAreArray(c.starts));
    // Takes the text from the last PELIX4 message on, so that an earlier message cannot satisfy
    // the check.
    const size_t last = result.out.rfind("PELIX4: ");
    ASSERT_NE(last, std::string::npos) << result.out;
    EXPECT_THAT(result.out.substr(last), HasSubstr(c.said));
    // The first and last positions agree when the word occurs once or not at all, so a stop is
    // reported at most once and a finished cycle passes too.
    EXPECT_EQ(result.out.find("stops"), result.out.rfind("stops"));
    // VESPRIN's ZATON.AUX is back, and nothing stays set aside.
    EXPECT_EQ(dir.Read("ZATON.AUX"), kVesprinZaton);
    EXPECT_FALSE(dir.Exists("ZATON.SAV"));
    EXPECT_FALSE(dir.Exists("ZATOX.SAV"));
  }
}

TEST(SourceLoadCycleTest, KeepsTheKnownLoadFieldAndTheBatchAroundIt) {
  // The result is dereferenced at once, so a case with this name has to stay in the table.
  const CycleCase& c =
      *std::find_if(std::begin(kCycleCases), std::end(kCycleCases),
                    [](const CycleCase& c) { return c.what == kKnownLoads; });
  harness::WorkDir dir;
  dir.InstallFakes({"UNITFLD", "LOADFIT", "CONCSOLV", "GRID"});
  dir.SetScenario(c.scenario);
  dir.Write("ZATON.AUX", kVesprinZaton);
  // A discharge of 0.0 counts as an inflow.
  dir.Write("FLOFLX.AUX", "2 1 -1.0\r\n3 1 0.0\r\n");

  RunStandIn(dir, "PELIX4");

  // The fake UNITFLD writes REZUL1.AUX on all three calls, so the cycle must move each field away
  // before the next call: the first becomes REZUL.AUX, the known-load field REZUL0.AUX, and only
  // the batch keeps its name. Without the moves the last call would overwrite the others.
  EXPECT_EQ(dir.Read("REZUL.AUX"), "optimised");
  EXPECT_EQ(dir.Read("REZUL0.AUX"), "known field");
  EXPECT_EQ(dir.Read("REZUL1.AUX"), "batch 1");
  // The GRID step overwrote ZATOX.AUX with "known". The first batch has to be put back before
  // CONCSOLV runs, or the batch would be solved with the known loads again.
  EXPECT_EQ(dir.Read("ZATOX.AUX"), "first");
}

// Old products must not steer a new cycle: a ZATOX.AUX from before would look like LOADFIT's first
// batch, and an old OPERAT.AUX like a request for another one.
TEST(SourceLoadCycleTest, StartsFromAClearedDirectory) {
  harness::WorkDir dir;
  const std::vector<std::string> earlier = {
      "ZATON.BAU",   "ZATOX.AUX",  "ZAGA.AUX",   "OPERAT.AUX",
      "PREGLED.AUX", "REZUL0.AUX", "REZUL2.AUX", "REZUL3.AUX",
      "INFORM5.AUX", "IZLAZ.AUX",  "TEZINE.AUX", "ULAZ.AUX"};
  for (const std::string& name : earlier) dir.Write(name, "earlier\r\n");
  dir.InstallFakes({"UNITFLD", "LOADFIT"});
  // LOADFIT is given nothing to create, so the cycle stops right after it and any listed file
  // still present can only be an earlier one.
  dir.SetScenario("UNITFLD 1 create REZUL1.AUX optimised\n");

  RunStandIn(dir, "PELIX4");

  EXPECT_THAT(dir.FakeLog(), ElementsAreArray({"UNITFLD|", "LOADFIT|"}));
  for (const std::string& name : earlier) {
    if (name != "ULAZ.AUX") {
      EXPECT_FALSE(dir.Exists(name)) << name;
    }
  }
  // ULAZ.AUX is made anew: without ZATOM.AUX it holds no inputs.
  auto ulaz = common::RecordReader::Open(dir.PathOf("ULAZ.AUX"));
  // Starting from -1 makes sure the expected 0 was really read and is not just the initial value.
  int32_t first = -1, scale_records = -1;
  ulaz.ReadFree({first, scale_records});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(scale_records, 1);
  EXPECT_TRUE(ulaz.AtEnd());
}

// ---- The cycle with the package's programs ----

// A 6 x 8 basin with a closed frame: B-points on rows 1 and 6 take the
// knots of rows 2 and 5 as their source knots.
std::string BasinModel(const std::vector<std::string>& bpoints,
                       const std::vector<std::string>& point_sources) {
  // The counts record is built from the list sizes, so it always agrees with the records that
  // follow; B-points must come before point sources, as in kSmallZaton.
  std::vector<std::string> lines = {"6 8 0.5",
                                    "22222222",
                                    "21111112",
                                    "21111112",
                                    "21111112",
                                    "21111112",
                                    "22222222",
                                    "1.5 0.00002 2.0 10.0",
                                    std::to_string(bpoints.size()) + " " +
                                        std::to_string(point_sources.size()) +
                                        " 0 0 0"};
  lines.insert(lines.end(), bpoints.begin(), bpoints.end());
  lines.insert(lines.end(), point_sources.begin(), point_sources.end());
  return harness::CrLfRecords(lines);
}

// Runs the cycle with the built programs instead of fakes and checks the number of fields in each
// file rather than their values.
TEST(SourceLoadCycleTest, ProgramsOfThePackageLeaveTheLoadReports) {
  struct Case {
    const char* what;
    std::string model;
    std::optional<std::string> floflx;
    int rezul1_blocks;
    int rezul2_blocks;  // 0: no REZUL2.AUX
    bool rezul0;
    std::string ulaz;
  };
  // In the first case six groups and one point source make seven fields, split 5 and 2 over the
  // two batches. In the second, FLOFLX.AUX names knot (6, 6), the only B-point of group 3; that
  // group goes to REZUL0.AUX as the known loads, which leaves groups 1 and 2 as the two blocks of
  // REZUL1.AUX.
  const Case cases[] = {
      {"six groups in two batches, with a point source",
       BasinModel(
           {"1 2 5.0 1 0.0 0.0", "1 3 4.0 1 0.0 0.0", "1 5 3.0 2 0.0 0.0",
            "1 6 6.0 2 0.0 0.0", "6 3 2.0 3 0.0 0.0", "6 6 7.0 4 0.0 0.0",
            "1 4 3.5 5 0.0 0.0", "6 4 2.5 6 0.0 0.0"},
           {"3 4 2.0 1"}),
       std::nullopt, 5, 2, false,
       "           1           1\r\n        1.000000\r\n"},
      {"an inflow group solved as the known loads",
       BasinModel(
           {"1 2 5.0 1 0.0 0.0", "1 3 4.0 1 0.0 0.0", "1 5 3.0 2 0.0 0.0",
            "6 3 2.0 2 0.0 0.0", "6 6 7.0 3 0.0 0.0"},
           {}),
       "6 6 2.5\r\n", 2, 0, true, "           0           1\r\n"},
  };
  const common::GridDims dims{6, 8, 48};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    harness::WorkDir dir;
    for (const char* program : {"LOADFIT", "CONCSOLV", "UNITFLD"}) {
      dir.LinkProgram(program);
    }
    // PELIX4 starts GRID "2" by itself for the known loads, so GRID must lie in the directory
    // besides being run by the test.
    dir.LinkProgram("GRID");
    dir.Write("ZATOM.AUX", c.model);
    dir.Write("ZATON.AUX", c.model);
    if (c.floflx) dir.Write("FLOFLX.AUX", *c.floflx);
    // The steps before the cycle have to run first: PELIX4 begins with UNITFLD, ahead of any
    // CONCSOLV start of its own, so the solution must already be there.
    ASSERT_EQ(RunStandIn(dir, "GRID", "2").exit_code, 0);
    ASSERT_TRUE(dir.Exists("ZAGA.AUX"));
    ASSERT_EQ(RunStandIn(dir, "PELIX3").exit_code, 0);

    // The decomposition can be declined, so the run is given a Y as its console input.
    const auto result = RunStandIn(dir, "PELIX4", std::nullopt, "Y\n");

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr("the source-load cycle is done"));
    // The programs' own errors show up only in the text, because the exit code of PELIX4 stays 0.
    EXPECT_THAT(result.out, Not(HasSubstr("run-time error")));
    EXPECT_THAT(result.err, IsEmpty());
    EXPECT_EQ(dir.Read("ULAZ.AUX"), c.ulaz);
    EXPECT_EQ(BlockCount(dir, "REZUL.AUX", dims), 1);
    EXPECT_EQ(BlockCount(dir, "REZUL1.AUX", dims), c.rezul1_blocks);
    EXPECT_EQ(dir.Exists("REZUL2.AUX"), c.rezul2_blocks > 0);
    if (c.rezul2_blocks > 0) {
      EXPECT_EQ(BlockCount(dir, "REZUL2.AUX", dims), c.rezul2_blocks);
    }
    ASSERT_EQ(dir.Exists("REZUL0.AUX"), c.rezul0);
    if (c.rezul0) {
      EXPECT_EQ(BlockCount(dir, "REZUL0.AUX", dims), 1);
    }
    EXPECT_THAT(dir.Read("INFORM5.AUX"), HasSubstr("kg/day"));
    EXPECT_TRUE(dir.Exists("IZLAZ.AUX"));
    EXPECT_TRUE(dir.Exists("TEZINE.AUX"));
    // OPERAT.AUX asks for a further batch, so none may be left once the last one is done.
    EXPECT_FALSE(dir.Exists("OPERAT.AUX"));
    // VESPRIN's input is back for a retry, whatever LOADFIT wrote.
    EXPECT_EQ(dir.Read("ZATON.AUX"), c.model);
  }
}

// ---- RUHELA "05" ----

TEST(RuhelaTest, StartsTheBoundaryConcentrationStepOnlyForMessage05OfVesprin) {
  struct Case {
    const char* package;
    const char* tail;
    bool bouncon;
    bool started;
  };
  // The first case meets all three conditions; each of the others breaks exactly one of them: the
  // file, the message number or the package.
  const Case cases[] = {
      {"VESPRIN", "05", true, true},
      {"VESPRIN", "05", false, false},
      {"VESPRIN", "06", true, false},
      {"MARELTO", "05", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.package) + " " + c.tail +
                 (c.bouncon ? " BOUNCON" : ""));
    harness::WorkDir dir;
    dir.Write("PACKAGE.AUX", c.package);
    // Written empty, so its presence alone is what counts.
    if (c.bouncon) dir.Write("BOUNCON.AUX", "");
    dir.InstallFakes({"BCONDRV"});
    // Makes the fake print a line, which lets the test compare its place in the output with that
    // of RUHELA's message.
    dir.SetScenario("BCONDRV 1 say - boundary step\n");

    const auto result = RunStandIn(dir, "RUHELA", c.tail);

    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr(std::string("Message ") + c.tail));
    if (c.started) {
      EXPECT_THAT(dir.FakeLog(), ElementsAreArray({"BCONDRV|"}));
      // The message comes first, on its own line.
      EXPECT_LT(result.out.find("Message"), result.out.find("boundary step"));
      // The line end belongs to RUHELA's message; without it the text of BCONDRV would run on in
      // the same line.
      EXPECT_THAT(result.out, HasSubstr("(BOUNCON.AUX).\n"));
    } else {
      EXPECT_THAT(dir.FakeLog(), IsEmpty());
    }
  }
}

}  // namespace
