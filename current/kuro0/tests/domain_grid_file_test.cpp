// KURO0 end to end on the grid: the domain grid file byte for byte, the
// wind-driven variant, piers and sources, grids that are refused, and flow
// points moved onto the boundary or skipped.
#include <fstream>
#include <sstream>

#include "current/kuro0/tests/stage_fixture.h"

namespace kuro0 {
namespace {

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(KURO0_TEST_DATA) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr const char* kBasicBasin =
    "G, 4.5, 4.5, 10.0, -5.0\r\n"
    "C3, 5.2 3.1 20 30\r\n"
    "F, 0.5, 4.2, 50\r\n";

const std::vector<std::string> kBasicMask = {
    "000000000", "022222220", "021111120", "021111120", "021111120",
    "021111120", "021111120", "021111120", "022222220", "000000000"};

// The mask of a 12 x 12 all-water grid with one obstacle at (6,6).
const std::vector<std::string> kObstacleMask = {
    "000000000000", "022222222220", "021111111120", "021111111120",
    "021111111120", "021112111120", "021111111120", "021111111120",
    "021111111120", "021111111120", "022222222220", "000000000000"};

class DomainGridFileTest : public StageTest {
 protected:
  // A 20 x 9 grid with water in rows I = 1 to 11 and land beyond.
  void WriteWaterUpToRow11() {
    std::string rows;
    for (int i = 1; i <= 20; ++i) {
      rows += std::string(9, i <= 11 ? '1' : '0') + "\n";
    }
    WriteGrid(20, 9, rows);
  }
};

TEST_F(DomainGridFileTest, SmallAllWaterGridMatchesTheGoldenFile) {
  WriteBasin(kBasicBasin);
  const harness::RunResult result = Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir.Read("ADJUST.AUX"), Golden("adjust_basic.aux"));
  EXPECT_EQ(dir.Read("USERF.AUX"), Padded80("G, 4.5, 4.5, 10.0, -5.0") +
                                       "\r\n" + Padded80("C3, 5.2 3.1 20 30") +
                                       "\r\n" + Padded80("F, 0.5, 4.2, 50") +
                                       "\r\n");
  EXPECT_EQ(dir.Read("HYDROD.AUX"), Padded80(kSadaLine) + "\r\n");
  EXPECT_FALSE(dir.Exists("FLOWCON.AUX"));
  EXPECT_FALSE(dir.Exists("TRACON.AUX"));
  EXPECT_FALSE(dir.Exists("REST.AUX"));
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  EXPECT_EQ(result.out, "\nThe average depth is equal    10.00 m.\n\n\n\n");
}

TEST_F(DomainGridFileTest, WindDrivenRunWritesZeroCountsAndNoPoints) {
  WriteBasin(kBasicBasin);
  std::vector<std::string> expected = RecordsOf(Golden("adjust_basic.aux"));
  expected.resize(12);
  expected[1] = "   0   0   0   0   0   0   0   0   0   0   0   0";
  // A read-only flag file marks the wind-driven run as well.
  for (const bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only WDCMODEL.AUX" : "WDCMODEL.AUX");
    dir.Remove("ADJUST.AUX");
    dir.Remove("WDCMODEL.AUX");
    dir.Write("WDCMODEL.AUX", "1");
    if (read_only) MakeReadOnly("WDCMODEL.AUX");
    ASSERT_EQ(Run().exit_code, 0);
    EXPECT_EQ(Adjust(), expected);
  }
}

TEST_F(DomainGridFileTest, ExistingDomainGridIsARunTimeErrorAfterAllElse) {
  WriteBasin(kBasicBasin);
  dir.Write("ADJUST.AUX", "old");
  const harness::RunResult result = Run();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("run-time error F"), std::string::npos);
  EXPECT_NE(result.err.find("ADJUST.AUX"), std::string::npos);
  EXPECT_EQ(dir.Read("ADJUST.AUX"), "old");
  EXPECT_TRUE(dir.Exists("USERF.AUX"));
  EXPECT_TRUE(dir.Exists("HYDROD.AUX"));
}

