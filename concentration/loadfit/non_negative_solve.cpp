// The active-set non-negative solver and its three small routines.
#include "concentration/loadfit/non_negative_solve.h"

#include <cmath>

#include "common/checked.h"
#include "common/complete_pivoting.h"

namespace loadfit {
namespace {

using common::CheckedMul;
using common::CheckedSpan;

// Element (i, j) of a column-major matrix with leading dimension `ld`.
int32_t Element(int32_t ld, int32_t i, int32_t j) {
  // With ld = 3, element (2, 3) is number (3 - 1) * 3 + 2 = 8. The count starts at 1, as the
  // indexes of CheckedSpan do here.
  return common::CheckedAdd(CheckedMul(common::CheckedSub(j, 1), ld), i);
}

}  // namespace

void MarkNonPositive(std::span<double> x_values, std::span<int32_t> f_values,
                     int32_t n) {
  const CheckedSpan<double> x(x_values, "X");
  const CheckedSpan<int32_t> f(f_values, "F");
  for (int32_t j = 1; j <= n; ++j) {
    // Zero counts as non-positive, so an unknown that a step has brought to exactly 0 is fixed
    // here, whatever f held before.
    if (x(j) <= 0.0) {
      f(j) = 1;
      x(j) = 0.0;
    } else {
      f(j) = 0;
    }
  }
}

void ResidualVector(int32_t ndim, std::span<const double> b_values,
                    std::span<const double> a_values,
                    std::span<const double> x_values,
                    std::span<double> r_values, int32_t n) {
  const CheckedSpan<const double> b(b_values, "B");
  const CheckedSpan<const double> a(a_values, "A");
  const CheckedSpan<const double> x(x_values, "X");
  const CheckedSpan<double> r(r_values, "R");
  for (int32_t i = 1; i <= n; ++i) {
    // Starting from -b makes r = A*x - b: a negative r(i) means that row i still falls short of
    // b(i).
    double sum = -b(i);
    for (int32_t j = 1; j <= n; ++j) sum += a(Element(ndim, i, j)) * x(j);
    r(i) = sum;
  }
}

void FeasibilityStep(std::span<double> x_values,
                     std::span<const double> z_values,
                     std::span<int32_t> f_values, int32_t n) {
  const CheckedSpan<double> x(x_values, "X");
  const CheckedSpan<const double> z(z_values, "Z");
  const CheckedSpan<int32_t> f(f_values, "F");
  double alpha = 1.0;
  int32_t m = 0;
  for (int32_t j = 1; j <= n; ++j) {
    if (f(j) != 0 || !(z(j) < 0.0)) continue;
    // The fraction of the way from x to z at which x(j) reaches 0: x = 2 and z = -1 give 2 / 3. A
    // just freed unknown still has x = 0, so a negative z gives t = 0 and stops the whole step.
    const double t = x(j) / (x(j) - z(j));
    if (t <= alpha) {
      alpha = t;
      m = j;
    }
  }
  for (int32_t j = 1; j <= n; ++j) {
    if (f(j) == 0) x(j) = x(j) + alpha * (z(j) - x(j));
  }
  // Called only when a free unknown of z is negative, so m is always set.
  if (m > 0) f(m) = 1;
}

int32_t NonNegativeSolve(int32_t ndim, std::span<const double> b_values,
                         std::span<const double> a_values,
                         std::span<double> x_values, std::span<double> w_values,
                         std::span<double> r_values,
                         std::span<int32_t> f_values, int32_t n) {
  if (n < 1) return common::kPivotingFailed;
  const CheckedSpan<const double> b(b_values, "B");
  const CheckedSpan<const double> a(a_values, "A");
  const CheckedSpan<double> x(x_values, "X");
  const CheckedSpan<double> w(w_values, "W");
  const CheckedSpan<double> r(r_values, "R");
  const CheckedSpan<int32_t> f(f_values, "F");
  const int32_t nn = CheckedMul(n, n);
  // The elimination works on exactly the leading n values of its vector and
  // the n*n values of its matrix.
  const auto solve = [&](std::span<double> rhs) {
    // span::first with a count beyond the size is undefined, so both sizes are tested before the
    // two calls below.
    if (rhs.size() < static_cast<size_t>(n)) {
      common::ThrowIndexOutOfBounds("R", n, std::source_location::current());
    }
    if (w_values.size() < static_cast<size_t>(nn)) {
      common::ThrowIndexOutOfBounds("W", nn, std::source_location::current());
    }
    return common::SolveCompletePivoting(
        rhs.first(static_cast<size_t>(n)),
        w_values.first(static_cast<size_t>(nn)), n, 1, kSolveEps);
  };
  const auto residual = [&] {
    // Clipping comes first, because the residual must belong to the x that is kept, with its
    // negative values already set to 0.
    MarkNonPositive(x_values, f_values, n);
    ResidualVector(ndim, b_values, a_values, x_values, r_values, n);
  };

  // First solution of the whole system.
  for (int32_t j = 1; j <= n; ++j) x(j) = b(j);
  // The copy is packed: with ndim = 3 and n = 2, element (2, 2) is value 5 of a but value 4 of w.
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i <= n; ++i)
      w(Element(n, i, j)) = a(Element(ndim, i, j));
  }
  int32_t status = solve(x_values);
  if (status < 0) return status;
  bool non_negative = true;
  for (int32_t j = 1; j <= n; ++j) non_negative = non_negative && x(j) >= 0.0;
  if (non_negative) return status;

  int32_t passes = 0;
  int32_t checks = 0;
  bool step_pass = true;  // false: go straight to the optimality check
  // For the unit matrix and b = (1, -1) the first solution is (1, -1). The first pass fixes x(2)
  // at 0, r becomes (0, 1), no fixed unknown has a negative residual, and the loop returns status
  // 1 with x = (1, 0).
  for (;;) {
    if (step_pass) {
      passes = passes + 1;
      if (passes > kMaxStepPasses) return common::kPivotingFailed;
      residual();
    }
    bool optimal = true;
    // After a full step x is the reduced solution itself, so the residuals of its free unknowns
    // are not tested again.
    if (step_pass) {
      for (int32_t j = 1; j <= n; ++j) {
        if (f(j) == 0 && std::fabs(r(j)) >= kResidualTolerance) optimal = false;
      }
    }
    if (optimal) {
      // Optimality check: free the first fixed unknown whose residual shows
      // that the solution can still improve.
      checks = checks + 1;
      status = checks;
      if (checks > kMaxOptimalityChecks) return status;
      int32_t freed = 0;
      for (int32_t j = 1; j <= n && freed == 0; ++j) {
        if (f(j) == 1 && r(j) < 0.0) freed = j;
      }
      if (freed == 0) return status;
      f(freed) = 0;
    }

    // Reduced system over the free unknowns; a fixed one solves to 0.
    for (int32_t j = 1; j <= n; ++j) {
      for (int32_t i = 1; i <= n; ++i) {
        // The row of a fixed unknown reads kFixedDiagonal * x = 0, and the zeros in its column
        // keep it out of the free rows.
        w(Element(n, i, j)) = i == j ? kFixedDiagonal : 0.0;
        if (f(i) == 0 && f(j) == 0)
          w(Element(n, i, j)) = a(Element(ndim, i, j));
      }
      r(j) = f(j) == 0 ? b(j) : 0.0;
    }
    status = solve(r_values);
    if (status < 0) return status;

    bool negative = false;
    for (int32_t j = 1; j <= n; ++j) negative = negative || r(j) < 0.0;
    if (negative) {
      // Here r holds the reduced solution, not a residual; the next pass computes the residual
      // afresh from the moved x.
      FeasibilityStep(x_values, r_values, f_values, n);
      step_pass = true;
    } else {
      // The copy must come before residual(), which overwrites r.
      for (int32_t j = 1; j <= n; ++j) x(j) = r(j);
      residual();
      step_pass = false;
    }
  }
}

}  // namespace loadfit
