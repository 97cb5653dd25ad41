// Tests of the stencil, the band sizing and assembly, and the elimination
// kernel, in memory.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/solver_progress.h"
#include "current/bandsolv/band_matrix.h"
#include "current/bandsolv/tests/fixtures.h"

namespace bandsolv {
namespace {

TEST(BandsolvStencilTest, EntriesOfTheEdgeCases) {
  // The values as printed, to half a unit of their last digit.
  EXPECT_NEAR(StencilEntry(0, 0), 16.355556f, 5e-6f);
  EXPECT_NEAR(StencilEntry(1, 0), 2.811111f, 5e-7f);
  EXPECT_NEAR(StencilEntry(0, 1), 2.811111f, 5e-7f);
  EXPECT_NEAR(StencilEntry(1, 1), -1.927778f, 5e-7f);
  EXPECT_NEAR(StencilEntry(3, 3), 0.072222f, 5e-7f);
  float sum = 0;
  for (int di = -3; di <= 3; ++di) {
    for (int dj = -3; dj <= 3; ++dj)
      sum += StencilEntry(std::abs(di), std::abs(dj));
  }
  EXPECT_NEAR(sum, 0.0f, 2e-5f);
}

TEST(BandsolvStencilTest, TablesAreTheFractionsInSinglePrecision) {
  const StencilTables& s = Stencil();
  EXPECT_EQ(s.a[0], 8.0f / 5.0f);
  EXPECT_EQ(s.a[1], 119.0f / 120.0f);
  EXPECT_EQ(s.a[2], 7.0f / 30.0f);
  EXPECT_EQ(s.a[3], 1.0f / 120.0f);
  EXPECT_EQ(s.b[0], 4.0f / 3.0f);
  EXPECT_EQ(s.b[1], 1.0f / 6.0f);
  EXPECT_EQ(s.b[2], -2.0f / 3.0f);
  EXPECT_EQ(s.b[3], -1.0f / 6.0f);
  EXPECT_EQ(s.d, (std::array<float, 4>{4, -1, -2, 1}));
  // The short decimals are other single-precision values for four of them.
  int differing = 0;
  const float decimals[8] = {1.6f,      0.9916667f, 0.2333333f,  0.008333334f,
                             1.333333f, 0.1666667f, -0.6666667f, -0.1666667f};
  const float exact[8] = {s.a[0], s.a[1], s.a[2], s.a[3],
                          s.b[0], s.b[1], s.b[2], s.b[3]};
  for (int k = 0; k < 8; ++k) differing += decimals[k] != exact[k];
  EXPECT_EQ(differing, 4);
}

TEST(BandsolvBandTest, WidthAndUnknownsOfSomeGrids) {
  struct Case {
    int32_t nx, ny, border;
    int32_t nn, band_width;
  };
  const std::vector<Case> cases = {
      {5, 5, 0, 1, 1},         // a single unknown
      {9, 9, 0, 25, 19},       // 5 x 5 unknowns: 3 rows of 5, 3 columns
      {6, 9, 0, 10, 9},        // two rows of 5: the window reaches one row on
      {12, 10, 1, 24, 16},     // a ring of land: 6 rows of 4 unknowns
      {500, 10, 0, 2976, 22},  // long and narrow
      {8, 70, 0, 264, 202},    // wider than the old 200-value row scratch
  };
  for (const Case& c : cases) {
    const common::DomainGrid grid = testing::OpenWater(c.nx, c.ny, c.border);
    const testing::Numbering n = testing::NumberGrid(grid, false);
    EXPECT_EQ(n.nn, c.nn) << c.nx << "x" << c.ny;
    EXPECT_EQ(ComputeBandWidth(grid.dims, n.numbers), c.band_width)
        << c.nx << "x" << c.ny;
  }
}

TEST(BandsolvBandTest, AssembledRowsHoldTheStencilOfTheirNeighbours) {
  const common::DomainGrid grid = testing::OpenWater(9, 9);
  const testing::Numbering n = testing::NumberGrid(grid, false);
  const BandLayout layout{.nn = n.nn, .band_width = 19, .nrhs = 2};
  std::vector<float> store(layout.Entries(), 0.0f);
  AssembleBand(grid.dims, n.numbers, layout, store);
  auto entry = [&](int32_t k, int32_t c) {
    return store[(k - 1) * layout.RowWidth() + c - 1];
  };
  // Row 7 is knot (4, 4); column K + c - 1 is the knot c - 1 numbers on.
  EXPECT_EQ(entry(7, 1), StencilEntry(0, 0));
  EXPECT_EQ(entry(7, 2), StencilEntry(0, 1));   // (4, 5)
  EXPECT_EQ(entry(7, 4), StencilEntry(0, 3));   // (4, 7)
  EXPECT_EQ(entry(7, 5), StencilEntry(1, 1));   // (5, 3)
  EXPECT_EQ(entry(7, 6), StencilEntry(1, 0));   // (5, 4)
  EXPECT_EQ(entry(7, 19), StencilEntry(3, 3));  // (7, 7)
  // The last row has only its diagonal; the right-hand sides stay 0.
  EXPECT_EQ(entry(25, 1), StencilEntry(0, 0));
  for (int32_t c = 2; c <= layout.RowWidth(); ++c)
    EXPECT_EQ(entry(25, c), 0.0f);
}

// A 2 x 2 system reduced by hand in the order of the kernel.
TEST(BandsolvKernelTest, UpdatesMultiplyFirstAndDivideSecond) {
  const BandLayout layout{.nn = 2, .band_width = 2, .nrhs = 1};
  std::vector<float> store = {3.0f,  0.7f, 3.7f,  //
                              10.0f, 0.0f, 3.7f};
  ASSERT_EQ(EliminateBand(layout, store, nullptr), 0);
  const float a = 0.7f, d = 3.0f, r = 3.7f;
  const float diag2 = 10.0f - (a * a) / d;
  const float f2 = r - (a * r) / d;
  ASSERT_NE(f2, r - a * (r / d));  // the order shows in the last bit here
  ASSERT_NE(f2, r - (a / d) * r);
  const float x2 = f2 / diag2;
  const float x1 = (r - a * x2) / d;
  EXPECT_EQ(store[5], x2);
  EXPECT_EQ(store[2], x1);
}

TEST(BandsolvKernelTest, SolvesAnOpenWaterSystemLikeADoubleSolve) {
  const common::DomainGrid grid = testing::OpenWater(12, 11);
  const testing::Numbering n = testing::NumberGrid(grid, false);
  const int32_t bw = ComputeBandWidth(grid.dims, n.numbers);
  const std::vector<std::vector<float>> rhs =
      testing::SomeRightHandSides(3, n.nn);
  const BandLayout layout{.nn = n.nn, .band_width = bw, .nrhs = 3};
  std::vector<float> store(layout.Entries(), 0.0f);
  AssembleBand(grid.dims, n.numbers, layout, store);
  for (int32_t l = 0; l < 3; ++l) {
    for (int32_t k = 0; k < n.nn; ++k)
      store[k * layout.RowWidth() + bw + l] = rhs[l][k];
  }
  ASSERT_EQ(EliminateBand(layout, store, nullptr), 0);
  const auto reference = testing::SolveInDouble(grid, n, rhs);
  for (int32_t l = 0; l < 3; ++l) {
    std::vector<float> x(n.nn);
    for (int32_t k = 0; k < n.nn; ++k)
      x[k] = store[k * layout.RowWidth() + bw + l];
    EXPECT_LT(testing::RelativeError(x, reference[l]),
              testing::SolveTolerance(n.nn))
        << l;
  }
}

TEST(BandsolvKernelTest, PivotThatIsNotPositiveAndFiniteStopsTheReduction) {
  struct Case {
    const char* what;
    std::vector<float> store;  // nn = 2, band_width = 2, nrhs = 1
    int32_t bad_row;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Case> cases = {
      {"zero first pivot", {0.0f, 1.0f, 1.0f, 2.0f, 0.0f, 1.0f}, 1},
      {"negative first pivot", {-1.0f, 0.0f, 1.0f, 2.0f, 0.0f, 1.0f}, 1},
      {"not a number", {nan, 0.0f, 1.0f, 2.0f, 0.0f, 1.0f}, 1},
      {"infinite", {inf, 0.0f, 1.0f, 2.0f, 0.0f, 1.0f}, 1},
      // Indefinite: 1 - 2 * 2 / 1 = -3 in row 2.
      {"indefinite", {1.0f, 2.0f, 1.0f, 1.0f, 0.0f, 1.0f}, 2},
      {"fine", {2.0f, 1.0f, 1.0f, 2.0f, 0.0f, 1.0f}, 0},
  };
  for (Case c : cases) {
    EXPECT_EQ(
        EliminateBand({.nn = 2, .band_width = 2, .nrhs = 1}, c.store, nullptr),
        c.bad_row)
        << c.what;
  }
}

TEST(BandsolvKernelTest, SingleUnknownWritesOneForwardRecordOnly) {
  std::ostringstream out;
  common::TextLineSource in("");
  common::StageConsole console(out, in);
  std::vector<float> store = {4.0f, 2.0f, -6.0f, 0.0f};
  ASSERT_EQ(
      EliminateBand({.nn = 1, .band_width = 1, .nrhs = 3}, store, &console), 0);
  console.Finish();
  EXPECT_EQ(store, (std::vector<float>{4.0f, 0.5f, -1.5f, 0.0f}));
  EXPECT_EQ(out.str(), "     forward reduction:     1\n\n\n");
}

// The reduction as the solver's arithmetic writes it, one pivot row after
// the other, each quotient a division, then the back substitution: what the
// kernel's bits are compared with. Writes the same progress records.
int32_t EliminateRowByRow(const BandLayout& layout, std::vector<float>& store,
                          common::StageConsole* progress) {
  const int32_t nn = layout.nn, bw = layout.band_width, w = layout.RowWidth();
  auto at = [&](int32_t k, int32_t c) -> float& {
    return store[(k - 1) * w + c - 1];
  };
  for (int32_t i = 1; i <= nn; ++i) {
    if (progress) {
      common::ReportSolverProgress(*progress, common::SolverPhase::kForwardRow,
                                   i);
    }
    const float pivot = at(i, 1);
    if (!(pivot > 0.0f && std::isfinite(pivot))) return i;
    for (int32_t l = 2; l <= std::min(bw, nn - i + 1); ++l) {
      const float coupling = at(i, l);
      if (coupling == 0.0f) continue;
      for (int32_t c = 1; c <= w - l + 1; ++c) {
        // Band columns first (c <= bw - l + 1), then the right-hand sides.
        const int32_t from =
            c <= bw - l + 1 ? l + c - 1 : c - (bw - l + 1) + bw;
        const int32_t to = c <= bw - l + 1 ? c : from;
        at(i + l - 1, to) =
            at(i + l - 1, to) - (coupling * at(i, from)) / pivot;
      }
    }
  }
  if (nn == 0) return 0;
  if (progress) {
    common::ReportSolverProgress(*progress, common::SolverPhase::kBackwardStart,
                                 0);
  }
  for (int32_t i = nn; i >= 1; --i) {
    if (progress && i < nn) {
      common::ReportSolverProgress(
          *progress, common::SolverPhase::kBackwardStep, nn - i + 1);
    }
    for (int32_t m = bw + 1; m <= w; ++m) {
      for (int32_t l = 2; l <= std::min(bw, nn - i + 1); ++l) {
        at(i, m) = at(i, m) - at(i, l) * at(i + l - 1, m);
      }
      at(i, m) = at(i, m) / at(i, 1);
    }
  }
  return 0;
}

// A random symmetric band system: the upper band and the right-hand sides of
// each row, scaled D*A*D by powers of two so that the values spread over
// many binades. Diagonal dominance keeps every pivot positive unless a
// variant breaks it.
enum class Variant {
  kPlain,
  kSparse,          // most couplings and sources 0, some right-hand sides -0
  kOutOfRangeRows,  // some rows scaled past the fast quotient's range
  kNotANumber,      // a NaN among the sources of one row
  kBadPivot,        // one diagonal negative: the reduction stops there
};

std::vector<float> RandomSystem(const BandLayout& layout, Variant variant,
                                int32_t bad_row, std::mt19937& random) {
  const int32_t nn = layout.nn, bw = layout.band_width, w = layout.RowWidth();
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-8, 8);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<float> scale(nn);
  for (float& d : scale) {
    d = std::ldexp(1.0f, exponent(random));
    if (variant == Variant::kOutOfRangeRows && percent(random) < 20) {
      d = std::ldexp(1.0f, percent(random) < 50 ? -30 : 30);
    }
  }
  std::vector<float> store(layout.Entries(), 0.0f);
  for (int32_t k = 0; k < nn; ++k) {
    float* const entries = store.data() + static_cast<int64_t>(k) * w;
    for (int32_t c = 1; c < bw && k + c < nn; ++c) {
      const bool zero = variant == Variant::kSparse && percent(random) < 70;
      entries[c] = zero ? 0.0f : value(random) * scale[k] * scale[k + c];
    }
    entries[0] = (2.0f * bw + 1.0f) * scale[k] * scale[k];
    for (int32_t m = 0; m < layout.nrhs; ++m) {
      float& rhs = entries[bw + m];
      rhs = value(random) * scale[k];
      if (variant == Variant::kSparse && percent(random) < 40) {
        rhs = percent(random) < 50 ? 0.0f : -0.0f;
      }
    }
  }
  if (variant == Variant::kNotANumber && nn > 1 && bw > 1) {
    store[static_cast<int64_t>(bad_row - 1) * w + 1] =
        std::numeric_limits<float>::quiet_NaN();
  }
  if (variant == Variant::kBadPivot) {
    store[static_cast<int64_t>(bad_row - 1) * w] = -1.0f;
  }
  return store;
}

// -0 - (-1 * 0) / 4 is +0; the fast quotient of the -0 product may be +0,
// which would leave -0 there.
TEST(BandsolvKernelTest, NegativeZeroRightHandSideUnderAZeroProduct) {
  const BandLayout layout{.nn = 2, .band_width = 2, .nrhs = 2};
  const std::vector<float> system = {4.0f, -1.0f, 0.0f,  1.0f,  //
                                     4.0f, 0.0f,  -0.0f, -0.0f};
  std::vector<float> reference = system;
  ASSERT_EQ(EliminateRowByRow(layout, reference, nullptr), 0);
  ASSERT_FALSE(std::signbit(reference[6]));
  for (const QuotientPath path :
       {QuotientPath::kFast, QuotientPath::kDivision}) {
    std::vector<float> store = system;
    ASSERT_EQ(EliminateBand(layout, store, nullptr, path), 0);
    EXPECT_EQ(std::memcmp(store.data(), reference.data(),
                          store.size() * sizeof(float)),
              0);
  }
}

TEST(BandsolvKernelTest, SameBitsAsTheRowByRowDivisionOnRandomSystems) {
  struct Shape {
    int32_t nn, bw, nrhs;
  };
  const std::vector<Shape> shapes = {
      {1, 1, 0},   {1, 1, 3},    {2, 2, 1},     {3, 3, 0},   {5, 3, 2},
      {9, 4, 7},   {17, 1, 4},   {31, 31, 2},   {40, 13, 9}, {64, 33, 17},
      {97, 48, 5}, {120, 9, 48}, {200, 71, 11},
  };
  const Variant variants[] = {Variant::kPlain, Variant::kSparse,
                              Variant::kOutOfRangeRows, Variant::kNotANumber,
                              Variant::kBadPivot};
  std::mt19937 random(20240607);
  for (const Shape& shape : shapes) {
    const BandLayout layout{
        .nn = shape.nn, .band_width = shape.bw, .nrhs = shape.nrhs};
    for (const Variant variant : variants) {
      // Bad rows both first and second of the rows the kernel takes together.
      for (const int32_t bad_row : {1 + shape.nn / 2, 2 + shape.nn / 2}) {
        if (bad_row > shape.nn) continue;
        const std::string what = std::to_string(shape.nn) + "x" +
                                 std::to_string(shape.bw) + "+" +
                                 std::to_string(shape.nrhs) + " variant " +
                                 std::to_string(static_cast<int>(variant)) +
                                 " row " + std::to_string(bad_row);
        const std::vector<float> system =
            RandomSystem(layout, variant, bad_row, random);
        std::vector<float> reference = system;
        std::ostringstream reference_out;
        common::TextLineSource reference_in("");
        common::StageConsole reference_console(reference_out, reference_in);
        const int32_t expected =
            EliminateRowByRow(layout, reference, &reference_console);
        reference_console.Finish();
        if (variant == Variant::kBadPivot) {
          ASSERT_EQ(expected, bad_row) << what;
        }
        for (const QuotientPath path :
             {QuotientPath::kFast, QuotientPath::kDivision}) {
          std::vector<float> store = system;
          std::ostringstream out;
          common::TextLineSource in("");
          common::StageConsole console(out, in);
          EXPECT_EQ(EliminateBand(layout, store, &console, path), expected)
              << what;
          console.Finish();
          EXPECT_EQ(out.str(), reference_out.str()) << what;
          EXPECT_EQ(std::memcmp(store.data(), reference.data(),
                                store.size() * sizeof(float)),
                    0)
              << what << (path == QuotientPath::kFast ? " fast" : " division");
        }
      }
    }
  }
}

}  // namespace
}  // namespace bandsolv
