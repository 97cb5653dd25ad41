// CONCSOLV's band solver: Gaussian elimination without pivoting of the band
// rows, every group's right-hand side carried along, then back substitution.
//
// The elimination updates only the columns from the pivot's right: the
// columns at and left of the pivot are never read again, so leaving them
// gives the same solution, bit for bit, as updating them.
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

template <typename Progress>
std::optional<SolveFailure> Eliminate(BandSystem& system, Progress progress) {
  const int32_t n = system.ncomp;
  const int32_t bw = system.bw;
  const int32_t nb = system.nb;
  const int32_t ld = system.ld;
  const int32_t ng = system.ng;
  float* const a = system.a.data();
  float* const b = system.b.data();

  std::vector<float> noise(n);
  const float level = static_cast<float>(n) * FLT_EPSILON;
  for (int32_t r = 1; r <= n; ++r) {
    const float* const row = a + static_cast<size_t>(nb) * (r - 1);
    float largest = 0.0f;
    for (int32_t c = 0; c < nb; ++c) largest = std::max(largest, std::abs(row[c]));
    noise[r - 1] = level * largest;
  }

  for (int32_t i = 1; i <= n; ++i) {
    progress.Row(i);
    // a(i, c) is pivot_row[c - i + ld - 1].
    const float* const pivot_row = a + static_cast<size_t>(nb) * (i - 1);
    const float pivot = pivot_row[ld - 1];
    if (Unusable(pivot, noise[i - 1])) return SolveFailure{SolveFailure::Kind::kPivot, i};
    const float* const right = pivot_row + ld;  // columns i + 1 .. i + bw
    const int32_t last = std::min(i + bw, n);
    for (int32_t k = i + 1; k <= last; ++k) {
      // a(k, c) is row[c - k + ld - 1].
      float* const row = a + static_cast<size_t>(nb) * (k - 1);
      const float f = row[i - k + ld - 1] / pivot;
      float* __restrict const target = row + (i - k + ld);
      const float* __restrict const source = right;
      for (int32_t m = 0; m < bw; ++m) target[m] = target[m] - f * source[m];
      for (int32_t g = 0; g < ng; ++g) {
        float* const column = b + static_cast<size_t>(n) * g;
        column[k - 1] = column[k - 1] - f * column[i - 1];
      }
    }
  }
  const float last_pivot = a[static_cast<size_t>(nb) * (n - 1) + ld - 1];
  for (int32_t g = 0; g < ng; ++g) {
    float* const column = b + static_cast<size_t>(n) * g;
    column[n - 1] = column[n - 1] / last_pivot;
  }

  progress.BackwardStart();
  for (int32_t l = 2; l <= n; ++l) {
    progress.Step(l);
    const int32_t r = n - l + 1;
    const float* const row = a + static_cast<size_t>(nb) * (r - 1);
    const int32_t reach = std::min(bw, n - r);
    for (int32_t g = 0; g < ng; ++g) {
      float* const column = b + static_cast<size_t>(n) * g;
      float value = column[r - 1];
      for (int32_t j = 1; j <= reach; ++j) {
        value = value - row[ld - 1 + j] * column[r - 1 + j];
      }
      column[r - 1] = value / row[ld - 1];
    }
  }

  // An overflow on the way leaves a result that is no concentration.
  for (int32_t r = 1; r <= n; ++r) {
    for (int32_t g = 0; g < ng; ++g) {
      if (!std::isfinite(b[static_cast<size_t>(n) * g + r - 1])) {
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