TEST_F(DomainGridFileTest, PierOrSourceInTheWaterBecomesClosedBoundary) {
  // On a 12 x 12 all-water grid an obstacle at (6,6) takes the core status
  // from its eight neighbours, but the blocks of the other core knots still
  // cover them, so only the obstacle itself changes the mask.
  struct Case {
    const char* name;
    const char* sources;
    const char* piers;  // nullptr: no OPIER.AUX
  };
  const Case cases[] = {{"source", "1 6 6", nullptr},
                        {"pier", "0", "6 6\r\n"},
                        {"pier and source", "1 6 6", "6 6\r\n"}};
  for (const Case& c : cases) {
    dir.Remove("ADJUST.AUX");
    dir.Remove("OPIER.AUX");
    WriteGrid(12, 12, AllWaterRows(12, 12), c.sources);
    if (c.piers != nullptr) dir.Write("OPIER.AUX", c.piers);
    ASSERT_EQ(Run().exit_code, 0) << c.name;
    EXPECT_EQ(MaskRows(12), kObstacleMask) << c.name;
  }
}

TEST_F(DomainGridFileTest, KnotsOffTheGridNeverLandOnAnotherRow) {
  // (4,12) would be knot (5,3) through the linear index, (0,5) and (11,3)
  // lie before and after the whole grid: all are ignored.
  WriteGrid(10, 9, AllWaterRows(10, 9), "3 4 12 0 5 11 3");
  dir.Write("OPIER.AUX", "4 12\r\n0 5\r\n11 3\r\n-3 -3\r\n");
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_EQ(MaskRows(10), kBasicMask);
}

TEST_F(DomainGridFileTest, PierFileStopsAtTheFirstUnreadableRecord) {
  WriteGrid(12, 12, AllWaterRows(12, 12));
  dir.Write("OPIER.AUX", "6 6\r\nx y\r\n8 8\r\n");
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_EQ(MaskRows(12), kObstacleMask);
}

struct RefusedGrid {
  const char* name;
  int nx;
  int ny;
  std::string sources;
  std::string x1;
  const char* reason;
};

TEST_F(DomainGridFileTest, GridsThatCannotBeGridsAreRefused) {
  const RefusedGrid cases[] = {
      {"one row", 1, 9, "0", "9", "NX and NY must be at least 2."},
      {"one column", 10, 1, "0", "9", "NX and NY must be at least 2."},
      {"no spacing", 10, 9, "0", "0.0", "X1 must differ from X0."},
      {"too many knots", 100, 51, "0", "9", "NX*NY must not exceed 5000."},
      {"eleven sources", 10, 9,
       "11 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "9",
       "It lists more than 10 sources."},
  };
  for (const RefusedGrid& c : cases) {
    dir.Remove("USERF.AUX");
    WriteGrid(c.nx, c.ny, AllWaterRows(c.nx, c.ny), c.sources, c.x1);
    const harness::RunResult result = Run();
    EXPECT_EQ(result.exit_code, 0) << c.name << result.err;
    EXPECT_NE(
        result.out.find("The water mask in IZVOR.AUX cannot be processed:\n  " +
                        std::string(c.reason)),
        std::string::npos)
        << c.name << ": " << result.out;
    EXPECT_FALSE(dir.Exists("ADJUST.AUX")) << c.name;
    EXPECT_FALSE(dir.Exists("USERF.AUX")) << c.name;
  }
}

TEST_F(DomainGridFileTest, GridOfExactlyMaxKnotsIsAccepted) {
  WriteGrid(100, 50, AllWaterRows(100, 50), "0", "99");
  ASSERT_EQ(Run().exit_code, 0);
  // Every row of 50 digits on one line.
  EXPECT_EQ(MaskRows(100).size(), 100u);
  EXPECT_EQ(MaskRows(100)[50].size(), 50u);
}

