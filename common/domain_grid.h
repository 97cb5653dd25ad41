// ADJUST.AUX, the domain grid of the current model: its header, point counts,
// DomainCode mask and point records, with the reader and the writer.
//
// Layout (every record ends with CR LF):
//   record 1  (2I4,3E13.5)  NX, NY, X0, X1, Y0
//   record 2  (20I4)        the twelve point counts, PointType 0 to 11
//   mask      (80I1)        for I = 1..NX the digits of J = 1..NY; every row
//                           starts on a new line and continues after 80 digits
//   points    (2I4,3E13.5)  I, J, u, v, one record per point (ends after v),
//                           grouped by PointType 0..9, then the flow points
//
// The stages read pieces of it in their own ways (NX and NY only, ten or
// eleven counts, the first stations only), so the reader comes as steps that
// a stage composes, plus ReadDomainGrid for the whole file.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <string_view>
#include <vector>

#include "common/grid.h"
#include "common/records.h"

namespace common {

// The digits of the mask.
struct DomainCode {
  enum : int32_t {
    Outside = 0,         // no part of the domain
    Water = 1,           // inside the domain
    ClosedBoundary = 2,  // boundary knot, no flow across
    OpenBoundary = 3,    // knot of an open-boundary segment
  };
};

// The point types of ADJUST.AUX; 1 to 9 are current posts of that class.
struct PointType {
  enum : int32_t {
    GPoint = 0,      // a measured current without class
    FlowPoint = 10,  // a discharge on a closed-boundary knot
    DPoint = 11,     // never written: its count is always 0
  };
  static constexpr int32_t kCount = 12;           // types 0 to 11
  static constexpr int32_t kLastCurrentPost = 9;  // highest current-post class
};

// One point: as a point record of ADJUST.AUX, or an entry of the grid stage's
// point list (which also uses x and y, and codes of its own in `type`).
struct DomainPoint {
  float x = 0;  // position in km (the grid stage's list only)
  float y = 0;  // position in km (the grid stage's list only)
  float u = 0;  // current in cm/s, or the scaled discharge of a flow
  float v = 0;  // current in cm/s; 0 for a flow point
  int32_t type = PointType::GPoint;  // PointType (or the stage's own code)
  int32_t i = 0;                     // knot along x, 1..NX
  int32_t j = 0;                     // knot along y, 1..NY
};

struct DomainGrid {
  GridDims dims;  // NX, NY, NXY
  float x0 = 0;   // x of the first grid column (km)
  float x1 = 0;   // x of the last grid column (km)
  float y0 = 0;   // y of the first grid row (km)
  std::array<int32_t, PointType::kCount> counts{};  // records per PointType
  // The DomainCode mask, 1-based: code[KnotIndex(dims, I, J)]; code[0] unused.
  std::array<int32_t, MaxKnots + 1> code{};
  // The point records in file order.
  std::vector<DomainPoint> points;

  int32_t& Code(int32_t i, int32_t j) { return code[KnotIndex(dims, i, j)]; }
  int32_t Code(int32_t i, int32_t j) const {
    return code[KnotIndex(dims, i, j)];
  }
};

// True when NX and NY are at least 1 and NX*NY fits the mask (MaxKnots).
bool FitsDomainGrid(int32_t nx, int32_t ny);

// ---- Reading, step by step (the reader stands after what was read) ----

// Record 1, free-format: NX and NY, with `with_geometry` also X0, X1, Y0; the
// rest of the record is skipped. Sets dims.nxy only when NX*NY fits 32 bits
// (else 0). End of file or a malformed number: RunTimeError "READ(name)".
void ReadDomainHeader(
    RecordReader& reader, DomainGrid& grid, bool with_geometry,
    std::source_location where = std::source_location::current());
// Record 2, free-format: the first `how_many` counts (at most 12; the others
// become 0); the rest of the record is skipped. Errors as above.
void ReadDomainCounts(
    RecordReader& reader, DomainGrid& grid, int32_t how_many,
    std::source_location where = std::source_location::current());
// Record 2 skipped whole (false at end of file).
bool SkipDomainCounts(RecordReader& reader);
// The mask rows. A grid that does not fit (FitsDomainGrid false with NX and
// NY at least 1) is refused before anything is stored: RunTimeError
// kIndexOutOfBounds. With NX or NY below 1 nothing is stored (a row of NY < 1
// still takes one record). End of file or a non-digit: RunTimeError.
void ReadDomainMask(
    RecordReader& reader, DomainGrid& grid,
    std::source_location where = std::source_location::current());
// One point record, free-format I, J, u, v (rest skipped), given `type`.
// The knot is not checked against the grid: the caller does that.
DomainPoint ReadDomainPoint(
    RecordReader& reader, int32_t type,
    std::source_location where = std::source_location::current());

// The whole file: header with geometry, twelve counts, mask, then the point
// records of types 0..10 as the counts say (type 11 has none). A missing file
// is RunTimeError kFileNotFound "OPEN(name)".
DomainGrid ReadDomainGrid(
    std::string_view name,
    std::source_location where = std::source_location::current());

// ---- Writing, step by step ----

// Record 1: NX, NY, X0, X1, Y0 in (2I4,3E13.5).
void WriteDomainHeader(RecordWriter& writer, const DomainGrid& grid);
// Record 2: the twelve counts in (20I4), on one line.
void WriteDomainCounts(RecordWriter& writer,
                       const std::array<int32_t, PointType::kCount>& counts);
// The mask rows in (80I1), one group per I (nothing for a grid that does not
// fit).
void WriteDomainMask(RecordWriter& writer, const DomainGrid& grid);
// One point record: I, J, u, v in (2I4,3E13.5).
void WriteDomainPoint(RecordWriter& writer, const DomainPoint& point);

// The whole file, created new (an existing file: RunTimeError kFileExists):
// header, counts, mask and every entry of grid.points in order.
void WriteDomainGrid(
    std::string_view name, const DomainGrid& grid,
    std::source_location where = std::source_location::current());

}  // namespace common
