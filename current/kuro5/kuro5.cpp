// KURO5's main routine: from the current field to the drawing file CRTEZ.AUX.
#include "current/kuro5/kuro5.h"

#include <memory>
#include <string>

#include "common/checked.h"
#include "common/records.h"

namespace kuro5 {
namespace {

// Everything the stage holds, in one block of fixed-size arrays.
struct Kuro5State {
  WaterGrid grid;
  Velocities velocities{"UV"};
};

// Record 1: a blank, the title and a zero byte (60 characters); record 2: the
// plot limits and the legend arrow.
void WriteHeader(common::RecordWriter& crtez, const std::string& title,
                 const common::GridDims& g, const DrawingScale& scale) {
  std::string record = " " + title;
  record.push_back('\0');
  crtez.Write("(A60)", {record});
  const float x_max = static_cast<float>(common::CheckedSub(g.nx, 1));
  const float y_max = static_cast<float>(common::CheckedSub(g.ny, 1));
  crtez.Write("(4F7.2,2E12.4)", {0.0f, 0.0f, x_max, y_max, scale.legend_speed,
                                 scale.legend_arrow_length});
}

void WriteSegment(common::RecordWriter& crtez, const Segment& s) {
  crtez.Write("(4F7.2,I2)",
              {s.x1, s.y1, s.x2, s.y2, static_cast<int32_t>(s.kind)});
}

}  // namespace

int Run(std::string_view /*tail*/, common::StageConsole& console) {
  auto state = std::make_unique<Kuro5State>();
  WaterGrid& grid = state->grid;
  ReadWaterGrid(grid);
  if (!ReadVelocities(grid.dims, state->velocities)) return 0;

  const SpeedFigures speeds = MeasureSpeeds(grid, state->velocities);
  if (SpeedsTooSmall(speeds)) {
    ReportSpeedsTooSmall(console);
    return 0;
  }
  const DrawingScale scale = ScaleFor(speeds);
  const std::string title = FigureTitle(console);

  common::RecordWriter crtez = common::RecordWriter::CreateNew("CRTEZ.AUX");
  WriteHeader(crtez, title, grid.dims, scale);
  const SegmentSink write = [&crtez](const Segment& s) {
    WriteSegment(crtez, s);
  };
  DrawArrows(grid, state->velocities, scale.arrow_scale, console, write);
  DrawCoast(grid, write);
  // Piers are marked only now, so that the arrows and the coast still see
  // their knots as water.
  ReadPierKnots(grid);
  DrawPierEdges(grid, write);
  crtez.Close();
  return 0;
}

}  // namespace kuro5
