// The band solver: random diagonally dominant systems against a dense
// double solve, bit-for-bit agreement with the elimination that also
// updates the columns left of the pivot, the progress records, and the
// systems it cannot solve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/group_solutions.h"
#include "concentration/concsolv/concsolv.h"
#include "concentration/concsolv/tests/fixtures.h"

namespace concsolv {
namespace {

// A random system of `n` equations, half-bandwidth `bw`, `ng` groups,
// each diagonal above the sum of its row's other magnitudes by 0.5 to 1.5.
BandSystem RandomSystem(int32_t n, int32_t bw, int32_t ng, uint32_t seed) {
  // The same seed repeats the same system, so a failure can be run again.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> off(-1.0f, 1.0f);
  BandSystem s;
  s.ncomp = n;
  s.bw = bw;
  // A row is stored as `nb` places with the diagonal at place `ld`. For BW 3 that is place 4 of 7.
  s.ld = bw + 1;
  s.nb = 2 * bw + 1;
  s.ng = ng;
  s.a.assign(static_cast<size_t>(s.nb) * n, 0.0f);
  s.b.assign(static_cast<size_t>(n) * ng, 0.0f);
  for (int32_t r = 1; r <= n; ++r) {
    float sum = 0;
    // The limits keep c inside the matrix. Places of the band beyond its edges stay zero from the
    // assign above.
    for (int32_t c = std::max(1, r - bw); c <= std::min(n, r + bw); ++c) {
      if (c == r) continue;
      s.A(r, c) = off(gen);
      sum += std::abs(s.A(r, c));
    }
    // The diagonal comes last because it needs the finished sum. Strict dominance in each row
    // keeps the pivots away from zero, so elimination without row exchanges is enough.
    s.A(r, r) = sum + 0.5f + std::abs(off(gen));
    for (int32_t g = 1; g <= ng; ++g) s.B(r, g) = 10.0f * off(gen);
  }
  return s;
}

// The system dense in double, solved with partial pivoting: group g's
// solution at [g - 1].
std::vector<std::vector<double>> DenseSolve(BandSystem s) {
  // The system is taken by value, so the caller's copy is untouched, and entries outside the band
  // stay zero in the dense matrix.
  const int32_t n = s.ncomp;
  std::vector<double> m(static_cast<size_t>(n) * n, 0.0);
  std::vector<std::vector<double>> rhs(s.ng, std::vector<double>(n));
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t c = std::max(1, r - s.bw); c <= std::min(n, r + s.bw); ++c) {
      m[static_cast<size_t>(r - 1) * n + c - 1] = s.A(r, c);
    }
    for (int32_t g = 1; g <= s.ng; ++g) rhs[g - 1][r - 1] = s.B(r, g);
  }
  return testing::SolveDenseInDouble(n, std::move(m), std::move(rhs));
}

TEST(EliminateBand, RandomDominantSystemsAgreeWithADenseDoubleSolve) {
  struct Case {
    int32_t n, bw, ng;
  };
  // The shapes include a single equation, a purely diagonal system (BW 0) and a full matrix, where
  // 60 equations have BW 59.
  const Case cases[] = {{1, 0, 1},   {2, 1, 2},    {7, 3, 5},    {50, 0, 1},
                        {60, 59, 3}, {300, 12, 5}, {1010, 49, 5}};
  uint32_t seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "n " << c.n << " bw " << c.bw);
    BandSystem s = RandomSystem(c.n, c.bw, c.ng, seed++);
    // EliminateBand overwrites the right-hand sides with the solution, so the reference needs a
    // copy made beforehand. An empty return value means success.
    const BandSystem original = s;
    ASSERT_FALSE(EliminateBand(s));
    const std::vector<std::vector<double>> solutions = DenseSolve(original);
    for (int32_t g = 1; g <= c.ng; ++g) {
      const std::vector<double>& want = solutions[g - 1];
      double largest = 0, worst = 0;
      for (int32_t r = 1; r <= c.n; ++r) {
        largest = std::max(largest, std::abs(want[r - 1]));
        worst = std::max(worst, std::abs(s.B(r, g) - want[r - 1]));
      }
      // The error bound is relative to the largest value of the group and grows with the work. For
      // n 1010 and BW 49 it is 1e-6 + 2e-8 * 50500, about 1.0e-3.
      EXPECT_LE(worst, (1e-6 + 2e-8 * c.n * (c.bw + 1)) * largest)
          << "group " << g;
    }
  }
}

