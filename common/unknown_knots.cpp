// NumberUnknownKnots and the pier-rule switch.
#include "common/unknown_knots.h"

#include <string>

#include "common/run_time_error.h"
#include "platform/platform.h"

namespace common {

bool PierRuleApplies() { return platform::CanOpenForReading("OPIER.AUX"); }

int32_t NumberUnknownKnots(const GridDims& grid, std::span<const int32_t> mask,
                           std::span<int32_t> numbers, bool pier_rule,
                           std::source_location where) {
  // A grid with NX or NY below 1 has no knots.
  const int64_t nxy = (grid.nx < 1 || grid.ny < 1)
                          ? 0
                          : static_cast<int64_t>(grid.nx) * grid.ny;
  if (static_cast<int64_t>(mask.size()) < nxy ||
      static_cast<int64_t>(numbers.size()) < nxy) {
    throw RunTimeError(ErrorKind::kIndexOutOfBounds,
                       "NumberUnknownKnots(" + std::to_string(nxy) + ")",
                       where);
  }
  const int32_t ny = grid.ny;
  auto code = [&](int32_t i, int32_t j) { return mask[(i - 1) * ny + j - 1]; };
  for (int64_t k = 0; k < nxy; ++k) numbers[k] = 0;
  // Fewer than five rows or columns leave no knot with a whole 5x5 block
  // (this also keeps NX - 2 and NY - 2 from overflowing).
  if (grid.nx < 5 || grid.ny < 5) return 0;

  int32_t nn = 0;
  for (int32_t i = 3; i <= grid.nx - 2; ++i) {
    for (int32_t j = 3; j <= grid.ny - 2; ++j) {
      bool unknown = code(i, j) != 0;
      for (int32_t di = -2; unknown && di <= 2; ++di) {
        for (int32_t dj = -2; dj <= 2; ++dj) {
          if (code(i + di, j + dj) == 0) {
            unknown = false;
            break;
          }
        }
      }
      if (unknown && pier_rule) {
        for (const auto& [di, dj] : Neighbours8) {
          if (code(i + di, j + dj) != 1) {
            unknown = false;
            break;
          }
        }
      }
      if (unknown) numbers[(i - 1) * ny + j - 1] = ++nn;
    }
  }
  return nn;
}

}  // namespace common
