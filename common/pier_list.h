// OPIER.AUX (`PierList`): the knots of the piers, one free-format record
// I, J each.
#pragma once

#include <cstdint>
#include <vector>

namespace common {

struct PierKnot {
  int32_t i = 0;
  int32_t j = 0;
};

// The first MaxListRecords records of OPIER.AUX; an end of file or a record
// that cannot be read ends the list. Empty when the file cannot be opened for
// reading. The knots are as read, not tested against any grid.
std::vector<PierKnot> ReadPierList();

}  // namespace common
