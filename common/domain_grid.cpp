// Reading and writing ADJUST.AUX, the domain grid.
#include "common/domain_grid.h"

#include <span>
#include <string>

#include "common/checked.h"
#include "common/knot_code_grid.h"
#include "common/run_time_error.h"

namespace common {

namespace {

// Reads and writes the domain grid file in the fixed order header, counts, mask, points. The read
// steps share one DomainGrid and one reader, so they must run in file order: the header sets the
// dimensions by which the mask is cut into rows, and the counts tell how many points follow and
// which type each one gets. ReadDomainGrid and WriteDomainGrid chain the steps, and the mask
// digits are parsed by ReadKnotCodeMask.
constexpr std::string_view kPointFormat = "(2I4,3E13.5)";

}  // namespace

bool FitsDomainGrid(int32_t nx, int32_t ny) {
  if (nx < 1 || ny < 1) return false;
  // Widened to 64 bits before multiplying, since 100000 by 100000 would overflow 32 bits. A grid
  // of 50 by 100 gives 5000 and fits; 51 by 100 gives 5100 and does not.
  return static_cast<int64_t>(nx) * ny <= MaxKnots;
}

void ReadDomainHeader(RecordReader& reader, DomainGrid& grid,
                      bool with_geometry, std::source_location where) {
  int32_t nx = 0;
  int32_t ny = 0;
  if (with_geometry) {
    reader.ReadFree({nx, ny, grid.x0, grid.x1, grid.y0}, where);
  } else {
    reader.ReadFree({nx, ny}, where);
  }
  // dims is assigned only after the read has succeeded, so an error leaves the old dimensions in
  // place.
  grid.dims.nx = nx;
  grid.dims.ny = ny;
  int32_t nxy = 0;
  grid.dims.nxy = __builtin_mul_overflow(nx, ny, &nxy) ? 0 : nxy;
}

void ReadDomainCounts(RecordReader& reader, DomainGrid& grid, int32_t how_many,
                      std::source_location where) {
  grid.counts.fill(0);
  if (how_many > PointType::kCount) how_many = PointType::kCount;
  // With no counts wanted the record is still consumed, so that the reader stands at the mask
  // afterwards.
  if (how_many < 1) {
    (void)reader.ReadLineOrThrow(where);
    return;
  }
  reader.ReadFree({std::span<int32_t>(grid.counts.data(), how_many)}, where);
}

bool SkipDomainCounts(RecordReader& reader) { return reader.SkipRecord(); }

void ReadDomainMask(RecordReader& reader, DomainGrid& grid,
                    std::source_location where) {
  const int32_t nx = grid.dims.nx;
  const int32_t ny = grid.dims.ny;
  if (nx >= 1 && ny >= 1 && !FitsDomainGrid(nx, ny)) {
    ThrowIndexOutOfBounds("code", static_cast<int64_t>(nx) * ny, where);
  }
  // The rows are those of the concentration model's mask; code[0] is unused,
  // so knot (I, J) lands at code[KnotIndex].
  ReadKnotCodeMask(reader, grid.dims, std::span<int32_t>(grid.code).subspan(1),
                   where);
}

DomainPoint ReadDomainPoint(RecordReader& reader, int32_t type,
                            std::source_location where) {
  DomainPoint point;
  point.type = type;
  reader.ReadFree({point.i, point.j, point.u, point.v}, where);
  return point;
}

DomainGrid ReadDomainGrid(std::string_view name, std::source_location where) {
  RecordReader reader = RecordReader::Open(name, where);
  DomainGrid grid;
  ReadDomainHeader(reader, grid, /*with_geometry=*/true, where);
  ReadDomainCounts(reader, grid, PointType::kCount, where);
  ReadDomainMask(reader, grid, where);
  // A point record holds no type, so the type follows from the position in the file: counts[0] = 2
  // and counts[10] = 1 give three points of types 0, 0 and 10. A count of 0 or less reads nothing.
  for (int32_t type = 0; type <= PointType::FlowPoint; ++type) {
    for (int32_t n = 0; n < grid.counts[type]; ++n) {
      grid.points.push_back(ReadDomainPoint(reader, type, where));
    }
  }
  return grid;
}

void WriteDomainHeader(RecordWriter& writer, const DomainGrid& grid) {
  writer.Write(kPointFormat,
               {grid.dims.nx, grid.dims.ny, grid.x0, grid.x1, grid.y0});
}

void WriteDomainCounts(RecordWriter& writer,
                       const std::array<int32_t, PointType::kCount>& counts) {
  writer.Write("(20I4)", {std::span<const int32_t>(counts)});
}

void WriteDomainMask(RecordWriter& writer, const DomainGrid& grid) {
  // A grid that does not fit was refused when it was read.
  if (!FitsDomainGrid(grid.dims.nx, grid.dims.ny)) return;
  const int32_t ny = grid.dims.ny;
  for (int32_t i = 1; i <= grid.dims.nx; ++i) {
    writer.Write("(80I1)", {std::span<const int32_t>(
                               &grid.code[KnotIndex(grid.dims, i, 1)], ny)});
  }
}

void WriteDomainPoint(RecordWriter& writer, const DomainPoint& point) {
  writer.Write(kPointFormat, {point.i, point.j, point.u, point.v});
}

void WriteDomainGrid(std::string_view name, const DomainGrid& grid,
                     std::source_location where) {
  RecordWriter writer = RecordWriter::CreateNew(name, where);
  WriteDomainHeader(writer, grid);
  WriteDomainCounts(writer, grid.counts);
  WriteDomainMask(writer, grid);
  // The counts were written as stored, not derived from the points. The caller must keep both in
  // step and the points grouped by ascending type, or a later read assigns wrong types.
  for (const DomainPoint& point : grid.points) WriteDomainPoint(writer, point);
  writer.Close(where);
}

}  // namespace common
