// The speed figures of the current field and the scale of its drawing.
#include <cmath>
#include <string>

#include "common/checked.h"
#include "current/kuro5/kuro5.h"

namespace kuro5 {

SpeedFigures MeasureSpeeds(const WaterGrid& grid,
                           const Velocities& velocities) {
  const common::GridDims& g = grid.dims;
  SpeedFigures speeds;
  for (int32_t i = 1; i <= g.nx; ++i) {
    for (int32_t j = 1; j <= g.ny; ++j) {
      if (!grid.IsWater(i, j)) continue;
      const float u = velocities(common::KnotIndex(g, i, j));
      const float v = velocities(common::FieldIndex(g, 2, i, j));
      const float s = std::sqrt(u * u + v * v);
      if (s > speeds.max_speed) speeds.max_speed = s;
      speeds.speed_sum += s;
      speeds.water_count = common::CheckedAdd(speeds.water_count, 1);
    }
  }
  return speeds;
}

// The test is on the root of the largest speed, so the limit is 1.0E-12 cm/s
// although the message names 0.00001 cm/s. A grid without water never passes.
bool SpeedsTooSmall(const SpeedFigures& speeds) {
  return std::sqrt(speeds.max_speed) < 1.0E-6f;
}

// An arrow of mean speed is half a grid spacing long. The same factor holds
// for a mean speed below 1.0E-4 cm/s, so that a slow field is still drawn at
// a readable length. The mean is positive here: the largest speed passed
// SpeedsTooSmall, so there is water and the sum is at least that speed.
DrawingScale ScaleFor(const SpeedFigures& speeds) {
  const float mean_speed =
      speeds.speed_sum / static_cast<float>(speeds.water_count);
  DrawingScale scale;
  scale.arrow_scale = 0.5f / mean_speed;
  scale.legend_speed = 0.5f * speeds.max_speed;
  scale.legend_arrow_length = scale.legend_speed * scale.arrow_scale;
  return scale;
}

void ReportSpeedsTooSmall(common::StageConsole& console) {
  constexpr size_t kMessageWidth = 58;
  for (std::string record :
       {" Velocities are smaller than 0.00001 cm/s.",
        " An illustrate of the current filed is omitted."}) {
    record.resize(kMessageWidth, ' ');
    console.Record(record);
  }
}

}  // namespace kuro5
