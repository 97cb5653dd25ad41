// Tests of the non-negative solver: worked systems with their results and
// status values, and normal equations checked against an independent search
// over the sets of unknowns fixed at zero.
#include "concentration/loadfit/non_negative_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/run_time_error.h"

namespace loadfit {
namespace {

struct SolveCase {
  const char* name;
  int32_t ndim;
  int32_t n;
  std::vector<double> rows;  // A row by row, n x n
  std::vector<double> b;
  int32_t status;
  std::vector<double> x;  // expected result (status >= 0)
};

// A column by column with leading dimension ndim, the rows beyond n and the
// unused columns filled with a value that must never be read.
std::vector<double> ColumnMajor(const SolveCase& c) {
  std::vector<double> a(static_cast<size_t>(c.ndim * c.n), 1.0e30);
  for (int32_t i = 0; i < c.n; ++i) {
    for (int32_t j = 0; j < c.n; ++j) a[j * c.ndim + i] = c.rows[i * c.n + j];
  }
  return a;
}

TEST(NonNegativeSolveTest, WorkedSystems) {
  const std::vector<SolveCase> cases = {
      // The first solution is already non-negative: the elimination's status.
      {"non-negative at once", 2, 2, {2, 1, 0, 1}, {3, 1}, 0, {1, 1}},
      // x2 = -3 is fixed at 0; its residual 3 is not negative, so the first
      // optimality check ends without a reduced system.
      {"clamped once",
       3,
       3,
       {1, 0, 0, 0, 1, 0, 0, 0, 1},
       {2, -3, 4},
       1,
       {2, 0, 4}},
      // (3, -1) is clamped, the reduced system gives (1, 0), the residual of
      // x2 frees it, the full system gives (3, -1) again with step length 0:
      // the cycle ends at the 21st optimality check.
      {"cycling ends at the check limit",
       2,
       2,
       {1, 2, 2, 1},
       {1, 5},
       21,
       {1, 0}},
      // The same cycle with the matrix inside a larger leading dimension.
      {"leading dimension above the order",
       5,
       2,
       {1, 2, 2, 1},
       {1, 5},
       21,
       {1, 0}},
      // A singular matrix fails in the first elimination.
      {"zero pivot", 2, 2, {1, 2, 2, 4}, {1, 2}, -1, {}},
      // A tiny second pivot is a warning, and the solution stands.
      {"loss of significance", 2, 2, {1, 0, 0, 1e-12}, {3, 2e-12}, 1, {3, 2}},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> a = ColumnMajor(c);
    const std::vector<double> a_given = a;
    const std::vector<double> b_given = c.b;
    std::vector<double> x(c.n, -7.0), w(c.n * c.n), r(c.n);
    std::vector<int32_t> f(c.n);
    const int32_t status = NonNegativeSolve(c.ndim, c.b, a, x, w, r, f, c.n);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(a, a_given);
    EXPECT_EQ(c.b, b_given);
    if (c.status < 0) continue;
    for (int32_t j = 0; j < c.n; ++j) EXPECT_NEAR(x[j], c.x[j], 1e-12) << j;
  }
}

TEST(NonNegativeSolveTest, NoEquationsLeaveTheResultAlone) {
  std::vector<double> b = {1}, a = {1}, x = {5}, w = {0}, r = {0};
  std::vector<int32_t> f = {0};
  EXPECT_LT(NonNegativeSolve(1, b, a, x, w, r, f, 0), 0);
  EXPECT_EQ(x[0], 5.0);
}

TEST(NonNegativeSolveTest, ShortWorkArrayIsARunTimeError) {
  std::vector<double> b = {1, 1}, a = {1, 0, 0, 1}, x(2), w(3), r(2);
  std::vector<int32_t> f(2);
  EXPECT_THROW((void)NonNegativeSolve(2, b, a, x, w, r, f, 2),
               common::RunTimeError);
}

// Gauss elimination with partial pivoting on the unknowns in `free_set`
// (the others are 0); false when singular.
bool SolveSubset(const std::vector<double>& p, const std::vector<double>& q,
                 int n, const std::vector<int>& free_set,
                 std::vector<double>& x) {
  const int m = static_cast<int>(free_set.size());
  std::vector<double> g(m * (m + 1));
  for (int i = 0; i < m; ++i) {
    for (int j = 0; j < m; ++j)
      g[i * (m + 1) + j] = p[free_set[j] * n + free_set[i]];
    g[i * (m + 1) + m] = q[free_set[i]];
  }
  for (int k = 0; k < m; ++k) {
    int best = k;
    for (int i = k + 1; i < m; ++i) {
      if (std::fabs(g[i * (m + 1) + k]) > std::fabs(g[best * (m + 1) + k]))
        best = i;
    }
    if (std::fabs(g[best * (m + 1) + k]) < 1e-14) return false;
    for (int j = 0; j <= m; ++j)
      std::swap(g[k * (m + 1) + j], g[best * (m + 1) + j]);
    for (int i = k + 1; i < m; ++i) {
      const double factor = g[i * (m + 1) + k] / g[k * (m + 1) + k];
      for (int j = k; j <= m; ++j)
        g[i * (m + 1) + j] -= factor * g[k * (m + 1) + j];
    }
  }
  x.assign(n, 0.0);
  for (int i = m - 1; i >= 0; --i) {
    double s = g[i * (m + 1) + m];
    for (int j = i + 1; j < m; ++j) s -= g[i * (m + 1) + j] * x[free_set[j]];
    x[free_set[i]] = s / g[i * (m + 1) + i];
  }
  return true;
}

// The non-negative least-squares solution of M*x ~ c through its normal
// equations P x = q: the one x >= 0 whose free residuals vanish and whose
// fixed residuals are not negative, found by trying every set of free
// unknowns.
std::vector<double> NonNegativeByEnumeration(const std::vector<double>& p,
                                             const std::vector<double>& q,
                                             int n) {
  for (int mask = (1 << n) - 1; mask >= 0; --mask) {
    std::vector<int> free_set;
    for (int j = 0; j < n; ++j) {
      if (mask & (1 << j)) free_set.push_back(j);
    }
    std::vector<double> x;
    if (!SolveSubset(p, q, n, free_set, x)) continue;
    bool kkt = true;
    for (int j = 0; j < n; ++j) {
      double r = -q[j];
      for (int k = 0; k < n; ++k) r += p[k * n + j] * x[k];
      if (x[j] < -1e-12 || ((mask & (1 << j)) == 0 && r < -1e-10)) kkt = false;
    }
    if (kkt) return x;
  }
  return {};
}

TEST(NonNegativeSolveTest, NormalEquationsMatchTheLeastSquaresSolution) {
  struct FitCase {
    const char* name;
    int rows;
    int n;
    std::vector<double> m;  // rows x n, row by row
    std::vector<double> c;
  };
  const std::vector<FitCase> cases = {
      {"one weight negative",
       4,
       2,
       {1, 0.5, 0.2, 1, 0.7, 0.3, 0.1, 0.9},
       {0.2, 1.5, -0.3, 1.4}},
      {"two of three negative",
       5,
       3,
       {1, 0.9, 0.1, 0.8, 1, 0.3, 0.2, 0.4, 1, 0.6, 0.5, 0.5, 0.1, 0.2, 0.9},
       {-1.0, 0.2, 2.0, -0.4, 1.1}},
      {"feasibility step cuts the reduced solution",
       5,
       4,
       {1, 0.2, 0.5, 0.9, 0.3, 1, 0.4, 0.1, 0.6, 0.2,
        1, 0.7, 0.1, 0.8, 0.3, 1, 0.9, 0.9, 0.9, 0.2},
       {1.0, -2.0, 0.5, 3.0, -1.0}},
      {"all weights positive", 3, 2, {1, 0, 0, 1, 1, 1}, {1, 2, 3}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = c.n;
    std::vector<double> p(n * n, 0.0), q(n, 0.0);
    for (int k = 0; k < n; ++k) {
      for (int l = 0; l < c.rows; ++l) q[k] += c.m[l * n + k] * c.c[l];
      for (int j = 0; j < n; ++j) {
        for (int l = 0; l < c.rows; ++l) {
          p[j * n + k] += c.m[l * n + k] * c.m[l * n + j];
        }
      }
    }
    const std::vector<double> expected = NonNegativeByEnumeration(p, q, n);
    ASSERT_EQ(static_cast<int>(expected.size()), n);
    std::vector<double> x(n), w(n * n), r(n);
    std::vector<int32_t> f(n);
    const int32_t status = NonNegativeSolve(n, q, p, x, w, r, f, n);
    ASSERT_GE(status, 0);
    ASSERT_LE(status, kMaxOptimalityChecks);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(x[j], expected[j], 1e-9) << j;
  }
}

TEST(NonNegativeSolveTest, FeasibilityStepStopsAtTheFirstUnknownToReachZero) {
  // x1 and x3 reach 0 at the same fraction 0.5; the later one is fixed. x2 is
  // fixed already and does not move.
  std::vector<double> x = {1, 0, 2}, z = {-1, 5, -2};
  std::vector<int32_t> f = {0, 1, 0};
  FeasibilityStep(x, z, f, 3);
  EXPECT_EQ(x, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(f, (std::vector<int32_t>{0, 1, 1}));

  x = {4, 1}, z = {-4, 3};
  f = {0, 0};
  FeasibilityStep(x, z, f, 2);
  EXPECT_EQ(x, (std::vector<double>{0, 2}));
  EXPECT_EQ(f, (std::vector<int32_t>{1, 0}));
}

}  // namespace
}  // namespace loadfit
