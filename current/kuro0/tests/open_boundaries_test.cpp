// KURO0 on the open boundaries: segments and their classes and fluxes, short
// runs as flow points, the negligible-flow question, lines that meet no
// boundary knot, and the flow checks.
#include "current/kuro0/tests/stage_fixture.h"

namespace kuro0 {
namespace {

// The 10 x 14 all-water grid: a ClosedBoundary ring at I = 2, I = 9,
// J = 2 and J = 13 around Water, Outside beyond it. Every test answers the
// opening question with "y" first, since OPBOUN.AUX exists.
class OpenBoundariesTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    WriteGrid(10, 14, AllWaterRows(10, 14));
  }
  void WriteBoundaries(const std::string& records) {
    dir.Write("OPBOUN.AUX", records);
  }
  std::vector<std::string> Rest() const {
    return RecordsOf(dir.Read("REST.AUX"));
  }
  // The point records of ADJUST.AUX on the 10 x 14 grid.
  std::vector<std::string> PointRecords() const {
    const std::vector<std::string> records = Adjust();
    if (records.size() < 12) return {};
    return {records.begin() + 12, records.end()};
  }
};

struct SegmentCase {
  const char* name;
  const char* record;  // I0 J0 DI DJ K L Q W CLASS IFL
  const char* rest;    // the REST.AUX record
  const char* row2;    // mask row I = 2 afterwards
};

TEST_F(OpenBoundariesTest, LongRunsBecomeSegmentsWithLoweredClasses) {
  const SegmentCase cases[] = {
      {"7 knots, class 3 lowered to 2 without the quarter",
       "2 1 0 1 1 7 100 1 3 0",
       "   2   2   0   1   1   6    .1000E+01    .1000E+01   2",
       "03333333222220"},
      {"5 knots, class 2 lowered to 1", "2 2 0 1 1 4 100 1 2 0",
       "   2   2   0   1   1   4    .1250E+01    .1000E+01   1",
       "03333322222220"},
      {"8 knots keep class 3 and its quarter", "2 2 0 1 1 7 100 1 3 0",
       "   2   2   0   1   1   7    .2857E+00    .1000E+01   3",
       "03333333322220"},
      {"4 knots with boundary beyond both ends", "2 3 0 1 1 3 100 1 2 0",
       "   2   3   0   1   1   3    .1333E+01    .1000E+01   1",
       "02333322222220"},
      {"weight and a negative flow", "2 2 0 1 1 4 -100 0.5 1 0",
       "   2   2   0   1   1   4    .6250E+00    .5000E+00   1",
       "03333322222220"},
  };
  for (const SegmentCase& c : cases) {
    dir.Remove("ADJUST.AUX");
    dir.Remove("REST.AUX");
    WriteBoundaries(std::string(c.record) + "\r\n");
    const harness::RunResult result = Run("y\n\n");
    ASSERT_EQ(result.exit_code, 0) << c.name << result.err;
    EXPECT_EQ(Rest(), std::vector<std::string>{c.rest}) << c.name;
    ASSERT_EQ(MaskRows(10).size(), 10u) << c.name;
    EXPECT_EQ(MaskRows(10)[1], c.row2) << c.name;
  }
}

// Lines of 2147483647 steps, most of them off the grid, and lines whose
// steps all stand on one knot (K = 0, or DI = DJ = 0): the runs are what the
// knots on the grid give, and the stage ends at once. With velocities the
// depth ratio sums 2^31 depths: in single precision the sum stops growing
// at 2^28 when every knot is the same one (depth 10), and takes the 10 knots
// on the grid when the unit steps walk along the line.
TEST_F(OpenBoundariesTest, VeryLongLinesAndLinesOnOneKnotEndPromptly) {
  struct Case {
    const char* name;
    const char* record;
    const char* rest;
    const char* row2;
  };
  const Case cases[] = {
      {"along the ring", "2 1 0 1 1 2147483647 100 1 1 0",
       "   2   2   0   1   1  11    .5588E-08    .1000E+01   1",
       "03333333333330"},
      {"step 0", "2 5 0 1 0 2147483647 100 1 1 0",
       "   2   5   0   1   0****    .1000E+01    .1000E+01   1",
       "02223222222220"},
      {"direction 0", "2 5 0 0 1 2147483647 100 1 1 0",
       "   2   5   0   0   1****    .1000E+01    .1000E+01   1",
       "02223222222220"},
      {"step 0, velocity", "2 5 0 1 0 2147483647 5 1 1 1",
       "   2   5   0   1   0****    .4750E+02    .1000E+01   1",
       "02223222222220"},
      {"direction 0, velocity", "2 5 0 0 1 2147483647 5 1 1 1",
       "   2   5   0   0   1****    .1342E+09    .1000E+01   1",
       "02223222222220"},
  };
  std::string depths = " 0.0 0.0\r\n";
  for (int i = 1; i <= 10; ++i) {
    for (int k = 1; k <= 10; ++k) depths += " .1000E+02";
    depths += "\r\n .1000E+02 .1000E+02 .1000E+02 .1000E+02\r\n";
  }
  dir.Write("TOPOGH.AUX", depths);
  for (const Case& c : cases) {
    dir.Remove("ADJUST.AUX");
    dir.Remove("REST.AUX");
    WriteBoundaries(std::string(c.record) + "\r\n");
    const harness::RunResult result =
        harness::Run(dir, harness::BuiltProgram("KURO0"), "00", "y\n\n", 10);
    ASSERT_FALSE(result.timed_out) << c.name;
    ASSERT_EQ(result.exit_code, 0) << c.name << result.err;
    EXPECT_EQ(Rest(), std::vector<std::string>{c.rest}) << c.name;
    ASSERT_EQ(MaskRows(10).size(), 10u) << c.name;
    EXPECT_EQ(MaskRows(10)[1], c.row2) << c.name;
  }
}

