// Gauss elimination with complete pivoting in double precision for a small
// dense system stored column by column (the elimination scheme of DGELG).
#pragma once

#include <cstdint>
#include <span>

namespace common {

// Status values of SolveCompletePivoting besides K - 1 >= 0 (a warning: the
// pivot of elimination step K was the first to fall to or below EPS times the
// largest magnitude of the matrix as given; the solution is still complete).
inline constexpr int32_t kPivotingSuccess = 0;
inline constexpr int32_t kPivotingFailed = -1;  // M <= 0 or a zero pivot

// Solves A*X = R for N right-hand sides. `r` holds the M*N right-hand sides
// column by column and receives the solutions in their place; `a` holds the
// M*M matrix column by column and is destroyed. `eps` is the relative
// tolerance. Returns the status (kPivotingSuccess, kPivotingFailed or K - 1).
// With kPivotingFailed, `r` is changed only when a zero pivot showed up after
// the first step. Spans shorter than M*N or M*M, or M*M and M*N beyond 32
// bits, are a run-time error.
int32_t SolveCompletePivoting(std::span<double> r, std::span<double> a,
                              int32_t m, int32_t n, double eps);

}  // namespace common
