// The equation numbers of the computational knots of a KnotCode mask, the
// numbering that CONCSOLV's equations and ZAGA.AUX's values follow and that
// UNITFLD repeats to put the values back on the grid.
#pragma once

#include <cstdint>
#include <span>

#include "common/grid.h"
#include "common/knot_code_grid.h"

namespace common {

// Numbers the knots of `codes` (the code of knot (I, J) at
// codes[KnotIndex - 1]) in grid order, I = 1..NX outer and J = 1..NY inner:
// a knot of code KnotCode::Computational (1) gets the next number 1, 2, ...,
// NCOMP, every other knot (land, boundary, pier, any other code) 0, in
// numbers[KnotIndex - 1]. Knots on the grid frame are numbered too. Returns
// NCOMP (0 when there is no computational knot). Both spans must hold at least
// dims.nxy values; only the first nxy are read and written. Checks no limit on
// NCOMP: callers apply their own.
//
// Example: NX = 2, NY = 3, codes 0 1 1 / 1 0 1 give numbers 0 1 2 / 3 0 4
// and NCOMP = 4.
int32_t NumberComputationalKnots(const GridDims& dims,
                                 std::span<const int8_t> codes,
                                 std::span<int32_t> numbers);
// The same numbering for codes held as 32-bit integers (UNITFLD's knot
// array, which also holds the working codes -1 and 10).
int32_t NumberComputationalKnots(const GridDims& dims,
                                 std::span<const int32_t> codes,
                                 std::span<int32_t> numbers);

}  // namespace common
