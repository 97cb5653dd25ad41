// The segments of the drawing: arrows, coast sides and pier edges.
#include <string>

#include "common/checked.h"
#include "common/progress_word.h"
#include "current/kuro5/kuro5.h"
#include "platform/platform.h"

namespace kuro5 {
namespace {

// The segment from knot (I1, J1) to knot (I2, J2) in grid units.
Segment LineBetween(int32_t i1, int32_t j1, int32_t i2, int32_t j2) {
  return {static_cast<float>(i1 - 1), static_cast<float>(j1 - 1),
          static_cast<float>(i2 - 1), static_cast<float>(j2 - 1),
          SegmentKind::kLine};
}

}  // namespace

void DrawArrows(const WaterGrid& grid, const Velocities& velocities,
                float arrow_scale, common::StageConsole& console,
                const SegmentSink& sink) {
  const common::GridDims& g = grid.dims;
  console.Flush();
  platform::CursorOff();
  common::ProgressWord progress;
  for (int32_t i = 1; i <= g.nx; ++i) {
    progress.Show(console);
    for (int32_t j = 1; j <= g.ny; ++j) {
      if (!grid.IsWater(i, j)) continue;
      Segment arrow;
      arrow.x1 = static_cast<float>(i - 1);
      arrow.y1 = static_cast<float>(j - 1);
      arrow.x2 =
          arrow.x1 + arrow_scale * velocities(common::KnotIndex(g, i, j));
      arrow.y2 =
          arrow.y1 + arrow_scale * velocities(common::FieldIndex(g, 2, i, j));
      arrow.kind = SegmentKind::kArrow;
      sink(arrow);
    }
  }
  // The progress line is overwritten with 18 blanks.
  std::string blank_line(19, ' ');
  blank_line[0] = '+';
  console.Record(blank_line);
  console.Record("");
  console.Record("");
  console.Flush();
  platform::CursorOn();
}

// A side shared by two mixed cells is drawn once from each; a cell whose two
// water corners face each other diagonally has no side with water at both
// ends and gives nothing.
void DrawCoast(const WaterGrid& grid, const SegmentSink& sink) {
  const int32_t last_i = common::CheckedSub(grid.dims.nx, 1);
  const int32_t last_j = common::CheckedSub(grid.dims.ny, 1);
  for (int32_t i = 1; i <= last_i; ++i) {
    for (int32_t j = 1; j <= last_j; ++j) {
      const int water_corners = grid.IsWater(i, j) + grid.IsWater(i + 1, j) +
                                grid.IsWater(i, j + 1) +
                                grid.IsWater(i + 1, j + 1);
      if (water_corners != 2 && water_corners != 3) continue;
      for (int32_t ii : {i, i + 1}) {
        if (grid.IsWater(ii, j) && grid.IsWater(ii, j + 1)) {
          sink(LineBetween(ii, j, ii, j + 1));
        }
      }
      for (int32_t jj : {j, j + 1}) {
        if (grid.IsWater(i, jj) && grid.IsWater(i + 1, jj)) {
          sink(LineBetween(i, jj, i + 1, jj));
        }
      }
    }
  }
}

void DrawPierEdges(const WaterGrid& grid, const SegmentSink& sink) {
  const int32_t last_i = common::CheckedSub(grid.dims.nx, 1);
  const int32_t last_j = common::CheckedSub(grid.dims.ny, 1);
  for (int32_t i = 1; i <= last_i; ++i) {
    for (int32_t j = 1; j <= last_j; ++j) {
      if (!grid.IsPier(i, j)) continue;
      if (grid.IsPier(i + 1, j)) sink(LineBetween(i, j, i + 1, j));
      if (grid.IsPier(i, j + 1)) sink(LineBetween(i, j, i, j + 1));
    }
  }
}

}  // namespace kuro5
