// Tests of the complete-pivoting Gauss elimination: solutions checked against
// the system they solve, and the status values.
#include "common/complete_pivoting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/run_time_error.h"

namespace common {
namespace {

struct PivotCase {
  const char* name;
  int32_t m;
  int32_t n;
  std::vector<double> a;  // column by column
  std::vector<double> r;  // right-hand sides column by column
  int32_t status;         // expected status
  std::vector<double> x;  // expected solutions (empty: none usable)
  bool r_kept = false;    // r must come back unchanged
};

// Residual of A*X = R for every right-hand side, A and R as given.
double MaxResidual(const PivotCase& c, const std::vector<double>& x) {
  double worst = 0;
  for (int32_t col = 0; col < c.n; ++col) {
    for (int32_t row = 0; row < c.m; ++row) {
      double sum = 0;
      for (int32_t k = 0; k < c.m; ++k) {
        sum += c.a[k * c.m + row] * x[col * c.m + k];
      }
      worst = std::fmax(worst, std::fabs(sum - c.r[col * c.m + row]));
    }
  }
  return worst;
}

TEST(CompletePivotingTest, SolvesOrRefusesAsTheStatusSays) {
  const std::vector<PivotCase> cases = {
      {"one by one", 1, 1, {4}, {2}, 0, {0.5}},
      {"zero matrix", 2, 1, {0, 0, 0, 0}, {1, 2}, -1, {}, true},
      {"no equations", 0, 1, {}, {}, -1, {}, true},
      // Largest element at row 3, column 2: the first step swaps rows 1 and 3
      // and columns 1 and 2; the second needs another row and column swap.
      // Solutions (1, -2, 3) and (0, 1, 1).
      {"row and column swaps, two right-hand sides",
       3,
       2,
       {1, 0, 2, 2, 1, 9, 0, 5, 1},
       {-3, 13, -13, 2, 6, 10},
       0,
       {1, -2, 3, 0, 1, 1}},
      // Second pivot 1e-9 is below 1e-7 times the largest magnitude 1: a
      // warning at step 2, the solution still complete.
      {"tiny pivot", 2, 1, {1, 0, 0, 1e-9}, {3, 2e-9}, 1, {3, 2}},
      // Rank one: the second pivot is exactly 0 after one step.
      {"zero pivot after the first step", 2, 1, {1, 2, 2, 4}, {1, 2}, -1, {}},
  };
  for (const PivotCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> a = c.a;
    std::vector<double> r = c.r;
    const int32_t status = SolveCompletePivoting(r, a, c.m, c.n, 1.0e-7);
    EXPECT_EQ(status, c.status);
    if (c.r_kept) {
      EXPECT_EQ(r, c.r);
    }
    if (c.x.empty()) continue;
    ASSERT_EQ(r.size(), c.x.size());
    for (size_t k = 0; k < r.size(); ++k) {
      EXPECT_NEAR(r[k], c.x[k], 1e-12 * (1 + std::fabs(c.x[k]))) << k;
    }
    if (c.status == 0) {
      EXPECT_LT(MaxResidual(c, r), 1e-12);
    }
  }
}

TEST(CompletePivotingTest, FirstGreatestMagnitudeInStorageOrderIsFirstPivot) {
  // Equal magnitudes at A(1) and A(4): A(1) wins, so no column is swapped
  // and A(1) ends up holding the interchange 0. With the largest at A(4)
  // alone, columns 1 and 2 are swapped and A(1) holds 1.
  std::vector<double> tie = {2, 0, 0, -2};
  std::vector<double> r = {2, 4};
  EXPECT_EQ(SolveCompletePivoting(r, tie, 2, 1, 1.0e-7), 0);
  EXPECT_EQ(tie[0], 0.0);
  EXPECT_DOUBLE_EQ(r[0], 1);
  EXPECT_DOUBLE_EQ(r[1], -2);

  std::vector<double> later = {2, 0, 0, -3};
  r = {2, 6};
  EXPECT_EQ(SolveCompletePivoting(r, later, 2, 1, 1.0e-7), 0);
  EXPECT_EQ(later[0], 1.0);
  EXPECT_DOUBLE_EQ(r[0], 1);
  EXPECT_DOUBLE_EQ(r[1], -2);
}

TEST(CompletePivotingTest, DenseSystemMatchesIndependentSolve) {
  // A 6x6 system with a known solution; the residual must vanish.
  constexpr int32_t m = 6;
  PivotCase c{"dense", m, 1, std::vector<double>(m * m), {}, 0, {}};
  for (int32_t col = 0; col < m; ++col) {
    for (int32_t row = 0; row < m; ++row) {
      c.a[col * m + row] = std::sin(1.0 + row * 7 + col * 3) +
                           (row == (col + 2) % m ? 3.0 : 0.0);
    }
  }
  const std::vector<double> x = {1, -1, 2, 0.5, -3, 4};
  c.r.assign(m, 0.0);
  for (int32_t row = 0; row < m; ++row) {
    for (int32_t k = 0; k < m; ++k) c.r[row] += c.a[k * m + row] * x[k];
  }
  std::vector<double> a = c.a;
  std::vector<double> r = c.r;
  ASSERT_EQ(SolveCompletePivoting(r, a, m, 1, 1.0e-7), 0);
  for (int32_t k = 0; k < m; ++k) EXPECT_NEAR(r[k], x[k], 1e-12);
  EXPECT_LT(MaxResidual(c, r), 1e-12);
}

TEST(CompletePivotingTest, TooShortStorageIsARunTimeError) {
  std::vector<double> a = {1, 0, 0};
  std::vector<double> r = {1, 1};
  EXPECT_THROW((void)SolveCompletePivoting(r, a, 2, 1, 1.0e-7), RunTimeError);
}

}  // namespace
}  // namespace common
