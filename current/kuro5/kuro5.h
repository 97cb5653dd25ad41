// KURO5, the drawing file of the current field: its state and its phases.
//
// KURO5 reads the water mask (IZVOR.AUX), the current field (DRAGA.AUX), the
// figure title (LEGEND.AUX or typed) and the piers (OPIER.AUX), and writes
// CRTEZ.AUX: a title record, the plot limits with the legend arrow, then one
// segment per record in grid units: the arrows, the coast sides and the pier
// edges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/checked.h"
#include "common/console.h"
#include "common/grid.h"

namespace kuro5 {

// Knot mask values.
inline constexpr int16_t kLand = 0;
inline constexpr int16_t kWater = 1;
inline constexpr int16_t kPierKnot = 10;  // a water knot named in OPIER.AUX

// Number of characters of the figure title.
inline constexpr int kTitleWidth = 58;

using KnotMask = common::CheckedArray<int16_t, common::MaxKnots>;
// u of knot (I, J) at KnotIndex, v at FieldIndex of field 2.
using Velocities = common::CheckedArray<float, 2 * common::MaxKnots>;

// The grid and its knot mask as IZVOR.AUX gives them.
struct WaterGrid {
  common::GridDims dims;
  KnotMask mask{"MASK"};

  bool IsWater(int32_t i, int32_t j) const {
    return mask(common::KnotIndex(dims, i, j)) == kWater;
  }
  bool IsPier(int32_t i, int32_t j) const {
    return mask(common::KnotIndex(dims, i, j)) == kPierKnot;
  }
};

// Speed figures over the water knots.
struct SpeedFigures {
  float max_speed = 0;  // cm/s
  float speed_sum = 0;  // cm/s
  int32_t water_count = 0;
};

// The scale of the drawing.
struct DrawingScale {
  float arrow_scale = 0;          // grid units per cm/s
  float legend_speed = 0;         // cm/s
  float legend_arrow_length = 0;  // grid units
};

enum class SegmentKind : int32_t { kLine = 0, kArrow = 1 };

// One straight segment of the drawing, in grid units.
struct Segment {
  float x1 = 0;
  float y1 = 0;
  float x2 = 0;
  float y2 = 0;
  SegmentKind kind = SegmentKind::kLine;
};
using SegmentSink = std::function<void(const Segment&)>;

// ---- Inputs (inputs.cpp) ----

// Reads IZVOR.AUX: the grid size from record 1, record 2 (read and dropped)
// and the mask, every non-zero digit made water. A missing or malformed file
// or a grid above MaxKnots knots is a run-time error.
void ReadWaterGrid(WaterGrid& grid);
// Reads DRAGA.AUX into `velocities`; false when the file cannot be opened.
// A malformed or short file is a run-time error.
[[nodiscard]] bool ReadVelocities(const common::GridDims& dims,
                                  Velocities& velocities);
// Marks the water knots named in OPIER.AUX as pier knots; at most
// MaxListRecords records, reading stops at the first record that cannot be
// read. Knots on land or off the grid are ignored. A missing file: no piers.
void ReadPierKnots(WaterGrid& grid);

// ---- Scale (scale.cpp) ----

SpeedFigures MeasureSpeeds(const WaterGrid& grid, const Velocities& velocities);
// True when the largest speed is too small to draw (below 1.0E-12 cm/s).
bool SpeedsTooSmall(const SpeedFigures& speeds);
// The scale of a drawing whose speeds passed SpeedsTooSmall.
DrawingScale ScaleFor(const SpeedFigures& speeds);
// The two give-up records on the console.
void ReportSpeedsTooSmall(common::StageConsole& console);

// ---- Title (title.cpp) ----

// The 58-character figure title: the first record of LEGEND.AUX when that
// file exists, else typed by the user after a question; two empty records
// follow on the console in both cases. An empty LEGEND.AUX, or the end of
// input while a title is awaited, is a run-time error.
std::string FigureTitle(common::StageConsole& console);

// ---- Drawing (drawing.cpp) ----

// One arrow per water knot, column by column, the progress word shown once
// per column on `console`.
void DrawArrows(const WaterGrid& grid, const Velocities& velocities,
                float arrow_scale, common::StageConsole& console,
                const SegmentSink& sink);
// The coast sides of every cell with two or three water corners.
void DrawCoast(const WaterGrid& grid, const SegmentSink& sink);
// One edge between every two pier knots next to each other along I or J,
// column NX and row NY not scanned.
void DrawPierEdges(const WaterGrid& grid, const SegmentSink& sink);

// ---- The program (kuro5.cpp) ----

// Runs the stage; the command tail is ignored. Returns the exit code.
int Run(std::string_view tail, common::StageConsole& console);

}  // namespace kuro5
