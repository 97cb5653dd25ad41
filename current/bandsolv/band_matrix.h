// The banded stiffness system of the unknown knots: its layout, the stencil
// constants, the band sizing and assembly, and the elimination kernel.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "common/console.h"
#include "common/grid.h"

namespace bandsolv {

// The size of BandStore.
inline constexpr int32_t kBandStoreSize = 115000;

// One row of W = band_width + nrhs entries per unknown knot, rows in
// numbering order. Entry (K, c), 1-based, stands at (K - 1) * W + c - 1:
// c = 1 the diagonal, c = 2..band_width the upper band (column K + c - 1),
// c = band_width + m the m-th right-hand side, later its solution.
struct BandLayout {
  int32_t nn = 0;          // unknown knots (rows)
  int32_t band_width = 0;  // stored band columns per row, diagonal included
  int32_t nrhs = 0;        // right-hand sides carried as extra columns
  int32_t RowWidth() const { return band_width + nrhs; }
  int64_t Entries() const { return static_cast<int64_t>(RowWidth()) * nn; }
};

// StencilTables: A, B and D indexed by the offset 0..3 along one axis.
struct StencilTables {
  std::array<float, 4> a;
  std::array<float, 4> b;
  std::array<float, 4> d;
};
const StencilTables& Stencil();
// The stiffness entry between two knots p and q apart along I and J
// (0..3): 2*B(p)*B(q) + A(p)*D(q) + A(q)*D(p), in that order.
float StencilEntry(int32_t p, int32_t q);

// The band width of the numbering (0 when there is no unknown): the largest
// M - K + 1 over unknowns K and unknowns M >= K within their 7x7 window.
// `numbers` holds the number of knot (I, J) at KnotIndex - 1.
int32_t ComputeBandWidth(const common::GridDims& grid,
                         std::span<const int32_t> numbers);

// Writes the upper band of every row into `store` (which must be zeroed and
// hold layout.Entries() values); the right-hand-side columns are untouched.
void AssembleBand(const common::GridDims& grid,
                  std::span<const int32_t> numbers, const BandLayout& layout,
                  std::span<float> store);

// How the elimination forms its quotients: kFast by FastQuotient
// (quotient.h) for every pivot row whose entries it suits, where the code
// is compiled for fused multiply-adds and the store holds no -0; kDivision
// by dividing each. The store ends with the same bits either way.
enum class QuotientPath { kFast, kDivision };

// Gaussian elimination without pivoting over all right-hand sides at once,
// then back substitution; the solutions replace the right-hand sides. Each
// update multiplies first and divides by the pivot second, as written in
// the comments of the kernel. With `progress` the solver's progress records
// are written to it. Returns 0, or the row whose pivot is not positive and
// finite (the store is then partly reduced).
int32_t EliminateBand(const BandLayout& layout, std::span<float> store,
                      common::StageConsole* progress,
                      QuotientPath path = QuotientPath::kFast);

}  // namespace bandsolv
