// The state of the grid stage and the phases that work on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/domain_grid.h"
#include "common/grid.h"

namespace kuro0 {

using common::DomainCode;
using common::DomainPoint;
using common::PointType;

// Point codes of the stage's own, besides the PointType values 0 to 11.
inline constexpr int32_t NoPoint = -1;      // empty place, or off the grid
inline constexpr int32_t TracerPoint = 12;  // a T record

inline constexpr int32_t kMaxPoints = 200;      // places of the point list
inline constexpr int32_t kMaxSources = 10;      // source knots of IZVOR.AUX
inline constexpr int32_t kMaxBoundaries = 100;  // records read of OPBOUN.AUX

struct Knot {
  int32_t i = 0;
  int32_t j = 0;
};

struct GridStage {
  explicit GridStage(common::StageConsole& c) : console(c) {}

  common::StageConsole& console;
  int16_t stage_mode = 0;  // StageMode: 0 from MARELTO, 1 from TRACDRV

  // Grid, geometry, point counts and the knot codes (WaterMask first, the
  // DomainCode once the domain mask is built).
  common::DomainGrid grid;
  float dx = 0;  // GridSpacing (X1 - X0) / (NX - 1), along both axes
  // Field 2: the CoreKnot number of every knot (0 for none), at KnotIndex.
  std::array<int32_t, common::MaxKnots + 1> core{};

  int32_t source_count = 0;
  std::array<Knot, kMaxSources> sources{};

  // The point list: places 0..place_count-1 are used; the first
  // basin_places come from the basin data file, the rest are flow points of
  // the open boundaries.
  std::array<DomainPoint, kMaxPoints> points{};
  int32_t place_count = 0;
  int32_t basin_places = 0;

  float havg = 0;       // MeanDepth (m)
  bool tracer = false;  // a T record was read
};

// The code of a knot, Outside for a knot off the grid.
inline int32_t CodeAt(const GridStage& stage, int64_t i, int64_t j) {
  const common::GridDims& g = stage.grid.dims;
  if (i < 1 || i > g.nx || j < 1 || j > g.ny) return DomainCode::Outside;
  return stage.grid.Code(static_cast<int32_t>(i), static_cast<int32_t>(j));
}
inline bool IsOnGrid(const GridStage& stage, int64_t i, int64_t j) {
  const common::GridDims& g = stage.grid.dims;
  return i >= 1 && i <= g.nx && j >= 1 && j <= g.ny;
}

// Ends the stage at once with exit code 0 (no product).
[[noreturn]] void EndStage();

// The nearest integer, halves away from zero; nullopt beyond +-1e9.
std::optional<int64_t> NearestKnotNumber(float value);

// ---- Water mask, core knots and domain mask ----

// IZVOR.AUX and OPIER.AUX: grid, sources, WaterMask, piers, CoreKnots.
void ReadWaterMask(GridStage& stage);
// The DomainCode mask from the CoreKnots, piers and sources.
void BuildDomainMask(GridStage& stage);
// Every point onto its knot, flow points onto the boundary, the counts and
// the discharge scaling.
void PlacePointsOnKnots(GridStage& stage);

// ---- Basin data file and domain file ----

// Takes the first values.size() numbers of `line` (blanks and commas
// delimit); false when the line holds fewer or one does not convert.
bool ExtractRecordValues(std::string_view line, std::span<float> values);
// DOMAIN.AUX, SADA.AUX, the basin data file, SLOJ.AUX, placement and the
// tracer points.
void ReadBasinData(GridStage& stage);

// ---- Open boundaries ----

// OPBOUN.AUX onto the mask, REST.AUX and the boundary flow points, then the
// summary box. Nothing when OPBOUN.AUX cannot be opened.
void PlaceOpenBoundaries(GridStage& stage);

// ---- Frame ----

// The opening warning with its abort path (only when OPBOUN.AUX or
// TOPOGH.AUX exists).
void ShowOpeningWarning(GridStage& stage);
// The summary box after the open boundaries: the records of OPBOUN.AUX and
// the segments accepted; waits for a typed line.
void ShowBoundarySummary(GridStage& stage, int32_t records, int32_t segments);
// ADJUST.AUX with its point records.
void WriteDomainGridFile(GridStage& stage);

}  // namespace kuro0