TEST_F(OpenBoundariesTest, LoweredClassStaysForTheLaterRunsOfTheRecord) {
  // Land at J = 10 and 11 splits the domain: along I = 2 the line meets a
  // run of 5 knots (J = 5..9), then one of 8 (J = 12..19). The first run
  // lowers CLASS 3 to 1, so the second, long enough for class 3, keeps 1 and
  // gets no quarter.
  std::string rows;
  for (int i = 0; i < 10; ++i) rows += "11111111100111111111\n";
  WriteGrid(10, 20, rows);
  WriteBoundaries("2 5 0 1 1 14 100 1 3 0\r\n");
  ASSERT_EQ(Run("y\n\n").exit_code, 0);
  EXPECT_EQ(Rest(),
            (std::vector<std::string>{
                "   2   5   0   1   1   4    .3571E+00    .1000E+01   1",
                "   2  12   0   1   1   7    .5714E+00    .1000E+01   1"}));
}

TEST_F(OpenBoundariesTest, OpenBoundaryKnotsFormRunsForLaterRecords) {
  WriteBoundaries("2 2 0 1 1 4 100 1 1 0\r\n2 2 0 1 1 4 100 1 1 0\r\n");
  ASSERT_EQ(Run("y\n\n").exit_code, 0);
  EXPECT_EQ(Rest().size(), 2u);
}

struct FlowPointCase {
  const char* name;
  const char* record;
  std::vector<std::string> points;  // the flow records of ADJUST.AUX
};

TEST_F(OpenBoundariesTest, ShortRunsBecomeFlowPoints) {
  const FlowPointCase cases[] = {
      // A run ending one step before L takes the whole flow Q*W.
      {"run of 1 before the last step",
       "1 5 1 0 1 2 50 0.5 1 0",
       {"   2   5   .25000E+00   .00000E+00"}},
      {"run of 1 inside the line",
       "1 5 1 0 1 4 50 1 1 0",
       {"   2   5   .12500E+00   .00000E+00"}},
      {"two crossings of the ring",
       "1 5 1 0 1 9 90 1 1 0",
       {"   2   5   .10000E+00   .00000E+00",
        "   9   5   .90000E+00   .00000E+00"}},
      {"run of 2 at its mean knot",
       "2 5 0 1 1 1 5 1 1 0",
       {"   2   5   .10000E+00   .00000E+00"}},
      // Outside beyond the far end: the first three knots (2,10)..(2,12).
      {"shortened run of 4",
       "2 10 0 1 1 3 50 1 1 0",
       {"   2  11   .50000E+00   .00000E+00"}},
      {"line of no steps",
       "2 5 0 1 1 0 50 1 1 0",
       {"   2   5   .50000E+00   .00000E+00"}},
  };
  for (const FlowPointCase& c : cases) {
    dir.Remove("ADJUST.AUX");
    WriteBoundaries(std::string(c.record) + "\r\n");
    const harness::RunResult result = Run("y\n\n");
    ASSERT_EQ(result.exit_code, 0) << c.name << result.err;
    EXPECT_FALSE(dir.Exists("REST.AUX")) << c.name;
    EXPECT_EQ(PointRecords(), c.points) << c.name;
    EXPECT_EQ(Adjust()[1].substr(40, 4),
              "   " + std::to_string(c.points.size()))
        << c.name;
  }
}

TEST_F(OpenBoundariesTest, ShortenedRunLeavesItsFourthKnotAsItWas) {
  WriteBoundaries("2 10 0 1 1 3 50 1 1 0\r\n");
  ASSERT_EQ(Run("y\n\n").exit_code, 0);
  EXPECT_EQ(MaskRows(10)[1], "02222222222220");
}

