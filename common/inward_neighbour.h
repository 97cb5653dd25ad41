// The inward neighbour of a knot of a boundary or trace line: the knot on the
// water side of the line, from which the line's knot takes its value.
#pragma once

#include <cstdint>
#include <source_location>

#include "common/checked.h"
#include "common/grid.h"

namespace common {

// The knot chosen and the side it lies on: -1 for (I + DJ, J + DI), +1 for
// (I - DJ, J - DI).
struct InwardKnot {
  int32_t i = 0;
  int32_t j = 0;
  int32_t sign = -1;
};

// For knot (I, J) of a line with direction (DI, DJ): the knot (I + DJ, J + DI)
// when its code is not 0 (land), else (I - DJ, J - DI). A first knot off the
// grid counts as land, since nothing beyond the grid frame is water; a chosen
// knot off the grid is a RunTimeError kIndexOutOfBounds "INWARD(I,J)".
// `code_at(i, j)` gives the code of a knot on the grid.
template <class CodeAt>
InwardKnot InwardNeighbour(
    const GridDims& dims, int32_t i, int32_t j, int32_t di, int32_t dj,
    CodeAt code_at,
    std::source_location where = std::source_location::current()) {
  const int32_t i1 = CheckedAdd(i, dj, where);
  const int32_t j1 = CheckedAdd(j, di, where);
  if (OnGrid(dims, i1, j1) && code_at(i1, j1) != 0) return {i1, j1, -1};
  const int32_t i2 = CheckedSub(i, dj, where);
  const int32_t j2 = CheckedSub(j, di, where);
  OnGridKnotIndex(dims, i2, j2, "INWARD", where);
  return {i2, j2, +1};
}

}  // namespace common
