// The grid phases of the grid stage: the water mask with its sources and
// piers, the core knots, the domain mask, and the points put onto knots.
#include <optional>
#include <string>
#include <vector>

#include "common/records.h"
#include "current/kuro0/grid_stage.h"

namespace kuro0 {

namespace {

using common::ReadStatus;
using common::RecordReader;

// A refused grid or source list: the reason and the end of the stage.
[[noreturn]] void RefuseWaterMask(GridStage& stage, std::string_view reason) {
  stage.console.Record("");
  stage.console.Record(" The water mask in IZVOR.AUX cannot be processed:");
  stage.console.Record(reason);
  stage.console.Record("");
  EndStage();
}

// Record 1 must give a grid the stage can hold and a spacing other than 0.
void CheckGrid(GridStage& stage, int32_t nx, int32_t ny, float x0, float x1) {
  if (nx < 2 || ny < 2) {
    RefuseWaterMask(stage, "   NX and NY must be at least 2.");
  }
  if (!common::FitsDomainGrid(nx, ny)) {
    RefuseWaterMask(stage, "   NX*NY must not exceed" +
                               common::FormatInteger(common::MaxKnots, 5) +
                               ".");
  }
  if (x1 == x0) RefuseWaterMask(stage, "   X1 must differ from X0.");
}

// Record 2: the number of sources and their pairs, all on one line.
void ReadSources(GridStage& stage, RecordReader& izvor) {
  const std::string line = izvor.ReadLineOrThrow();
  int32_t count = 0;
  RecordReader::FromText(line, izvor.name()).ReadFree({count});
  if (count > kMaxSources) {
    RefuseWaterMask(stage, "   It lists more than" +
                               common::FormatInteger(kMaxSources, 3) +
                               " sources.");
  }
  if (count < 0) count = 0;
  std::array<int32_t, 2 * kMaxSources> pairs{};
  int32_t listed = 0;
  RecordReader::FromText(line, izvor.name())
      .ReadFree({listed, std::span<int32_t>(pairs.data(), 2 * count)});
  stage.source_count = count;
  for (int32_t k = 0; k < count; ++k) {
    stage.sources[k] = {pairs[2 * k], pairs[2 * k + 1]};
  }
}

// OPIER.AUX: up to MaxListRecords knots; reading stops at the end of the file
// or at the first record that cannot be read.
std::vector<Knot> ReadPierKnots() {
  std::vector<Knot> piers;
  std::optional<RecordReader> opier = RecordReader::OpenIfReadable("OPIER.AUX");
  if (!opier) return piers;
  for (int32_t n = 0; n < common::MaxListRecords; ++n) {
    Knot knot;
    if (opier->TryReadFree({knot.i, knot.j}) != ReadStatus::kOk) break;
    piers.push_back(knot);
  }
  return piers;
}

// SelectCoreKnots: water, no land in the 5x5 block, no obstacle among the
// eight neighbours.
bool IsCoreKnot(const GridStage& stage, int32_t i, int32_t j) {
  if (CodeAt(stage, i, j) != 1) return false;
  for (int32_t di = -2; di <= 2; ++di) {
    for (int32_t dj = -2; dj <= 2; ++dj) {
      if (CodeAt(stage, i + di, j + dj) == 0) return false;
    }
  }
  for (const auto& [di, dj] : common::Neighbours8) {
    if (CodeAt(stage, i + di, j + dj) == 2) return false;
  }
  return true;
}

int32_t& CoreNumber(GridStage& stage, int32_t i, int32_t j) {
  return stage.core[common::KnotIndex(stage.grid.dims, i, j)];
}

// KnotOfPoint: I = INT((X - X0) / D) + 1, J likewise, truncated toward zero
// in single precision; nullopt when the knot is off the grid.
std::optional<Knot> KnotOfPoint(const GridStage& stage, float x, float y) {
  const float qi = (x - stage.grid.x0) / stage.dx;
  const float qj = (y - stage.grid.y0) / stage.dx;
  if (!(qi > -1.0e9f && qi < 1.0e9f && qj > -1.0e9f && qj < 1.0e9f)) {
    return std::nullopt;
  }
  const int32_t i = static_cast<int32_t>(qi) + 1;
  const int32_t j = static_cast<int32_t>(qj) + 1;
  if (!IsOnGrid(stage, i, j)) return std::nullopt;
  return Knot{i, j};
}

// Moves a flow point to the first ClosedBoundary knot of the squares of
// half-width 1, 2 and 3; it keeps its knot when there is none.
void SnapToBoundary(const GridStage& stage, DomainPoint& point) {
  for (int32_t r = 1; r <= 3; ++r) {
    for (int32_t di = -r; di <= r; ++di) {
      for (int32_t dj = -r; dj <= r; ++dj) {
        if (CodeAt(stage, point.i + di, point.j + dj) ==
            DomainCode::ClosedBoundary) {
          point.i += di;
          point.j += dj;
          return;
        }
      }
    }
  }
}

}  // namespace

void ReadWaterMask(GridStage& stage) {
  common::DomainGrid& grid = stage.grid;
  RecordReader izvor = RecordReader::Open("IZVOR.AUX");
  int32_t nx = 0;
  int32_t ny = 0;
  int32_t unused = 0;
  float x0 = 0;
  float x1 = 0;
  float y0 = 0;
  if (izvor.TryReadFree({nx, ny, unused, x0, x1, y0}) != ReadStatus::kOk) {
    EndStage();
  }
  CheckGrid(stage, nx, ny, x0, x1);
  grid.dims = {nx, ny, nx * ny};
  grid.x0 = x0;
  grid.x1 = x1;
  grid.y0 = y0;
  ReadSources(stage, izvor);
  common::ReadDomainMask(izvor, grid);
  stage.dx = (x1 - x0) / static_cast<float>(nx - 1);

  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      CoreNumber(stage, i, j) = 0;
      if (grid.Code(i, j) != 0) grid.Code(i, j) = 1;
    }
  }
  for (const Knot& pier : ReadPierKnots()) {
    if (IsOnGrid(stage, pier.i, pier.j)) grid.Code(pier.i, pier.j) = 2;
  }
  for (int32_t k = 0; k < stage.source_count; ++k) {
    const Knot& source = stage.sources[k];
    if (CodeAt(stage, source.i, source.j) != 0) {
      grid.Code(source.i, source.j) = 2;
    }
  }
  int32_t number = 0;
  for (int32_t i = 4; i <= nx - 3; ++i) {
    for (int32_t j = 4; j <= ny - 3; ++j) {
      if (IsCoreKnot(stage, i, j)) CoreNumber(stage, i, j) = ++number;
    }
  }
}

