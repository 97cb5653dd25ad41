// Whole-program tests of BANDSOLV: the PARAM.AUX gate, the storage report
// and its limit, DESNA.AUX, RJESE.AUX and the solutions themselves.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "current/bandsolv/bandsolv.h"
#include "current/bandsolv/tests/fixtures.h"
#include "testing/harness.h"

namespace bandsolv {
namespace {

using testing::OpenWater;
using testing::SomeRightHandSides;
using testing::SomeStations;

// Starts the built program with `dir` as its place of work, so these tests judge it by its exit
// code, its two output streams and the AUX files it leaves. Refusals also exit with 0; exit code 1
// is kept here for run-time errors.
harness::RunResult RunBandsolv(const harness::WorkDir& dir) {
  return harness::Run(dir, harness::BuiltProgram("BANDSOLV"), std::nullopt);
}

// The storage report as the console shows it (carriage control dropped).
std::string ShownReport(const std::string& nn, const std::string& entries) {
  // resize fills a short line with blanks to 69 characters and would cut a longer one.
  auto pad = [](std::string s) {
    s.resize(69, ' ');
    return s;
  };
  // Both arguments must be six characters wide and right-aligned: the numbers then end in column
  // 37 and the limits in column 49 of both rows. The text ends without a newline, so each caller
  // adds what follows the report, be it a bare newline or a message.
  return "\n\n" + pad(std::string(30, ' ') + "occupied   available") + "\n" +
         pad("") + "\n" +
         pad("number of knots:" + std::string(15, ' ') + nn + "        1500") +
         "\n" +
         pad("entries of stifness matrix:    " + entries + "      115000");
}

// Sets up a grid, PARAM.AUX with the counts and `stations` records, and
// DESNA.AUX with `vectors` right-hand sides; returns what BANDSOLV read.
std::vector<std::vector<float>> PrepareFiles(const harness::WorkDir& dir,
                                             const common::DomainGrid& grid,
                                             const common::GroupCounts& counts,
                                             int32_t stations,
                                             int32_t vectors) {
  testing::WriteAdjust(dir, grid);
  testing::WriteParam(dir, counts, SomeStations(stations));
  // NN fixes the length of the vectors, so it has to come from the same grid that went into
  // ADJUST.AUX.
  const int32_t nn = testing::NumberGrid(grid, false).nn;
  testing::WriteDesna(dir, SomeRightHandSides(vectors, nn));
  // The vectors are read back from the file because its decimal text rounds them. A reference
  // solved from the unrounded floats would differ from the program's result for reasons outside
  // the solver.
  return testing::ReadVectors(dir, "DESNA.AUX", nn).values;
}

// Checks every solution of RJESE.AUX against a double-precision solve, to
// the four printed digits and a tolerance that grows with NN.
void ExpectSolved(const harness::WorkDir& dir, const common::DomainGrid& grid,
                  const std::vector<std::vector<float>>& rhs,
                  bool pier_rule = false) {
  const testing::Numbering n = testing::NumberGrid(grid, pier_rule);
  const testing::VectorFile rjese =
      testing::ReadVectors(dir, "RJESE.AUX", n.nn);
  // The loop below indexes the file's vectors by l, so a wrong count has to stop here. ASSERT
  // leaves only this helper; the calling test goes on.
  ASSERT_EQ(rjese.values.size(), rhs.size());
  const auto reference = testing::SolveInDouble(grid, n, rhs);
  const double tolerance = testing::SolveTolerance(n.nn);
  for (size_t l = 0; l < rhs.size(); ++l) {
    // Right-hand sides are numbered 1 to NRHS and the solutions carry on from there: with 21 of
    // them the headers run from 22 to 42. This holds only if rhs has exactly NRHS vectors.
    EXPECT_EQ(rjese.headers[l], static_cast<int32_t>(rhs.size() + l + 1));
    EXPECT_LT(testing::PrintedRelativeError(rjese.values[l], reference[l]),
              tolerance)
        << "solution " << l + 1 << " of NN = " << n.nn;
  }
}

TEST(BandsolvProgramTest, SolvesEveryRightHandSideOfANineByNineGrid) {
  harness::WorkDir dir;
  const common::DomainGrid grid = OpenWater(9, 9);
  const auto rhs =
      PrepareFiles(dir, grid, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 3);
  const harness::RunResult r = RunBandsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ExpectSolved(dir, grid, rhs);

  // NRHS = 3 and NN = 25: headers 4, 5, 6 and records of 10, 10, 5 values.
  std::vector<std::string> lines;
  std::istringstream in(dir.Read("RJESE.AUX"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Three solutions of one header and three value records each make 12 lines.
  ASSERT_EQ(lines.size(), 12u);
  for (int l = 0; l < 3; ++l) {
    EXPECT_EQ(lines[4 * l], "           " + std::to_string(4 + l) + "\r");
    // Ten values of ten characters plus the carriage return, which getline leaves in place, give
    // 101; the last record has five values, hence 51.
    EXPECT_EQ(lines[4 * l + 1].size(), 101u);
    EXPECT_EQ(lines[4 * l + 2].size(), 101u);
    EXPECT_EQ(lines[4 * l + 3].size(), 51u);
  }
  EXPECT_NE(r.out.find("\r backward substitution:    25"), std::string::npos);
}

TEST(BandsolvProgramTest, SingleUnknownWholeConsole) {
  harness::WorkDir dir;
  const common::DomainGrid grid = OpenWater(5, 5);
  testing::WriteAdjust(dir, grid);
  testing::WriteParam(dir, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {});
  testing::WriteDesna(dir, {{0.3271e+02f}, {-0.1636e+02f}});
  const harness::RunResult r = RunBandsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // One unknown has a band of 1, so two right-hand sides need 1 * (1 + 2) = 3 entries. The console
  // ends with the forward reduction; no backward substitution line is expected for a single
  // unknown.
  EXPECT_EQ(r.out, ShownReport("     1", "     3") +
                       "\n\n\n\n    SOLVING THE SYSTEM:\n\n"
                       "\r     forward reduction:     1\n\n\n");
  // 32.71 / 16.355556 and -16.36 / 16.355556.
  EXPECT_EQ(dir.Read("RJESE.AUX"),
            "           3\r\n .2000E+01\r\n           4\r\n-.1000E+01\r\n");
}

TEST(BandsolvProgramTest, StoreIsFilledExactlyAndRefusedBeyond) {
  // 46 rows of 25 unknowns: NN = 1150 and a band of 79, so NENT = 1150 * W.
  const common::DomainGrid grid = OpenWater(50, 29);
  struct Case {
    int32_t nrhs;
    const char* entries;
    bool solved;
  };
  // W is the band plus NRHS. For 20, 21 and 22 it is 99, 100 and 101, so the middle case lands on
  // 115000 exactly and shows that the limit itself is still allowed.
  for (const Case& c : std::vector<Case>{
           {20, "113850", true}, {21, "115000", true}, {22, "116150", false}}) {
    harness::WorkDir dir;
    // Three stations bring two right-hand sides each, so the first count supplies the remaining
    // nrhs - 6; for 22 that is 16 + 6.
    const auto rhs = PrepareFiles(
        dir, grid, {c.nrhs - 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, c.nrhs);
    const harness::RunResult r = RunBandsolv(dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string report = ShownReport("  1150", c.entries);
    ASSERT_EQ(r.out.substr(0, report.size()), report) << c.nrhs;
    EXPECT_EQ(dir.Exists("RJESE.AUX"), c.solved) << c.nrhs;
    if (c.solved) {
      if (c.nrhs == 21) ExpectSolved(dir, grid, rhs);
    } else {
      EXPECT_EQ(r.out, report + "\n\nToo large numerical mesh.\n");
    }
  }
}

TEST(BandsolvProgramTest, StorageReportRecords) {
  std::ostringstream out;
  common::TextLineSource in("");
  common::StageConsole console(out, in);
  // A million needs seven digits and the field has six, so it prints as asterisks. The value is
  // also far above the limit, yet no refusal is expected: the report only shows the numbers.
  WriteStorageReport(console, 25, 1000000);
  console.Finish();
  EXPECT_EQ(out.str(), ShownReport("    25", "******") + "\n");
}

TEST(BandsolvProgramTest, ParamGate) {
  const common::DomainGrid grid = OpenWater(9, 9);
  struct Case {
    const char* what;
    common::GroupCounts counts;
    int32_t stations;
    int32_t solutions;  // -1: refused with the PARAM.AUX message
  };
  // In these cases a count adds one right-hand side per unit and a station adds two: 1 + 1 + 2 *
  // 19 = 40. The negative case sums to 2, a usable total, and must be refused all the same.
  const std::vector<Case> cases = {
      {"19 stations", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 19, 40},
      {"20 stations", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 20, -1},
      {"no stations", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0, 2},
      {"negative count", {3, -1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, -1},
      {"nothing at all", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    // 45 vectors are more than any case asks for, so a refusal cannot come from a short DESNA.AUX.
    PrepareFiles(dir, grid, c.counts, c.stations, 45);
    const harness::RunResult r = RunBandsolv(dir);
    ASSERT_EQ(r.exit_code, 0) << c.what << r.err;
    if (c.solutions < 0) {
      EXPECT_EQ(r.out, "\nInvalide file PARAM.AUX.\n") << c.what;
      EXPECT_FALSE(dir.Exists("RJESE.AUX")) << c.what;
    } else if (c.solutions == 0) {
      // With nothing to solve even the storage report is absent.
      EXPECT_EQ(r.out, "") << c.what;
      EXPECT_FALSE(dir.Exists("RJESE.AUX")) << c.what;
    } else {
      // DESNA.AUX holds 45 vectors; the ones beyond NRHS are ignored.
      const testing::VectorFile rjese =
          testing::ReadVectors(dir, "RJESE.AUX", 25);
      ASSERT_EQ(rjese.headers.size(), static_cast<size_t>(c.solutions))
          << c.what;
      EXPECT_EQ(rjese.headers.front(), c.solutions + 1) << c.what;
      EXPECT_EQ(rjese.headers.back(), 2 * c.solutions) << c.what;
    }
  }
}

TEST(BandsolvProgramTest, KuroOneShapedCountsWithoutStations) {
  // Record 1 in (10I4) with 1, 0, 1 and seven zeros: two right-hand sides.
  harness::WorkDir dir;
  const common::DomainGrid grid = OpenWater(9, 9);
  testing::WriteAdjust(dir, grid);
  // The record is spelled out here instead of going through WriteParam, which pins the column
  // layout itself. No station records follow it.
  dir.Write("PARAM.AUX", "   1   0   1   0   0   0   0   0   0   0\r\n");
  testing::WriteDesna(dir, SomeRightHandSides(2, 25));
  ASSERT_EQ(RunBandsolv(dir).exit_code, 0);
  EXPECT_EQ(testing::ReadVectors(dir, "RJESE.AUX", 25).headers,
            (std::vector<int32_t>{3, 4}));
}

TEST(BandsolvProgramTest, DesnaShortByOneVector) {
  harness::WorkDir dir;
  // One count and two stations ask for 1 + 2 * 2 = 5 vectors, and the file holds 4.
  PrepareFiles(dir, OpenWater(9, 9), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2, 4);
  const harness::RunResult r = RunBandsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // 600 is 25 * (19 + 5): the storage is sized from PARAM.AUX, not from the vectors found, and is
  // reported before the shortage shows.
  EXPECT_EQ(r.out, ShownReport("    25", "   600") +
                       "\n\nInconsistences have been reached\n");
  EXPECT_FALSE(dir.Exists("RJESE.AUX"));
}

TEST(BandsolvProgramTest, ExistingSolutionFileIsARunTimeErrorAfterTheSolve) {
  harness::WorkDir dir;
  PrepareFiles(dir, OpenWater(9, 9), {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 2);
  dir.Write("RJESE.AUX", "old\r\n");
  const harness::RunResult r = RunBandsolv(dir);
  EXPECT_EQ(r.exit_code, 1);
  // The count has reached NN = 25, so the solve was complete before the output file was opened.
  EXPECT_NE(r.out.find("backward substitution:    25"), std::string::npos);
  EXPECT_NE(r.err.find("run-time error F"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("OPEN(RJESE.AUX)"), std::string::npos) << r.err;
  EXPECT_EQ(dir.Read("RJESE.AUX"), "old\r\n");
}

TEST(BandsolvProgramTest, RunTimeErrorsLeaveNoSolutionFile) {
  struct Case {
    const char* what;
    const char* missing;  // file removed after the set-up
    const char* desna;    // replaces DESNA.AUX when not null
    const char* statement;
  };
  // A file that ends inside a vector is a run-time error, unlike one that ends between vectors,
  // which gives a console message and exit code 0.
  const std::vector<Case> cases = {
      {"no PARAM.AUX", "PARAM.AUX", nullptr, "OPEN(PARAM.AUX)"},
      {"no ADJUST.AUX", "ADJUST.AUX", nullptr, "OPEN(ADJUST.AUX)"},
      {"no DESNA.AUX", "DESNA.AUX", nullptr, "OPEN(DESNA.AUX)"},
      {"vector cut short", nullptr, "   1\r\n .1000E+01\r\n",
       "READ(DESNA.AUX)"},
      {"bad value", nullptr, "   1\r\n .1000E+01 .1x00E+01\r\n",
       "READ(DESNA.AUX)"},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    // The set-up is complete and valid for one right-hand side, so the single change made below is
    // the only cause of failure.
    PrepareFiles(dir, OpenWater(9, 9), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1);
    if (c.missing) dir.Remove(c.missing);
    if (c.desna) dir.Write("DESNA.AUX", c.desna);
    const harness::RunResult r = RunBandsolv(dir);
    EXPECT_EQ(r.exit_code, 1) << c.what;
    EXPECT_NE(r.err.find(c.statement), std::string::npos) << c.what << r.err;
    EXPECT_FALSE(dir.Exists("RJESE.AUX")) << c.what;
  }
}

TEST(BandsolvProgramTest, GridWithoutUnknownsEndsAfterTheReport) {
  harness::WorkDir dir;
  // Two knots at either end of both directions carry no unknown, so 4 x 30 leaves (4 - 4) * 26 =
  // 0.
  PrepareFiles(dir, OpenWater(4, 30), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 1);
  const harness::RunResult r = RunBandsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, ShownReport("     0", "     0") + "\n");
  EXPECT_FALSE(dir.Exists("RJESE.AUX"));
}

// A damaged header whose NX or NY is the most negative integer: no knot, no
// unknown, the same end as a grid without unknowns.
TEST(BandsolvProgramTest, ExtremeNegativeGridSizesGiveNoUnknowns) {
  // Subtracting anything from this value overflows int32_t, which is undefined in C++, so it
  // probes the size arithmetic for NX alone, NY alone and both.
  for (const char* header :
       {"-2147483648  20", "   5 -2147483648", "-2147483648 -2147483648"}) {
    harness::WorkDir dir;
    testing::WriteParam(dir, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {});
    dir.Write("ADJUST.AUX", std::string(header) +
                                "\r\n   0   0   0   0   0   0   0   0   0   0"
                                "   0   0\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
    testing::WriteDesna(dir, SomeRightHandSides(1, 0));
    const harness::RunResult r = RunBandsolv(dir);
    ASSERT_EQ(r.exit_code, 0) << header << r.err;
    EXPECT_EQ(r.out, ShownReport("     0", "     0") + "\n") << header;
    EXPECT_FALSE(dir.Exists("RJESE.AUX")) << header;
  }
}

TEST(BandsolvProgramTest, GridBeyondMaxKnotsIsRefused) {
  harness::WorkDir dir;
  testing::WriteParam(dir, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {});
  // 100 x 51 knots; the mask is never read.
  dir.Write("ADJUST.AUX",
            " 100  51  .00000E+00  .10000E+02  .00000E+00\r\n"
            "   0   0   0   0   0   0   0   0   0   0   0   0\r\n");
  const harness::RunResult r = RunBandsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // DESNA.AUX was not written, and its absence would end in exit code 1, so this refusal has to
  // come before that file is opened. It also comes before the storage report, unlike the refusal
  // for too many entries.
  EXPECT_EQ(r.out, "\nToo large numerical mesh.\n");
  EXPECT_FALSE(dir.Exists("RJESE.AUX"));
}

TEST(BandsolvProgramTest, BandWiderThanTwoHundred) {
  harness::WorkDir dir;
  const common::DomainGrid grid = OpenWater(8, 70);  // NN 264, band 202
  // The band is 3 * 66 + 4 = 202, and 264 * (202 + 2) = 53856 entries stay well below the limit,
  // so only the width of the band is unusual.
  const auto rhs =
      PrepareFiles(dir, grid, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 2);
  const harness::RunResult r = RunBandsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("   264"), std::string::npos);
  ExpectSolved(dir, grid, rhs);
}

TEST(BandsolvProgramTest, ZeroRightHandSideGivesZeroSolution) {
  harness::WorkDir dir;
  const common::DomainGrid grid = OpenWater(10, 9);
  testing::WriteAdjust(dir, grid);
  testing::WriteParam(dir, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {});
  std::vector<std::vector<float>> rhs = SomeRightHandSides(2, 30);
  // Only the first vector is cleared. The second stays as it was, so its non-zero solution shows
  // that the zeros come from the right-hand side and not from a solve that did nothing.
  rhs[0].assign(30, 0.0f);
  testing::WriteDesna(dir, rhs);
  ASSERT_EQ(RunBandsolv(dir).exit_code, 0);
  const testing::VectorFile rjese = testing::ReadVectors(dir, "RJESE.AUX", 30);
  // The comparison is exact, without a tolerance, though a negative zero would also pass as equal.
  EXPECT_EQ(rjese.values[0], std::vector<float>(30, 0.0f));
  EXPECT_NE(rjese.values[1], std::vector<float>(30, 0.0f));
}

}  // namespace
}  // namespace bandsolv