// The elimination as written with every column of the band updated, also
// those left of the pivot.
void FullElimination(BandSystem& s) {
  const int32_t n = s.ncomp;
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t k = i + 1; k <= std::min(i + s.bw, n); ++k) {
      // The factor is taken before the loop, which overwrites A(k, i) on the way.
      const float f = s.A(k, i) / s.A(i, i);
      // For BW 2, i = 2 and k = 3 this starts at column 1, left of the pivot. Such columns are
      // never read again for a factor or in the back substitution, so leaving them out cannot
      // change the solution. At the right, c may pass n; those places still lie within the stored
      // band.
      for (int32_t c = std::max(1, k - s.bw); c <= i + s.bw; ++c) {
        s.A(k, c) = s.A(k, c) - f * s.A(i, c);
      }
      for (int32_t g = 1; g <= s.ng; ++g) {
        s.B(k, g) = s.B(k, g) - f * s.B(i, g);
      }
    }
  }
  for (int32_t g = 1; g <= s.ng; ++g) s.B(n, g) = s.B(n, g) / s.A(n, n);
  for (int32_t l = 2; l <= n; ++l) {
    const int32_t r = n - l + 1;
    // The terms are subtracted in order of rising j. Float subtraction depends on its order, so
    // another order could differ in the last bit and break the comparison.
    for (int32_t j = 1; j <= s.bw && r + j <= n; ++j) {
      for (int32_t g = 1; g <= s.ng; ++g) {
        s.B(r, g) = s.B(r, g) - s.A(r, r + j) * s.B(r + j, g);
      }
    }
    for (int32_t g = 1; g <= s.ng; ++g) s.B(r, g) = s.B(r, g) / s.A(r, r);
  }
}

// The assembled system of an open-ended basin with strong currents and five
// groups of sources.
BandSystem AssembledWithCurrents() {
  testing::Basin b = testing::OpenEndedBasin(24, 30);
  std::vector<float> u(b.codes.size()), v(b.codes.size());
  for (int32_t i = 1; i <= b.dims.nx; ++i) {
    for (int32_t j = 1; j <= b.dims.ny; ++j) {
      u[common::KnotIndex(b.dims, i, j) - 1] = 40.0f * std::sin(0.3f * j);
      v[common::KnotIndex(b.dims, i, j) - 1] = 25.0f * std::cos(0.2f * i);
    }
  }
  for (int32_t g = 1; g <= 5; ++g) {
    // The sources run diagonally from (6, 8) to (18, 24), inside the 24 x 30 frame, with a
    // strength equal to the group number.
    b.sources.push_back(testing::Source(3 + 3 * g, 4 + 4 * g, 1.0f * g, g));
  }
  Problem p = testing::MakeProblem(b, u, v);
  std::ostringstream out;
  common::TextLineSource in("");
  common::StageConsole console(out, in);
  // The console text is collected in `out` and dropped; only the assembled system is of interest.
  // The sources are placed last, into the system that the assembly has filled.
  SizeBand(p, console);
  BandSystem s;
  (void)AssembleEquations(p, s, console);
  (void)PlaceSources(p, s);
  return s;
}

std::string ZagaOf(const harness::WorkDir& dir, const char* name,
                   const BandSystem& s) {
  {
    // The inner block ends the writer's life before the file is read back.
    common::RecordWriter w = common::RecordWriter::CreateNew(dir.PathOf(name));
    common::WriteGroupSolutionsHeader(w, {1000.0f, 1.0e-5f, s.ng});
    for (int32_t g = 1; g <= s.ng; ++g)
      common::WriteGroupSolution(w, s.Group(g));
    w.Close();
  }
  return dir.Read(name);
}

TEST(EliminateBand, SkippingTheColumnsLeftOfThePivotChangesNoBit) {
  harness::WorkDir dir;
  // Shapes at the edges of the loops: no band, a band as wide as the
  // system or wider, every number of groups.
  struct Shape {
    int32_t n, bw, ng;
  };
  // In {3, 4, 1} the band reaches past the matrix on both sides in every row, so the loop limits
  // alone keep the elimination inside the system.
  const Shape shapes[] = {{1, 0, 1},    {5, 0, 2},    {2, 1, 5},  {3, 2, 3},
                          {3, 4, 1},    {9, 3, 4},    {17, 5, 5}, {64, 7, 2},
                          {400, 20, 5}, {1010, 49, 5}};
  std::vector<BandSystem> systems = {AssembledWithCurrents()};
  uint32_t seed = 77;
  for (const Shape& s : shapes) {
    systems.push_back(RandomSystem(s.n, s.bw, s.ng, seed++));
  }
  for (const BandSystem& original : systems) {
    SCOPED_TRACE(::testing::Message()
                 << "n " << original.ncomp << " bw " << original.bw);
    BandSystem kernel = original;
    BandSystem full = original;
    ASSERT_FALSE(EliminateBand(kernel));
    FullElimination(full);
    ASSERT_EQ(kernel.b.size(), full.b.size());
    // Comparing bytes is stricter than comparing floats: it tells 0 from -0 and would accept equal
    // NaNs.
    EXPECT_EQ(std::memcmp(kernel.b.data(), full.b.data(),
                          kernel.b.size() * sizeof(float)),
              0);
    // Both names are used again for each system, and the files are created anew, so those of the
    // last pass have to go first.
    dir.Remove("A.AUX");
    dir.Remove("B.AUX");
    EXPECT_EQ(ZagaOf(dir, "A.AUX", kernel), ZagaOf(dir, "B.AUX", full));
  }
}