TEST_F(OpenBoundariesTest, NegligibleFlowAskedAboutAndAbortedWithN) {
  WriteBoundaries("2 1 0 1 1 7 1000 1 1 0\r\n5 1 0 1 1 13 0.5 1 1 0\r\n");
  const harness::RunResult result = Run("y\nN\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find(
                "\nThe open boundary No.   2 is ignored due to a neglecting\n"
                "flow in comparison to the flows of other open boundaries.\n"
                "\nDo you wish to continue the processing? (Y/N): \n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(dir.Read("LOSE.AUX"), "N\r\n");
  EXPECT_EQ(Rest().size(), 1u);
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

TEST_F(OpenBoundariesTest, NegligibleFlowClosesItsLineOnAnyOtherAnswer) {
  WriteBoundaries("2 1 0 1 1 7 1000 1 1 0\r\n5 1 0 1 1 13 0.5 1 1 0\r\n");
  const harness::RunResult result = Run("y\nwhy not\n\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  EXPECT_EQ(MaskRows(10)[4], "02222222222220");
  EXPECT_EQ(Rest().size(), 1u);
}

TEST_F(OpenBoundariesTest, FlowAtTheLimitOrGivenAsVelocityIsNotNegligible) {
  // Totals 999 + 1 (+ 0 for the velocity-given record of no steps) = 1000:
  // the limit is exactly 1. A velocity-given record is never negligible.
  WriteBoundaries(
      "2 1 0 1 1 7 999 1 1 0\r\n1 5 1 0 1 2 1 1 1 0\r\n"
      "2 7 0 1 1 0 0.001 1 1 1\r\n");
  const harness::RunResult result = Run("y\n\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.find("neglecting"), std::string::npos);
  EXPECT_EQ(PointRecords().size(), 2u);
}

TEST_F(OpenBoundariesTest, LineWithoutBoundaryKnotIsReportedAndIgnored) {
  struct Case {
    const char* record;
    const char* content;
  };
  const Case cases[] = {
      {"4 4 1 0 1 2 50 1 1 0",
       "   The open boundary from   4,  4  to  6,  4  "},
      {"50 50 1 0 1 2 50 1 1 0",
       "   The open boundary from  50, 50  to 52, 50  "},
      {"4 4 1 0 2 2 50 1 1 0",
       "   The open boundary from   4,  4  to  8,  4  "},
  };
  for (const Case& c : cases) {
    dir.Remove("ADJUST.AUX");
    WriteBoundaries(std::string(c.record) + "\r\n");
    const harness::RunResult result = Run("y\n\n\n");
    ASSERT_EQ(result.exit_code, 0) << c.record << result.err;
    const std::string blank_row = "       ║" + std::string(46, ' ') + "║    ";
    EXPECT_NE(result.out.find("\n\n\n       ╔"), std::string::npos) << c.record;
    EXPECT_NE(result.out.find(blank_row + "\n       ║" + c.content +
                              "║    \n       ║   is ignored because it is "
                              "too far from the  ║    \n       ║  numerical "
                              "mesh. You can abort the processig ║    \n    "
                              "   ║  after the mesh is illustated by pressing "
                              "E. ║    \n" +
                              blank_row),
              std::string::npos)
        << c.record << ": " << result.out;
    EXPECT_FALSE(dir.Exists("REST.AUX")) << c.record;
    EXPECT_EQ(PointRecords().size(), 0u) << c.record;
    EXPECT_EQ(MaskRows(10)[3], "02111111111120") << c.record;
  }
}

struct FlowCheckCase {
  const char* name;
  const char* record;
  bool refused;
};

TEST_F(OpenBoundariesTest, FlowsThatGiveVelocitiesAbove10MetresPerSecondStop) {
  const FlowCheckCase cases[] = {
      {"velocity above 1000", "2 5 0 1 1 1 1000.5 1 1 1", true},
      {"velocity -1000", "2 5 0 1 1 1 -1000 1 1 1", false},
      {"discharge giving 1000 cm/s", "2 5 0 1 1 1 1e6 1 1 0", false},
      {"discharge giving 2000 cm/s", "2 5 0 1 1 1 2e6 1 1 0", true},
      {"no steps, no check", "2 5 0 1 1 0 1e9 1 1 0", false},
  };
  for (const FlowCheckCase& c : cases) {
    dir.Remove("ADJUST.AUX");
    dir.Remove("REST.AUX");
    WriteBoundaries(std::string(c.record) + "\r\n");
    const harness::RunResult result = Run("y\n\n\n");
    EXPECT_EQ(result.exit_code, 0) << c.name << result.err;
    EXPECT_EQ(dir.Exists("ADJUST.AUX"), !c.refused) << c.name;
    EXPECT_EQ(result.out.find("║ a flow can cause velocities to exceed 10m/s. ║"
                              "    \n       ║" +
                              std::string(46, ' ') + "║    \n       ╚") !=
                  std::string::npos,
              c.refused)
        << c.name << ": " << result.out;
    EXPECT_FALSE(dir.Exists("LOSE.AUX")) << c.name;
    if (c.refused) {
      // Refused in the first pass, before any record is placed.
      EXPECT_EQ(result.out.find("The number of originally"), std::string::npos)
          << c.name;
    }
  }
}

TEST_F(OpenBoundariesTest, FlowKindOtherThanZeroOrOneIsRefused) {
  WriteBoundaries("2 1 0 1 1 7 100 1 1 0\r\n2 5 0 1 1 1 10 1 1 2\r\n");
  const harness::RunResult result = Run("y\n\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(
      result.out.find("\nThe open boundary No.   2 has IFL =   2; only 0 and 1 "
                      "are accepted.\n"),
      std::string::npos)
      << result.out;
  EXPECT_FALSE(dir.Exists("REST.AUX"));
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

// TOPOGH.AUX with the same depth at every knot of the 10 x 14 grid.
std::string UniformDepthField(const std::string& depth_field) {
  std::string rows = "0.0 0.0\r\n";
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) rows += depth_field;
    rows += "\r\n";
    for (int j = 0; j < 4; ++j) rows += depth_field;
    rows += "\r\n";
  }
  return rows;
}

TEST_F(OpenBoundariesTest, VelocityGivenSegmentTakesTheDepthRatio) {
  // Flux (NR - 1)^2 * Q / L = 36 * 10 / 7; with depth 20 against the mean
  // depth 10 the ratio is 2.
  WriteBoundaries("2 1 0 1 1 7 10 1 1 1\r\n");
  ASSERT_EQ(Run("y\n\n").exit_code, 0);
  EXPECT_EQ(Rest(), std::vector<std::string>{
                        "   2   2   0   1   1   6    .5143E+02    .1000E+01"
                        "   1"});
  dir.Remove("ADJUST.AUX");
  dir.Remove("REST.AUX");
  dir.Write("TOPOGH.AUX", UniformDepthField(" .2000E+02"));
  ASSERT_EQ(Run("y\n\n").exit_code, 0);
  const std::vector<std::string> with_depth = {
      "   2   2   0   1   1   6    .1029E+03    .1000E+01   1"};
  EXPECT_EQ(Rest(), with_depth);
  // A read-only depth field is read all the same.
  dir.Remove("ADJUST.AUX");
  dir.Remove("REST.AUX");
  MakeReadOnly("TOPOGH.AUX");
  ASSERT_EQ(Run("y\n\n").exit_code, 0);
  EXPECT_EQ(Rest(), with_depth);
}

TEST_F(OpenBoundariesTest, DepthFieldIsReadOnlyForVelocityGivenRecords) {
  dir.Write("TOPOGH.AUX", "bad\r\n");
  WriteBoundaries("2 1 0 1 1 7 10 1 1 0\r\n");
  EXPECT_EQ(Run("y\n\n").exit_code, 0);
  dir.Remove("ADJUST.AUX");
  dir.Remove("REST.AUX");
  WriteBoundaries("2 1 0 1 1 7 10 1 1 1\r\n");
  const harness::RunResult result = Run("y\n\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("TOPOGH.AUX"), std::string::npos);
}

TEST_F(OpenBoundariesTest, FlowPointBeyond200PlacesEndsTheStage) {
  std::string records;
  for (int k = 0; k < 200; ++k) records += "G, 4.5 4.5 1 1\r\n";
  WriteBasin(records);
  WriteBoundaries("1 5 1 0 1 2 50 1 1 0\r\n");
  const harness::RunResult result = Run("y\n\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(
      result.out.find("\n\nThe number of G+C+F points must be at most :200\n"),
      std::string::npos)
      << result.out;
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

TEST_F(OpenBoundariesTest, ExistingRestOrMalformedRecordIsARunTimeError) {
  dir.Write("REST.AUX", "old");
  WriteBoundaries("2 1 0 1 1 7 100 1 1 0\r\n");
  harness::RunResult result = Run("y\n\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(dir.Read("REST.AUX"), "old");
  dir.Remove("REST.AUX");
  WriteBoundaries("2 1 0 1 1 seven 100 1 1 0\r\n");
  result = Run("y\n\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("OPBOUN.AUX"), std::string::npos);
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

}  // namespace
}  // namespace kuro0
