// Stencil constants, band sizing, assembly and the elimination kernel.
#include "current/bandsolv/band_matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/solver_progress.h"

namespace bandsolv {
namespace {

// The fractions rounded once to single precision.
constexpr StencilTables kStencil = {
    .a = {8.0f / 5.0f, 119.0f / 120.0f, 7.0f / 30.0f, 1.0f / 120.0f},
    .b = {4.0f / 3.0f, 1.0f / 6.0f, -2.0f / 3.0f, -1.0f / 6.0f},
    .d = {4.0f, -1.0f, -2.0f, 1.0f},
};

// dst[j] = dst[j] - (a * src[j]) / pivot for j < n.
inline void SubtractScaled(float* __restrict dst, const float* __restrict src,
                           int32_t n, float a, float pivot) {
  for (int32_t j = 0; j < n; ++j) dst[j] = dst[j] - (a * src[j]) / pivot;
}

// dst[m] = dst[m] - a * src[m] for m < n.
inline void SubtractProduct(float* __restrict dst, const float* __restrict src,
                            int32_t n, float a) {
  for (int32_t m = 0; m < n; ++m) dst[m] = dst[m] - a * src[m];
}

inline void DivideBy(float* __restrict dst, int32_t n, float pivot) {
  for (int32_t m = 0; m < n; ++m) dst[m] = dst[m] / pivot;
}

bool UsablePivot(float pivot) { return pivot > 0.0f && std::isfinite(pivot); }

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
                      common::StageConsole* progress) {
  const int32_t nn = layout.nn;
  const int32_t bw = layout.band_width;
  const int32_t nrhs = layout.nrhs;
  const int64_t w = layout.RowWidth();
  float* const a = store.data();
  auto row = [&](int32_t k) { return a + (k - 1) * w; };  // &A(K, 1)

  // Forward reduction: row I is subtracted from every row K = I + L - 1 it
  // couples to, A(K, J) -= (A(I, L) * A(I, L + J - 1)) / A(I, 1), the
  // right-hand sides alike. Row I itself is not scaled.
  for (int32_t i = 1; i <= nn; ++i) {
    if (progress) {
      common::ReportSolverProgress(*progress, common::SolverPhase::kForwardRow,
                                   i);
    }
    float* const row_i = row(i);
    const float pivot = row_i[0];
    if (!UsablePivot(pivot)) return i;
    const int32_t last_l = std::min(bw, nn - i + 1);
    for (int32_t l = 2; l <= last_l; ++l) {
      const float coupling = row_i[l - 1];
      if (coupling == 0.0f) continue;
      float* const row_k = row(i + l - 1);
      SubtractScaled(row_k, row_i + (l - 1), bw - l + 1, coupling, pivot);
      SubtractScaled(row_k + bw, row_i + bw, nrhs, coupling, pivot);
    }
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
    for (int32_t l = 2; l <= last_l; ++l) {
      SubtractProduct(row_i + bw, row(i + l - 1) + bw, nrhs, row_i[l - 1]);
    }
    DivideBy(row_i + bw, nrhs, row_i[0]);
  }
  return 0;
}

}  // namespace bandsolv
