// The band scan and its limits, the assembly of the equations (hand-built
// band of a 5 by 5 grid, coefficient places, walls, stops), the diagonal
// report and the placing of the sources, all in memory.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_time_error.h"
#include "concentration/concsolv/concsolv.h"
#include "concentration/concsolv/tests/fixtures.h"

namespace concsolv {
namespace {

using testing::MakeProblem;
using testing::WalledBasin;

// A console writing into a string, reading nothing.
struct MemoryConsole {
  // Members are initialised in the order of their declaration, so the stream and the line source
  // must stand before the console built on them.
  std::ostringstream out;
  common::TextLineSource in{""};
  common::StageConsole console{out, in};
  // The console is finished before its text is split. ShownLines keeps of each line only what
  // follows its last carriage return.
  std::vector<std::string> Shown() {
    console.Finish();
    return testing::ShownLines(out.str());
  }
};

// The exit code of a stage end, or -1 when the call returned.
template <typename F>
int ExitCodeOf(F&& f) {
  // Only ProgramExit is caught, so another exception still fails the test. The -1 for a normal
  // return has to differ from 0, the code EndWithMessage ends with.
  try {
    f();
  } catch (const common::ProgramExit& e) {
    return e.code();
  }
  return -1;
}

TEST(SizeBand, BlockOfTenByEightIsNumberedEightToARow) {
  MemoryConsole mc;
  Problem p = MakeProblem(WalledBasin(12, 10));
  ASSERT_EQ(p.ncomp, 80);
  SizeBand(p, mc.console);
  EXPECT_EQ(p.bw, 8);
  EXPECT_EQ(p.ld, 9);
  EXPECT_EQ(p.nb, 17);
  EXPECT_TRUE(mc.Shown().empty());
}

// A basin of `rows` rows of `width` computational knots plus a last row of
// `rest` knots, walled: BW = width.
testing::Basin Strip(int32_t rows, int32_t width, int32_t rest) {
  // The frame takes two rows and the partly filled row one, hence rows + 3. Strip(20, 49, 30) has
  // 20 * 49 + 30 = 1010 knots; with a rest of 0 the last interior row is all wall.
  testing::Basin b = WalledBasin(rows + 3, width + 2);
  for (int32_t j = 2 + rest; j <= width + 1; ++j) b.Code(rows + 2, j) = 0;
  return b;
}

// The first two cases differ by one knot and enclose the size of the band store. The fourth has NB
// = 101 but only 100 knots, 10100 values, so nothing but the row buffer can refuse it. A 2 by 2
// grid is all frame and has no equation.
TEST(SizeBand, LimitsOfTheBand) {
  struct Case {
    const char* name;
    testing::Basin basin;
    int exit_code;  // -1: accepted
  };
  const Case cases[] = {
      {"NB 99, NCOMP 1010: 99990 values", Strip(20, 49, 30), -1},
      {"NB 99, NCOMP 1011: 100089 values", Strip(20, 49, 31), 0},
      {"NB 99 in a small basin", Strip(2, 49, 0), -1},
      {"NB 101 fits the store but not the row buffer", Strip(2, 50, 0), 0},
      {"no computational knot", WalledBasin(2, 2), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryConsole mc;
    Problem p = MakeProblem(c.basin);
    EXPECT_EQ(ExitCodeOf([&] { SizeBand(p, mc.console); }), c.exit_code);
    const std::vector<std::string> shown = mc.Shown();
    if (c.exit_code == -1) {
      EXPECT_TRUE(shown.empty());
      EXPECT_LE(p.nb * p.ncomp, kBandStoreSize);
    } else {
      ASSERT_EQ(shown.size(), 1u);
      // SizeBand's record for an empty basin opens with a blank, which is not part of the shown
      // line.
      EXPECT_EQ(shown[0], p.ncomp == 0 ? "There is no computational knot."
                                       : "Reserved arrays are too small.");
    }
  }
}

// The five frame knots take numbers 1 to 5 and row I = 2 starts at 6. Seen from (2,2), the frame
// knot (1,2) is 2 - 6 = -4 away, while the next row is only 3 away. DMAX + DMIN is then 3 - 4 =
// -1, and the run stops with code 1.
TEST(SizeBand, FrameKnotNextToTheBasinMakesTheBandAsymmetric) {
  testing::Basin b = WalledBasin(5, 5);
  // The frame row numbered first: its knots lie NY - 1 below their
  // neighbours, one more than the basin's own rows.
  for (int32_t j = 1; j <= 5; ++j) b.Code(1, j) = 1;
  MemoryConsole mc;
  Problem p = MakeProblem(b);
  EXPECT_EQ(ExitCodeOf([&] { SizeBand(p, mc.console); }), 1);
  EXPECT_EQ(mc.Shown(), std::vector<std::string>{"Return code 1"});
}

// The grid of the hand-assembled band: codes 0, 2 and -1 are walls, 3 and 7
// are held at zero.
//   I=1: 0 0 7 0 0
//   I=2:-1 1 1 1 0
//   I=3: 0 1 1 1 3
//   I=4: 0 1 1 1 0
//   I=5: 0 0 2 0 0
testing::Basin HandGrid() {
  testing::Basin b = WalledBasin(5, 5);
  b.Code(1, 3) = 7;
  b.Code(2, 1) = -1;
  b.Code(3, 5) = 3;
  b.Code(5, 3) = 2;
  b.parameters.decay = 0.0f;  // R = 0: A = 2, W = E = 1
  return b;
}

// Each band row holds the places -3 to +3 around the diagonal, which stands fourth. The diagonal
// starts at 2 + 2 = 4 and loses 1 for each wall: knot (2,2) has walls at (1,2) and (2,1), which
// leaves 2. A neighbour held at zero leaves both the diagonal and its own place untouched, so
// (2,3) keeps 4.
TEST(AssembleEquations, HandAssembledFiveByFiveGrid) {
  MemoryConsole mc;
  Problem p = MakeProblem(HandGrid());
  SizeBand(p, mc.console);
  ASSERT_EQ(p.nb, 7);
  BandSystem s;
  ASSERT_EQ(AssembleEquations(p, s, mc.console), AssemblyOutcome::kBuilt);
  // Equations 1..9 are the knots (2,2) (2,3) (2,4) (3,2) ... (4,4).
  const std::vector<float> band = {
      0,  0, 0,  2, -1, 0, -1,  //
      0,  0, -1, 4, -1, 0, -1,  // (1,3) of code 7 dropped
      0,  0, -1, 2, 0,  0, -1,  //
      -1, 0, 0,  3, -1, 0, -1,  //
      -1, 0, -1, 4, -1, 0, -1,  //
      -1, 0, -1, 4, 0,  0, -1,  // (3,5) open: dropped
      -1, 0, 0,  2, -1, 0, 0,   //
      -1, 0, -1, 3, -1, 0, 0,   // (5,3) of code 2: a wall
      -1, 0, -1, 2, 0,  0, 0,   //
  };
  // Exact comparison works because without current and decay the coefficients are exactly 2, 1 and
  // 1.
  EXPECT_EQ(s.a, band);
  EXPECT_EQ(s.b, std::vector<float>(9, 0.0f));
  EXPECT_TRUE(mc.Shown().empty());
}

// The currents at (3,3) differ in size and sign, so all four neighbour coefficients differ and a
// swapped axis or side would show. They are set directly as Peclet numbers, without the scaling of
// ReadCurrents.
TEST(AssembleEquations, EachNeighbourTakesItsAxisAndSide) {
  Problem p = MakeProblem(HandGrid());
  p.decay = 1.0e-5f;
  const int32_t k = common::KnotIndex(p.dims, 3, 3) - 1;
  p.velocity[k] = 0.5f;                // along I
  p.velocity[p.dims.nxy + k] = -2.0f;  // along J
  MemoryConsole mc;
  SizeBand(p, mc.console);
  BandSystem s;
  ASSERT_EQ(AssembleEquations(p, s, mc.console), AssemblyOutcome::kBuilt);
  // The comparisons below are exact, so a different grouping of this product could round
  // differently and break them.
  const float rh = p.decay * (p.h * p.h) * 0.5f / p.dk;
  const Coefficients x = FittedCoefficients(0.5f, rh);
  const Coefficients y = FittedCoefficients(-2.0f, rh);
  // Equation 5 is (3,3): (2,3) is 2, (3,2) is 4, (3,4) is 6, (4,3) is 8.
  EXPECT_EQ(s.A(5, 2), -x.w);
  EXPECT_EQ(s.A(5, 4), -y.w);
  EXPECT_EQ(s.A(5, 6), -y.e);
  EXPECT_EQ(s.A(5, 8), -x.e);
  EXPECT_EQ(s.A(5, 5), x.a + y.a);
}

// The only interior knot has four walls, so BW is 0 and the band is a single value per equation.
// All four neighbour coefficients are taken off the diagonal.
TEST(AssembleEquations, WallsOnAllSidesLeaveOnlyTheDiagonal) {
  testing::Basin b = WalledBasin(3, 3);
  b.parameters.decay = 0.02f;
  Problem p = MakeProblem(b);
  p.velocity[common::KnotIndex(p.dims, 2, 2) - 1] = 3.0f;
  p.velocity[p.dims.nxy + common::KnotIndex(p.dims, 2, 2) - 1] = -0.25f;
  MemoryConsole mc;
  SizeBand(p, mc.console);
  BandSystem s;
  ASSERT_EQ(AssembleEquations(p, s, mc.console), AssemblyOutcome::kBuilt);
  const float rh = p.decay * (p.h * p.h) * 0.5f / p.dk;
  const Coefficients x = FittedCoefficients(3.0f, rh);
  const Coefficients y = FittedCoefficients(-0.25f, rh);
  ASSERT_EQ(s.a.size(), 1u);
  // The order of the additions matters, since the comparison is exact and single-precision sums
  // depend on it.
  EXPECT_EQ(s.a[0], (x.a + y.a) - (((x.w + y.w) + y.e) + x.e));
  // Decay keeps A above W + E on each axis, so something positive remains even with walls all
  // round.
  EXPECT_GT(s.a[0], 0.0f);
}

// The knot (3,5) is a neighbour of the computational knot (3,4). The corner (1,1) touches only the
// frame knots (1,2) and (2,1), so no equation looks at it and assembly goes through.
TEST(AssembleEquations, SourceKnotNextToTheBasinStopsWithCodeFour) {
  struct Case {
    const char* name;
    int32_t i, j;
    int exit_code;
  };
  const Case cases[] = {
      {"beside a computational knot", 3, 5, 4},
      {"on a frame corner, beside no computational knot", 1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Basin b = WalledBasin(5, 5);
    b.Code(c.i, c.j) = 4;
    Problem p = MakeProblem(b);
    MemoryConsole mc;
    SizeBand(p, mc.console);
    BandSystem s;
    EXPECT_EQ(ExitCodeOf([&] { (void)AssembleEquations(p, s, mc.console); }),
              c.exit_code);
    EXPECT_EQ(mc.Shown(), c.exit_code == 4
                              ? std::vector<std::string>{"Return code 4"}
                              : std::vector<std::string>{});
  }
}

// SizeBand scans interior knots only and therefore accepts this basin. The frame knot is found
// during assembly, which reports it by its return value and not by a ProgramExit, so the caller
// can still act on it.
TEST(AssembleEquations, ComputationalKnotOnTheFrameIsAnInappropriateMesh) {
  testing::Basin b = WalledBasin(5, 5);
  b.Code(5, 5) = 1;  // no computational 4-neighbour: the band stays even
  Problem p = MakeProblem(b);
  MemoryConsole mc;
  SizeBand(p, mc.console);
  BandSystem s;
  EXPECT_EQ(AssembleEquations(p, s, mc.console), AssemblyOutcome::kMeshOnFrame);
  EXPECT_EQ(mc.Shown(),
            std::vector<std::string>{"Inappropriate numerical mesh"});
}

// The limit of 1.0E-10 is itself reported, as equation 12 shows, while 1.1E-10 in equation 13 is
// not. A NaN must be reported too, which a plain "at or below the limit" test would miss; it is
// shown as a field of asterisks.
TEST(ReportSmallDiagonals, ShowsEveryDiagonalNotAboveTheLimit) {
  BandSystem s;
  s.ncomp = 1300;
  // With one stored value per equation, element k - 1 is the diagonal of equation k.
  s.a.assign(s.ncomp, 1.0f);
  s.a[7 - 1] = -2.5f;
  s.a[12 - 1] = 1.0e-10f;
  s.a[13 - 1] = 1.1e-10f;
  s.a[999 - 1] = std::numeric_limits<float>::quiet_NaN();
  s.a[1234 - 1] = 0.0f;
  MemoryConsole mc;
  ReportSmallDiagonals(s, mc.console);
  EXPECT_EQ(mc.Shown(),
            (std::vector<std::string>{"   7  -.25E+01", "  12   .10E-09",
                                      " 999**********", "1234   .00E+00"}));
}

// Knot (2,3) is equation 2. Its group 2 value is 7, the later record, and not the sum 8.5; the 9
// of group 3 goes to another column and leaves it alone. B holds four values per group, one group
// after the other.
TEST(PlaceSources, LaterRecordOfAKnotAndGroupCountsAndGroupsHaveColumns) {
  testing::Basin b = WalledBasin(4, 4);  // equations (2,2) (2,3) (3,2) (3,3)
  b.sources = {testing::Source(2, 3, 1.5f, 2), testing::Source(3, 2, 4.0f, 1),
               testing::Source(2, 3, 7.0f, 2), testing::Source(3, 3, 0.5f, 3),
               testing::Source(2, 3, 9.0f, 3)};
  Problem p = MakeProblem(b);
  MemoryConsole mc;
  SizeBand(p, mc.console);
  BandSystem s;
  ASSERT_EQ(AssembleEquations(p, s, mc.console), AssemblyOutcome::kBuilt);
  const SourcePlacement placed = PlaceSources(p, s);
  EXPECT_FALSE(placed.distributed);
  EXPECT_FALSE(placed.bad_knot);
  EXPECT_EQ(s.b, (std::vector<float>{0, 0, 4, 0,        // group 1
                                     0, 7, 0, 0,        // group 2
                                     0, 9, 0, 0.5f}));  // group 3
}

// The bad record stands between two good ones, so it must be found after a successful placement.
// Coordinates outside the grid have to be handled like land, without reaching beyond the number
// table.
TEST(PlaceSources, LaterRecordOffTheBasinNamesItsKnot) {
  struct Case {
    const char* name;
    int32_t i, j;
  };
  const Case cases[] = {
      {"land", 1, 2}, {"off the grid", 0, 3}, {"beyond NX", 9, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Basin b = WalledBasin(4, 4);
    b.sources = {testing::Source(2, 2, 1.0f, 1),
                 testing::Source(c.i, c.j, 2.0f, 1),
                 testing::Source(3, 3, 3.0f, 1)};
    Problem p = MakeProblem(b);
    MemoryConsole mc;
    SizeBand(p, mc.console);
    BandSystem s;
    ASSERT_EQ(AssembleEquations(p, s, mc.console), AssemblyOutcome::kBuilt);
    const SourcePlacement placed = PlaceSources(p, s);
    ASSERT_TRUE(placed.bad_knot);
    // The knot comes back as it was given in the record, even when it lies outside the grid.
    EXPECT_EQ(*placed.bad_knot, std::make_pair(c.i, c.j));
  }
}

}  // namespace
}  // namespace concsolv
