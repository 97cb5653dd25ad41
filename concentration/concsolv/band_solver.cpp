// CONCSOLV's band solver: Gaussian elimination without pivoting of the band
// rows, every group's right-hand side carried along, then back substitution.
//
// The elimination updates only the columns right of the pivot: the columns
// at and left of it are never read again, so leaving them gives the same
// solution, bit for bit, as updating them.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "common/solver_progress.h"
#include "concentration/concsolv/concsolv.h"

namespace concsolv {
namespace {

// Progress records of SolveBand.
struct ConsoleProgress {
  common::StageConsole& console;
  void Row(int32_t i) {
    common::ReportSolverProgress(console, common::SolverPhase::kForwardRow, i);
  }
  void BackwardStart() {
    common::ReportSolverProgress(console, common::SolverPhase::kBackwardStart,
                                 0);
  }
  void Step(int32_t l) {
    common::ReportSolverProgress(console, common::SolverPhase::kBackwardStep,
                                 l);
  }
};

// No records (EliminateBand).
struct NoProgress {
  void Row(int32_t) {}
  void BackwardStart() {}
  void Step(int32_t) {}
};

// A pivot is unusable when it is not finite or has fallen to the rounding
// level of its row: the largest value of the row as assembled, times the
// number of equations and the precision (a singular system, such as a basin
// without decay and without an open boundary, leaves such a residue rather
// than an exact zero).
bool Unusable(float pivot, float noise) {
  return !std::isfinite(pivot) || !(std::abs(pivot) > noise);
}

// The right-hand sides during the solve: the values of one equation for
// every group side by side in one vector of kLanes (the lanes past NG stay
// unused), so that a row operation on all groups is one vector operation.
// Each lane sees exactly the operations of its own group, in the same order.
constexpr int32_t kLanes = 8;
static_assert(kLanes >= kMaxGroups);
typedef float Lanes __attribute__((vector_size(kLanes * sizeof(float))));

template <typename Progress>
std::optional<SolveFailure> Eliminate(BandSystem& system, Progress progress) {
  const int32_t n = system.ncomp;
  const int32_t bw = system.bw;
  const int32_t nb = system.nb;
  const int32_t ng = system.ng;
  if (n < 1) return std::nullopt;
  // row(r)[c - r] is a(r, c), for c within r - BW .. r + BW.
  float* const diagonal0 = system.a.data() + (system.ld - 1);
  auto row = [diagonal0, nb](int32_t r) {
    return diagonal0 + static_cast<size_t>(nb) * (r - 1);
  };

  std::vector<float> noise(n);
  const float level = static_cast<float>(n) * FLT_EPSILON;
  for (int32_t r = 1; r <= n; ++r) {
    const float* const values = row(r) - (system.ld - 1);
    float largest = 0.0f;
    for (int32_t c = 0; c < nb; ++c) {
      largest = std::max(largest, std::abs(values[c]));
    }
    noise[r - 1] = level * largest;
  }

  // x[r - 1][g - 1] is b(r, g).
  std::vector<Lanes> x(n, Lanes{});
  for (int32_t g = 1; g <= ng; ++g) {
    for (int32_t r = 1; r <= n; ++r) x[r - 1][g - 1] = system.B(r, g);
  }

  // Forward reduction. Pivot i updates rows k = i + 1 .. i + BW in columns
  // i + 1 .. i + BW: target[m] is a(k, i + 1 + m), ri[m + 1] is
  // a(i, i + 1 + m).
  for (int32_t i = 1; i <= n; ++i) {
    progress.Row(i);
    const float* __restrict const ri = row(i);
    const float pivot = ri[0];
    if (Unusable(pivot, noise[i - 1])) {
      return SolveFailure{SolveFailure::Kind::kPivot, i};
    }
    const Lanes xi = x[i - 1];
    for (int32_t k = i + 1; k <= std::min(i + bw, n); ++k) {
      float* __restrict const rk = row(k);
      const float f = rk[i - k] / pivot;
      float* __restrict const target = rk + (i + 1 - k);
      for (int32_t m = 0; m < bw; ++m) target[m] = target[m] - f * ri[m + 1];
      x[k - 1] = x[k - 1] - f * xi;
    }
  }
  x[n - 1] = x[n - 1] / row(n)[0];

  progress.BackwardStart();
  for (int32_t l = 2; l <= n; ++l) {
    progress.Step(l);
    const int32_t r = n - l + 1;
    const float* const rr = row(r);
    const int32_t reach = std::min(bw, n - r);
    Lanes v = x[r - 1];
    for (int32_t j = 1; j <= reach; ++j) v = v - rr[j] * x[r - 1 + j];
    x[r - 1] = v / rr[0];
  }

  for (int32_t g = 1; g <= ng; ++g) {
    for (int32_t r = 1; r <= n; ++r) system.B(r, g) = x[r - 1][g - 1];
  }
  // An overflow on the way leaves a result that is no concentration.
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t g = 1; g <= ng; ++g) {
      if (!std::isfinite(system.B(r, g))) {
        return SolveFailure{SolveFailure::Kind::kResult, r};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::string FailureReason(const SolveFailure& failure) {
  const std::string_view format =
      failure.kind == SolveFailure::Kind::kPivot
          ? "(\" No solution: the pivot of equation\",I5,\" is zero or not "
            "finite.\")"
          : "(\" No solution: the result of equation\",I5,\" is not "
            "finite.\")";
  return common::FormatRecords(format, {failure.equation}).front();
}

std::optional<SolveFailure> SolveBand(BandSystem& system,
                                      common::StageConsole& console) {
  common::ReportSolverProgress(console, common::SolverPhase::kStart, 1);
  return Eliminate(system, ConsoleProgress{console});
}

std::optional<SolveFailure> EliminateBand(BandSystem& system) {
  return Eliminate(system, NoProgress{});
}

}  // namespace concsolv
