// Stencil constants, band sizing, assembly and the elimination kernel.
#include "current/bandsolv/band_matrix.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/solver_progress.h"
#include "current/bandsolv/quotient.h"

namespace bandsolv {
namespace {

// The fractions rounded once to single precision.
constexpr StencilTables kStencil = {
    .a = {8.0f / 5.0f, 119.0f / 120.0f, 7.0f / 30.0f, 1.0f / 120.0f},
    .b = {4.0f / 3.0f, 1.0f / 6.0f, -2.0f / 3.0f, -1.0f / 6.0f},
    .d = {4.0f, -1.0f, -2.0f, 1.0f},
};

// The quotient of a pivot row, p / pivot for p = a * src: by division, or
// by FastQuotient where the row suits it; both give the same bits.
struct DividingQuotient {
  float pivot;
  float operator()(float p) const { return p / pivot; }
};
struct ReciprocalQuotient {
  PivotReciprocal reciprocal;
  float operator()(float p) const { return FastQuotient(p, reciprocal); }
};

// dst[j] = dst[j] - quotient(a * src[j]) for j < n.
template <class Quotient>
inline void SubtractScaled(float* __restrict dst, const float* __restrict src,
                           int32_t n, float a, Quotient quotient) {
  for (int32_t j = 0; j < n; ++j) dst[j] = dst[j] - quotient(a * src[j]);
}

// Two pivot rows at once, the first one's update before the second's, as
// one after the other would leave them: each dst value is loaded and stored
// once.
template <class Quotient1, class Quotient2>
inline void SubtractScaledTwice(float* __restrict dst,
                                const float* __restrict src1, float a1,
                                Quotient1 quotient1,
                                const float* __restrict src2, float a2,
                                Quotient2 quotient2, int32_t n) {
  for (int32_t j = 0; j < n; ++j) {
    const float once = dst[j] - quotient1(a1 * src1[j]);
    dst[j] = once - quotient2(a2 * src2[j]);
  }
}

// dst[m] = dst[m] - a * src[m] for m < n.
inline void SubtractProduct(float* __restrict dst, const float* __restrict src,
                            int32_t n, float a) {
  for (int32_t m = 0; m < n; ++m) dst[m] = dst[m] - a * src[m];
}

// Four of them in order, each dst value kept in a register between them.
inline void SubtractFourProducts(float* __restrict dst,
                                 const float* __restrict src1,
                                 const float* __restrict src2,
                                 const float* __restrict src3,
                                 const float* __restrict src4, int32_t n,
                                 const float* a) {
  const float a1 = a[0], a2 = a[1], a3 = a[2], a4 = a[3];
  for (int32_t m = 0; m < n; ++m) {
    float d = dst[m] - a1 * src1[m];
    d = d - a2 * src2[m];
    d = d - a3 * src3[m];
    dst[m] = d - a4 * src4[m];
  }
}

inline void DivideBy(float* __restrict dst, int32_t n, float pivot) {
  for (int32_t m = 0; m < n; ++m) dst[m] = dst[m] / pivot;
}

bool UsablePivot(float pivot) { return pivot > 0.0f && std::isfinite(pivot); }

// FastQuotient gives the division's bits only with fused multiply-adds in
// hardware; elsewhere std::fma is far dearer than the division.
#if defined(__FMA__)
constexpr bool kHardwareFma = true;
#else
constexpr bool kHardwareFma = false;
#endif

// True when every entry of the row (its pivot, couplings and sources) suits
// FastQuotient.
bool RowFitsFastQuotient(const float* row, int64_t n) {
  uint32_t misfits = 0;
  for (int64_t j = 0; j < n; ++j) misfits |= !FitsFastQuotient(row[j]);
  return misfits == 0;
}

// True when some value is -0. The reduction makes no -0 of its own (a
// difference is -0 only when the minuend is), so without one in the store
// the sign of a zero quotient changes no result.
bool HoldsNegativeZero(std::span<const float> values) {
  uint32_t found = 0;
  for (const float v : values) {
    found |= std::bit_cast<uint32_t>(v) == 0x80000000u;
  }
  return found != 0;
}

}  // namespace

const StencilTables& Stencil() { return kStencil; }

float StencilEntry(int32_t p, int32_t q) {
  const StencilTables& s = kStencil;
  const float two_bb = 2.0f * s.b[p] * s.b[q];
  const float ad = s.a[p] * s.d[q];
  const float da = s.a[q] * s.d[p];
  return two_bb + ad + da;
}

int32_t ComputeBandWidth(const common::GridDims& grid,
                         std::span<const int32_t> numbers) {
  int32_t band_width = 0;
  for (int32_t i = 1; i <= grid.nx; ++i) {
    for (int32_t j = 1; j <= grid.ny; ++j) {
      const int32_t k = numbers[common::KnotIndex(grid, i, j) - 1];
      if (k == 0) continue;
      for (int32_t di = -3; di <= 3; ++di) {
        for (int32_t dj = -3; dj <= 3; ++dj) {
          if (!common::OnGrid(grid, i + di, j + dj)) continue;
          const int32_t m =
              numbers[common::KnotIndex(grid, i + di, j + dj) - 1];
          if (m >= k) band_width = std::max(band_width, m - k + 1);
        }
      }
    }
  }
  return band_width;
}

void AssembleBand(const common::GridDims& grid,
                  std::span<const int32_t> numbers, const BandLayout& layout,
                  std::span<float> store) {
  std::array<std::array<float, 4>, 4> entry;
  for (int32_t p = 0; p < 4; ++p) {
    for (int32_t q = 0; q < 4; ++q) entry[p][q] = StencilEntry(p, q);
  }
  // The row scratch is sized by the band, however wide it is.
  std::vector<float> scratch(layout.band_width);
  const int32_t w = layout.RowWidth();
  for (int32_t i = 1; i <= grid.nx; ++i) {
    for (int32_t j = 1; j <= grid.ny; ++j) {
      const int32_t k = numbers[common::KnotIndex(grid, i, j) - 1];
      if (k == 0) continue;
      std::fill(scratch.begin(), scratch.end(), 0.0f);
      for (int32_t di = -3; di <= 3; ++di) {
        for (int32_t dj = -3; dj <= 3; ++dj) {
          if (!common::OnGrid(grid, i + di, j + dj)) continue;
          const int32_t m =
              numbers[common::KnotIndex(grid, i + di, j + dj) - 1];
          if (m < k) continue;
          scratch[m - k] = entry[std::abs(di)][std::abs(dj)];
        }
      }
      std::copy(scratch.begin(), scratch.end(),
                store.begin() + static_cast<int64_t>(k - 1) * w);
    }
  }
}

int32_t EliminateBand(const BandLayout& layout, std::span<float> store,
                      common::StageConsole* progress, QuotientPath path) {
  const int32_t nn = layout.nn;
  const int32_t bw = layout.band_width;
  const int32_t nrhs = layout.nrhs;
  const int64_t w = layout.RowWidth();
  float* const a = store.data();
  auto row = [&](int32_t k) { return a + (k - 1) * w; };  // &A(K, 1)
  const bool fast =
      kHardwareFma && path == QuotientPath::kFast &&
      !HoldsNegativeZero(store.first(static_cast<size_t>(layout.Entries())));
  // with_quotient(i, f) calls f with the quotient of pivot row I.
  auto with_quotient = [&](int32_t i, auto&& f) {
    const float* const row_i = row(i);
    if (fast && RowFitsFastQuotient(row_i, w)) {
      f(ReciprocalQuotient{MakePivotReciprocal(row_i[0])});
    } else {
      f(DividingQuotient{row_i[0]});
    }
  };
  // Row I subtracted from row K = I + L - 1 (1 < L <= band width).
  auto reduce_row = [&](int32_t i, int32_t k, auto quotient) {
    const float* const row_i = row(i);
    const int32_t l = k - i + 1;
    const float coupling = row_i[l - 1];
    if (coupling == 0.0f) return;
    float* const row_k = row(k);
    SubtractScaled(row_k, row_i + (l - 1), bw - l + 1, coupling, quotient);
    SubtractScaled(row_k + bw, row_i + bw, nrhs, coupling, quotient);
  };
  auto report_row = [&](int32_t i) {
    if (progress) {
      common::ReportSolverProgress(*progress, common::SolverPhase::kForwardRow,
                                   i);
    }
  };

  // Forward reduction: row I is subtracted from every row K = I + L - 1 it
  // couples to, A(K, J) -= (A(I, L) * A(I, L + J - 1)) / A(I, 1), the
  // right-hand sides alike. Row I itself is not scaled. Rows are taken two
  // at a time: once row I has reduced row I + 1, both reduce the rows below
  // in one pass, each value still getting row I's update first.
  int32_t i = 1;
  while (i <= nn) {
    report_row(i);
    if (!UsablePivot(row(i)[0])) return i;
    const int32_t last_k = std::min(i + bw - 1, nn);  // the rows I reduces
    int32_t bad_pivot = 0;
    with_quotient(i, [&](auto quotient1) {
      if (last_k == i) return;
      reduce_row(i, i + 1, quotient1);
      report_row(i + 1);
      if (!UsablePivot(row(i + 1)[0])) {
        for (int32_t k = i + 2; k <= last_k; ++k) reduce_row(i, k, quotient1);
        bad_pivot = i + 1;
        return;
      }
      with_quotient(i + 1, [&](auto quotient2) {
        const float* const row_i = row(i);
        const float* const row_j = row(i + 1);
        for (int32_t k = i + 2; k <= std::min(i + bw, nn); ++k) {
          const int32_t l1 = k - i + 1;  // L of row K for row I, and
          const int32_t l2 = l1 - 1;     // for row I + 1
          const float a1 = k <= last_k ? row_i[l1 - 1] : 0.0f;
          const float a2 = row_j[l2 - 1];
          if (a1 == 0.0f) {
            reduce_row(i + 1, k, quotient2);
          } else if (a2 == 0.0f) {
            reduce_row(i, k, quotient1);
          } else {
            // Row I reaches one column less of row K's band than row I + 1.
            float* const row_k = row(k);
            const int32_t n1 = bw - l1 + 1;
            SubtractScaledTwice(row_k, row_i + (l1 - 1), a1, quotient1,
                                row_j + (l2 - 1), a2, quotient2, n1);
            row_k[n1] = row_k[n1] - quotient2(a2 * row_j[l2 - 1 + n1]);
            SubtractScaledTwice(row_k + bw, row_i + bw, a1, quotient1,
                                row_j + bw, a2, quotient2, nrhs);
          }
        }
      });
    });
    if (bad_pivot != 0) return bad_pivot;
    i += last_k == i ? 1 : 2;
  }
  if (nn == 0) return 0;
  DivideBy(row(nn) + bw, nrhs, row(nn)[0]);
  if (progress) {
    common::ReportSolverProgress(*progress, common::SolverPhase::kBackwardStart,
                                 0);
  }

  // Back substitution from row NN - 1 up to row 1.
  for (int32_t step = 2; step <= nn; ++step) {
    if (progress) {
      common::ReportSolverProgress(*progress,
                                   common::SolverPhase::kBackwardStep, step);
    }
    const int32_t i = nn - step + 1;
    float* const row_i = row(i);
    const int32_t last_l = std::min(bw, nn - i + 1);
    float* const x_i = row_i + bw;
    auto x = [&](int32_t l) { return row(i + l - 1) + bw; };
    int32_t l = 2;
    for (; l + 3 <= last_l; l += 4) {
      SubtractFourProducts(x_i, x(l), x(l + 1), x(l + 2), x(l + 3), nrhs,
                           row_i + (l - 1));
    }
    for (; l <= last_l; ++l) SubtractProduct(x_i, x(l), nrhs, row_i[l - 1]);
    DivideBy(row_i + bw, nrhs, row_i[0]);
  }
  return 0;
}

}  // namespace bandsolv
