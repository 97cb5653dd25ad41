// The run-time errors raised by checked arrays and checked integer arithmetic.
#include "common/checked.h"

namespace common {

// Builds the errors raised by the checked arrays and checked arithmetic, passing on the caller's
// source location so that the report points at the failing access and not at these helpers.
void ThrowIndexOutOfBounds(const char* array_name, int64_t index,
                           std::source_location where) {
  throw RunTimeError(
      ErrorKind::kIndexOutOfBounds,
      std::string(array_name) + "(" + std::to_string(index) + ")", where);
}

int32_t OnGridKnotIndex(const GridDims& g, int32_t i, int32_t j,
                        const char* name, std::source_location where) {
  // This test must come before the index is formed: with NX = 2 and NY = 3, knot (1,4) gives 0*3 +
  // 4 = 4, the index of knot (2,1), and no overflow check would notice.
  if (!OnGrid(g, i, j)) {
    throw RunTimeError(ErrorKind::kIndexOutOfBounds,
                       std::string(name) + "(" + std::to_string(i) + "," +
                           std::to_string(j) + ")",
                       where);
  }
  return CheckedKnotIndex(g, i, j, where);
}

void ThrowIntegerOverflow(const char* operation, std::source_location where) {
  throw RunTimeError(ErrorKind::kIntegerOverflow,
                     std::string("INTEGER(") + operation + ")", where);
}

}  // namespace common
