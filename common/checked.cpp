// The run-time errors raised by checked arrays and checked integer arithmetic.
#include "common/checked.h"

namespace common {

void ThrowIndexOutOfBounds(const char* array_name, int64_t index,
                           std::source_location where) {
  throw RunTimeError(
      ErrorKind::kIndexOutOfBounds,
      std::string(array_name) + "(" + std::to_string(index) + ")", where);
}

void ThrowIntegerOverflow(const char* operation, std::source_location where) {
  throw RunTimeError(ErrorKind::kIntegerOverflow,
                     std::string("INTEGER(") + operation + ")", where);
}

}  // namespace common
