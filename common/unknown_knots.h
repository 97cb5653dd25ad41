// The numbering of the finite-element unknown knots on the DomainCode mask,
// shared by every program that reads or writes vectors over those unknowns.
#pragma once

#include <cstdint>
#include <source_location>
#include <span>

#include "common/grid.h"

namespace common {

// True when OPIER.AUX can be opened: the pier rule then applies.
bool PierRuleApplies();

// NumberUnknownKnots: for I = 3..NX-2 (outer) and J = 3..NY-2 (inner) a knot
// is an unknown when no knot of its 5x5 block has code 0 and, with the pier
// rule, all its eight neighbours have code 1; the unknowns are numbered
// 1..NN in that order.
//   mask:    the DomainCode of knot (I, J) at mask[KnotIndex - 1]
//   numbers: receives the number of every knot of the grid at
//            numbers[KnotIndex - 1] (0 for a knot without an unknown)
// Returns NN. Spans shorter than NX*NY are a run-time error
// kIndexOutOfBounds.
int32_t NumberUnknownKnots(
    const GridDims& grid, std::span<const int32_t> mask,
    std::span<int32_t> numbers, bool pier_rule,
    std::source_location where = std::source_location::current());

}  // namespace common