void BuildDomainMask(GridStage& stage) {
  common::DomainGrid& grid = stage.grid;
  const int32_t nx = grid.dims.nx;
  const int32_t ny = grid.dims.ny;
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) grid.Code(i, j) = DomainCode::Outside;
  }
  // A core knot lies at least 3 knots inside the edge, so its block does too.
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      if (CoreNumber(stage, i, j) == 0) continue;
      for (int32_t di = -2; di <= 2; ++di) {
        for (int32_t dj = -2; dj <= 2; ++dj) {
          grid.Code(i + di, j + dj) = DomainCode::Water;
        }
      }
    }
  }
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      if (grid.Code(i, j) == DomainCode::Outside) continue;
      for (const auto& [di, dj] : common::Neighbours8) {
        if (CodeAt(stage, i + di, j + dj) == DomainCode::Outside) {
          grid.Code(i, j) = DomainCode::ClosedBoundary;
          break;
        }
      }
    }
  }
  for (const Knot& pier : ReadPierKnots()) {
    if (CodeAt(stage, pier.i, pier.j) != DomainCode::Outside) {
      grid.Code(pier.i, pier.j) = DomainCode::ClosedBoundary;
    }
  }
  for (int32_t k = 0; k < stage.source_count; ++k) {
    const Knot& source = stage.sources[k];
    if (CodeAt(stage, source.i, source.j) == DomainCode::Water) {
      grid.Code(source.i, source.j) = DomainCode::ClosedBoundary;
    }
  }
}

void PlacePointsOnKnots(GridStage& stage) {
  std::span<DomainPoint> points(stage.points.data(), stage.place_count);
  for (int32_t p = 0; p < stage.basin_places; ++p) {
    DomainPoint& point = points[p];
    if (point.type == NoPoint) continue;
    const std::optional<Knot> knot = KnotOfPoint(stage, point.x, point.y);
    if (!knot) {
      point.type = NoPoint;
      continue;
    }
    point.i = knot->i;
    point.j = knot->j;
  }
  // The boundary's flow points carry their knot numbers as reals.
  for (int32_t p = stage.basin_places; p < stage.place_count; ++p) {
    DomainPoint& point = points[p];
    point.i = static_cast<int32_t>(NearestKnotNumber(point.x).value_or(0));
    point.j = static_cast<int32_t>(NearestKnotNumber(point.y).value_or(0));
  }
  for (DomainPoint& point : points) {
    if (point.type == PointType::FlowPoint &&
        CodeAt(stage, point.i, point.j) != DomainCode::ClosedBoundary) {
      SnapToBoundary(stage, point);
    }
  }
  auto& counts = stage.grid.counts;
  counts.fill(0);
  for (const DomainPoint& point : points) {
    const int32_t code = CodeAt(stage, point.i, point.j);
    if (point.type >= 0 && point.type <= PointType::kLastCurrentPost &&
        code == DomainCode::Water) {
      ++counts[point.type];
    } else if (point.type == PointType::FlowPoint &&
               code == DomainCode::ClosedBoundary) {
      ++counts[PointType::FlowPoint];
    }
  }
  for (DomainPoint& point : points) {
    if (point.type == PointType::FlowPoint) {
      point.u = point.u / (stage.dx * stage.havg) * 0.1f;
    }
  }
}

}  // namespace kuro0
