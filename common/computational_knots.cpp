// NumberComputationalKnots for the two storage types of knot codes.
#include "common/computational_knots.h"

namespace common {
namespace {

// Numbers the matching knots with one running counter, so the nesting of the two loops fixes the
// equation order. Both public overloads go through this template, which keeps their numbering the
// same for either code width.
template <typename Code>
int32_t Number(const GridDims& dims, std::span<const Code> codes,
               std::span<int32_t> numbers) {
  int32_t ncomp = 0;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    for (int32_t j = 1; j <= dims.ny; ++j) {
      const int32_t k = KnotIndex(dims, i, j) - 1;
      numbers[k] = 0;
      // The counter is raised before it is stored: numbers start at 1, and 0 stays free for knots
      // without an equation.
      if (codes[k] == KnotCode::Computational) numbers[k] = ++ncomp;
    }
  }
  return ncomp;
}

}  // namespace

int32_t NumberComputationalKnots(const GridDims& dims,
                                 std::span<const int8_t> codes,
                                 std::span<int32_t> numbers) {
  return Number(dims, codes, numbers);
}

int32_t NumberComputationalKnots(const GridDims& dims,
                                 std::span<const int32_t> codes,
                                 std::span<int32_t> numbers) {
  return Number(dims, codes, numbers);
}

}  // namespace common
