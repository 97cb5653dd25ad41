// The inputs of the drawing: the water mask, the current field and the piers.
#include <cstdint>
#include <optional>
#include <span>

#include "common/checked.h"
#include "common/current_field.h"
#include "common/grid.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "current/kuro5/kuro5.h"
#include "platform/platform.h"

namespace kuro5 {
namespace {

// Record 2 of IZVOR.AUX: a count N and N values, read as one free-format
// statement and dropped. The values may run on over the following lines (the
// mask then starts that much later); the rest of the line of the N-th value
// is skipped. A count above MaxKnots overruns the array the values go to.
void SkipSourceRecord(common::RecordReader& izvor) {
  const size_t record_start = izvor.RecordNumber();
  int32_t count = 0;
  izvor.ReadFree({count});
  if (count > common::MaxKnots) {
    throw common::RunTimeError(common::ErrorKind::kIndexOutOfBounds,
                               "READ(IZVOR.AUX)");
  }
  if (count <= 0) return;
  izvor.Rewind();
  for (size_t k = 0; k < record_start; ++k) izvor.SkipRecord();
  common::CheckedArray<int32_t, common::MaxKnots> values("IDUM");
  izvor.ReadFree(
      {count, std::span<int32_t>(values.data(), static_cast<size_t>(count))});
}

}  // namespace

void ReadWaterGrid(WaterGrid& grid) {
  common::RecordReader izvor = common::RecordReader::Open("IZVOR.AUX");
  common::GridDims& g = grid.dims;
  int32_t unused = 0;
  float x0 = 0, x1 = 0, y0 = 0;
  izvor.ReadFree({g.nx, g.ny, unused, x0, x1, y0});
  g.nxy = common::CheckedMul(g.nx, g.ny);
  if (g.nxy > common::MaxKnots) {
    throw common::RunTimeError(common::ErrorKind::kIndexOutOfBounds,
                               "READ(IZVOR.AUX)");
  }
  SkipSourceRecord(izvor);
  grid.mask.Fill(kLand);
  if (g.ny > 0) {
    for (int32_t i = 1; i <= g.nx; ++i) {
      int16_t* row = &grid.mask(common::KnotIndex(g, i, 1));
      izvor.Read("(80I1)",
                 {std::span<int16_t>(row, static_cast<size_t>(g.ny))});
    }
  }
  for (int32_t i = 1; i <= g.nx; ++i) {
    for (int32_t j = 1; j <= g.ny; ++j) {
      int16_t& code = grid.mask(common::KnotIndex(g, i, j));
      if (code != kLand) code = kWater;
    }
  }
}

// A grid without rows holds no velocities: only whether the file opens counts.
bool ReadVelocities(const common::GridDims& dims, Velocities& velocities) {
  if (dims.ny < 1) return platform::CanOpenForReading("DRAGA.AUX");
  return common::ReadCurrentField("DRAGA.AUX", dims, velocities.data());
}

// Pier records naming a knot off the grid are ignored.
void ReadPierKnots(WaterGrid& grid) {
  std::optional<common::RecordReader> opier =
      common::RecordReader::OpenIfReadable("OPIER.AUX");
  if (!opier) return;
  for (int32_t record = 1; record <= common::MaxListRecords; ++record) {
    int32_t i = 0, j = 0;
    if (opier->TryReadFree({i, j}) != common::ReadStatus::kOk) break;
    if (!common::OnGrid(grid.dims, i, j)) continue;
    int16_t& code = grid.mask(common::KnotIndex(grid.dims, i, j));
    if (code != kLand) code = kPierKnot;
  }
}

}  // namespace kuro5
