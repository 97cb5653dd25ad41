// The concentration model input as the concentration stand-ins hand it on:
// the basin's concentration file DOC\NAME.CON, and the KnotCodeGrid files in
// the layout of ZATOM.AUX (VESPRIN's ZATOM.AUX and ZATON.AUX).
//
// DOC\NAME.CON, beside the basin file DOC\NAME.BAY (case ignored):
//   line 1       a title
//   CODES, NX, NY, H     followed by NX lines of NY KnotCode digits (J = 1 to
//                NY; a row of more than 80 digits goes on over further lines
//                of at most 80), H the grid spacing in km
//   MODEL, DK, DECAY, C0, DREF   cm2/s, 1/s, the background, m
//   B, I, J, value, group        a B-point and its measured concentration
//   P, I, J, value, type         a point source
//   F, I, J, Q                   a flow point, Q in m3/s (not negative: an
//                                inflow)
// Blank lines are passed over; the values of a record are free-format. CODES
// and MODEL come once each; B, P and F records as many as the model takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/batch_files.h"
#include "common/grid.h"
#include "common/knot_code_grid.h"

namespace outside {

// The most records of each kind that the concentration chain takes.
inline constexpr size_t kMaxBPoints = 100;
inline constexpr size_t kMaxPointSources = 100;

// A KnotCodeGrid in the layout of ZATOM.AUX.
struct ConcentrationModel {
  common::GridDims dims;
  float h = 0;                 // grid spacing, km
  std::vector<int32_t> codes;  // KnotCode of knot (I, J) at KnotIndex - 1
  common::ModelParameters parameters;
  std::vector<common::BPointRecord> bpoints;
  std::vector<common::PointSourceRecord> point_sources;

  int32_t Code(int32_t i, int32_t j) const {
    return codes[static_cast<size_t>(common::KnotIndex(dims, i, j) - 1)];
  }
};

// The first computational knot among the 4-neighbours of (I, J), in the
// order of Neighbours4: the knot that carries a B-point's load. nullopt when
// there is none on the grid.
std::optional<std::pair<int32_t, int32_t>> FirstComputationalNeighbour(
    const ConcentrationModel& model, int32_t i, int32_t j);

// What DOC\NAME.CON holds.
struct ConcentrationFile {
  std::string title;
  ConcentrationModel model;
  std::vector<common::FlowPointRecord> flow_points;
};

// Reads a concentration file; returns the fault (the record and what is
// wrong with it) when it cannot be used, nullopt on success. A grid that
// differs from the one in ADJUST.AUX, when that exists, is a fault too.
std::optional<std::string> ReadConcentrationFile(std::string_view name,
                                                 ConcentrationFile& file);

// Reads the header NX, NY, H and the KnotCode rows of a KnotCodeGrid file
// into `dims` (nxy set), `h` and `codes` (resized to NX*NY); the fault when
// the grid is not 1 to 5000 knots. A malformed or missing record is a
// RunTimeError, as with the readers of common/knot_code_grid.h.
std::optional<std::string> ReadGridAndCodes(common::RecordReader& reader,
                                            common::GridDims& dims, float& h,
                                            std::vector<int32_t>& codes);

// Writes `model` to `name` (replaced when it exists) in the layout of
// ZATOM.AUX: header, mask, parameters, the counts N1, N2, 0, 0, 0, the
// B-points and the point sources.
void WriteModelFile(std::string_view name, const ConcentrationModel& model);

// Reads a file in the layout of ZATOM.AUX; returns the fault when it cannot
// be read that way (missing, short, malformed, a grid that does not fit, more
// records than the chain takes), nullopt on success.
std::optional<std::string> ReadModelFile(std::string_view name,
                                         ConcentrationModel& model);

}  // namespace outside