TEST(SolveBand, ProgressRecordsOfOneAndTwoEquations) {
  struct Case {
    int32_t n;
    std::string console;
  };
  // One equation has no backward step, so only line ends follow the forward count. With two
  // equations the backward phase shows a single record, already at 2.
  const Case cases[] = {
      {1, "\n    SOLVING THE SYSTEM:\n\n\r     forward reduction:     1\n\n\n"},
      {2,
       "\n    SOLVING THE SYSTEM:\n\n\r     forward reduction:     1"
       "\r     forward reduction:     2\n\n\r backward substitution:     2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    BandSystem s = RandomSystem(c.n, c.n - 1, 2, 5);
    const BandSystem original = s;
    std::ostringstream out;
    common::TextLineSource in("");
    common::StageConsole console(out, in);
    ASSERT_FALSE(SolveBand(s, console));
    console.Finish();
    EXPECT_EQ(out.str(), c.console);
    if (c.n == 1) {
      // One equation is solved by one division, so the result must be exactly equal, with no
      // tolerance.
      EXPECT_EQ(s.B(1, 2), original.b[1] / original.a[0]);
    }
  }
}

TEST(EliminateBand, SmallPivotAboveTheRoundingLevelIsSolved) {
  BandSystem s;
  s.ncomp = 2;
  s.bw = 1;
  s.ld = 2;
  s.nb = 3;
  // The rows are (1, 1) and (1, 1 + 4 * 2^-23). Elimination leaves a second pivot of 4 * 2^-23 and
  // a right-hand side of 2 - 1 = 1, so x2 is 2^21 = 2097152, above the 2.0e6 asked for.
  s.a = {0, 1, 1, 1, 1.00000048f, 0};  // second pivot 4 ulps of 1
  s.b = {1, 2};
  ASSERT_FALSE(EliminateBand(s));
  EXPECT_GT(s.b[1], 2.0e6f);
}

TEST(SolveBand, SystemsWithoutASolutionNameTheirEquation) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    // Each row has three places: left of the diagonal, diagonal, right of it. The first and last
    // values lie outside the matrix, so {0, a11, a12, a21, a22, 0} is the order.
    std::vector<float> a;  // 2 equations, BW 1: a11 a12 per row, as a band
    std::vector<float> b;
    SolveFailure::Kind kind;
    int32_t equation;
    std::string reason;
  };
  // Pivots are taken in order without row exchanges, so a zero a11 is reported although swapping
  // the rows would help. A second pivot of 2^-23 beside entries of 1 counts as zero, while 1.0e-30
  // in a row of its own does not: the test is relative to the size of the entries. That last case
  // fails later, as 1.0e30 / 1.0e-30 exceeds the float range.
  const Case cases[] = {
      {"zero first pivot",
       {0, 0, 1, 1, 1, 0},
       {1, 1},
       SolveFailure::Kind::kPivot,
       1,
       " No solution: the pivot of equation    1 is zero or not finite."},
      {"singular: second pivot falls to zero",
       {0, 1, 1, 1, 1, 0},
       {1, 2},
       SolveFailure::Kind::kPivot,
       2,
       " No solution: the pivot of equation    2 is zero or not finite."},
      {"second pivot at the rounding level",
       {0, 1, 1, 1, 1.00000012f, 0},
       {1, 2},
       SolveFailure::Kind::kPivot,
       2,
       " No solution: the pivot of equation    2 is zero or not finite."},
      {"NaN pivot",
       {0, nan, 1, 1, 1, 0},
       {1, 2},
       SolveFailure::Kind::kPivot,
       1,
       " No solution: the pivot of equation    1 is zero or not finite."},
      {"infinite pivot",
       {0, 1, 0, 0, inf, 0},
       {1, 2},
       SolveFailure::Kind::kPivot,
       2,
       " No solution: the pivot of equation    2 is zero or not finite."},
      {"overflowing result",
       {0, 1.0e-30f, 0, 0, 1, 0},
       {1.0e30f, 1},
       SolveFailure::Kind::kResult,
       1,
       " No solution: the result of equation    1 is not finite."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BandSystem s;
    s.ncomp = 2;
    s.bw = 1;
    s.ld = 2;
    s.nb = 3;
    s.ng = 1;
    s.a = c.a;
    s.b = c.b;
    const std::optional<SolveFailure> failure = EliminateBand(s);
    // Here a returned value is the expected outcome; the assert also guards the dereferences below
    // it.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, c.kind);
    EXPECT_EQ(failure->equation, c.equation);
    EXPECT_EQ(FailureReason(*failure), c.reason);
  }
}

}  // namespace
}  // namespace concsolv