TEST_F(DomainGridFileTest, FlowPointSnapsToTheFirstBoundaryKnotOfItsSquare) {
  // (1,1) finds (2,2) in the square of half-width 1. (5,5) lies in the
  // water: the squares of half-width 1 and 2 hold only Water, and the first
  // knot of the square of half-width 3 is the ring's corner (2,2). (2,5) is
  // ClosedBoundary already and stays.
  WriteBasin(
      "F, 0.0, 0.0, 10\r\n"
      "F, 4.5, 4.5, 10\r\n"
      "F, 1.2, 4.0, 10\r\n");
  ASSERT_EQ(Run().exit_code, 0);
  const std::vector<std::string> records = Adjust();
  ASSERT_EQ(records.size(), 15u);
  EXPECT_EQ(records[1].substr(40, 4), "   3");
  EXPECT_EQ(records[12].substr(0, 8), "   2   2");
  EXPECT_EQ(records[13].substr(0, 8), "   2   2");
  EXPECT_EQ(records[14].substr(0, 8), "   2   5");
}

struct EdgeCase {
  const char* record;
  const char* knot;  // the snapped knot of the record, "" when dropped
};

TEST_F(DomainGridFileTest, PointsWithinOneSpacingBeforeTheGridLandOnItsEdge) {
  // The quotient is truncated toward zero: -0.5 and -0.9 still give column
  // (row) 1, while X1 + DX gives column 11 of a 10-column grid.
  const EdgeCase cases[] = {
      {"F, -0.5, 4.5, 10", "   2   4"}, {"F, 4.5, -0.9, 10", "   4   2"},
      {"F, 9.99, 4.5, 10", "   9   4"}, {"F, 10.0, 4.5, 10", ""},
      {"F, -1.0, 4.5, 10", ""},
  };
  for (const EdgeCase& c : cases) {
    dir.Remove("ADJUST.AUX");
    WriteBasin(std::string(c.record) + "\r\n");
    ASSERT_EQ(Run().exit_code, 0) << c.record;
    const std::vector<std::string> records = Adjust();
    const bool kept = *c.knot != '\0';
    ASSERT_EQ(records.size(), kept ? 13u : 12u) << c.record;
    EXPECT_EQ(records[1].substr(40, 4), kept ? "   1" : "   0") << c.record;
    if (kept) {
      EXPECT_EQ(records[12].substr(0, 8), c.knot) << c.record;
    }
  }
}

TEST_F(DomainGridFileTest, FlowPointFarFromTheGridIsReportedAndSkipped) {
  // Land from I = 12 on: the ring lies at I = 11, the point at I = 19.
  WriteWaterUpToRow11();
  WriteBasin("F, 18.5, 4.5, 10\r\nG, 4.5, 4.5, 1, 1\r\n");
  const harness::RunResult result = Run("\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("The flow point with grid coordinates  19,  5" +
                            std::string(15, ' ') + "\n" +
                            "is skipped because it is far from the grid." +
                            std::string(16, ' ') + "\n" +
                            "\nPress ENTER to continue \n"),
            std::string::npos)
      << result.out;
  const std::vector<std::string> records = Adjust();
  ASSERT_EQ(records.size(), 2u + 20u + 1u);
  EXPECT_EQ(records[1].substr(40, 4), "   0");
  EXPECT_EQ(records.back().substr(0, 8), "   5   5");
}

TEST_F(DomainGridFileTest, EndOfInputAtTheSkippedFlowPointLeavesNoGridFile) {
  // The pause comes while ADJUST.AUX is being written, before the records of
  // the flow point after the skipped one.
  WriteWaterUpToRow11();
  WriteBasin("F, 18.5, 4.5, 10\r\nF, 0.5, 4.5, 10\r\n");
  const harness::RunResult result = Run("");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("READ(*)"), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("is skipped because it is far from the grid."),
            std::string::npos)
      << result.out;
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

TEST_F(DomainGridFileTest, GridWithoutCoreKnotsCountsNothing) {
  // A 6 x 6 grid has no knot 3 away from every edge.
  WriteGrid(6, 6, AllWaterRows(6, 6), "0", "5");
  WriteBasin("G, 2.5, 2.5, 1, 1\r\nF, 2.5, 2.5, 1\r\n");
  const harness::RunResult result = Run("\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> records = Adjust();
  ASSERT_EQ(records.size(), 8u);
  std::string zero_counts;
  for (int k = 0; k < 12; ++k) zero_counts += "   0";
  EXPECT_EQ(records[1], zero_counts);
  EXPECT_EQ(records[2], "000000");
}

}  // namespace
}  // namespace kuro0
