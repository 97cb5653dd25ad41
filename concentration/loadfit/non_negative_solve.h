// NonNegativeSolve: an active-set solution x >= 0 of a small dense system
// A*x = b in double precision, each elimination done by SolveCompletePivoting.
#pragma once

#include <cstdint>
#include <span>

namespace loadfit {

// The relative tolerance handed to every elimination.
inline constexpr double kSolveEps = 1.0e-10;
// A free unknown whose residual reaches this magnitude is not yet optimal.
inline constexpr double kResidualTolerance = 1.0e-8;
// The diagonal a fixed unknown gets in a reduced system.
inline constexpr double kFixedDiagonal = 100.0;
// More step passes than this give no result; more optimality checks than this
// return the current x.
inline constexpr int32_t kMaxStepPasses = 50;
inline constexpr int32_t kMaxOptimalityChecks = 20;

// Solves A*x = b for x >= 0. `a` holds A column by column with leading
// dimension `ndim`; only its leading n x n block is read, and neither `a` nor
// `b` is changed. The work arrays belong to the solver during the call: `w`
// at least n*n values, `r` and `f` at least n. Returns a negative status when
// there is no result (n < 1, a zero pivot in an elimination, or more than
// kMaxStepPasses step passes); otherwise x holds the result and the status is
// the elimination's when the first solution was already non-negative, else
// the number of optimality checks made (at most kMaxOptimalityChecks + 1).
// With n < 1, x is not touched. A span shorter than it must be is a run-time
// error.
int32_t NonNegativeSolve(int32_t ndim, std::span<const double> b,
                         std::span<const double> a, std::span<double> x,
                         std::span<double> w, std::span<double> r,
                         std::span<int32_t> f, int32_t n);

// For every j: x(j) <= 0 is fixed (f(j) = 1, x(j) = 0), any other is free
// (f(j) = 0).
void MarkNonPositive(std::span<double> x, std::span<int32_t> f, int32_t n);

// r(i) = -b(i) + A(i,1)*x(1) + ... + A(i,n)*x(n), summed in that order.
void ResidualVector(int32_t ndim, std::span<const double> b,
                    std::span<const double> a, std::span<const double> x,
                    std::span<double> r, int32_t n);

// Moves the free unknowns of x toward z, the latest reduced solution, as far
// as every free x stays non-negative, and fixes the unknown that limits the
// step (among equal limits the last one).
void FeasibilityStep(std::span<double> x, std::span<const double> z,
                     std::span<int32_t> f, int32_t n);

}  // namespace loadfit
