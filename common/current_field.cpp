// Reading and writing the current-field file, row pair by row pair.
#include "common/current_field.h"

#include <optional>

namespace common {
namespace {

// Moves the velocity field between memory and file one grid row at a time, the U group before the
// V group. The Row helpers cut a row out of a whole-grid field without copying, and the row
// routines turn each non-empty span into one formatted transfer. Reader and writer must keep the
// same group order and skip the same empty groups, since the file has nothing that marks which
// group comes next.
std::span<const float> Row(const float* field, const GridDims& dims,
                           int32_t i) {
  return {field + KnotIndex(dims, i, 1) - 1, static_cast<size_t>(dims.ny)};
}

std::span<float> Row(float* field, const GridDims& dims, int32_t i) {
  return {field + KnotIndex(dims, i, 1) - 1, static_cast<size_t>(dims.ny)};
}

}  // namespace

// An empty group has no record: it is neither written nor read.
void WriteCurrentFieldRow(RecordWriter& out, std::span<const float> u_row,
                          std::span<const float> v_row) {
  if (!u_row.empty()) out.Write(kCurrentFieldRowFormat, {u_row});
  if (!v_row.empty()) out.Write(kCurrentFieldRowFormat, {v_row});
}

void ReadCurrentFieldRow(RecordReader& in, std::span<float> u_row,
                         std::span<float> v_row, std::source_location where) {
  if (!u_row.empty()) in.Read(kCurrentFieldRowFormat, {u_row}, where);
  if (!v_row.empty()) in.Read(kCurrentFieldRowFormat, {v_row}, where);
}

ReadStatus TryReadCurrentFieldRow(RecordReader& in, std::span<float> u_row,
                                  std::span<float> v_row) {
  if (!u_row.empty()) {
    const ReadStatus status = in.TryRead(kCurrentFieldRowFormat, {u_row});
    // A failed U group ends the call before V is tried, so `v_row` keeps its old values.
    if (status != ReadStatus::kOk) return status;
  }
  if (v_row.empty()) return ReadStatus::kOk;
  return in.TryRead(kCurrentFieldRowFormat, {v_row});
}

void WriteCurrentField(RecordWriter& out, const GridDims& dims,
                       const float* fields) {
  // Row casts NY to size_t, so a negative NY must not reach it.
  if (dims.ny < 1) return;
  const float* u = fields;
  // V follows the whole U field: with NX = 2, NY = 3 and NXY = 6, V(2,1) is at 6 + 3 = 9.
  const float* v = fields + dims.nxy;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    WriteCurrentFieldRow(out, Row(u, dims, i), Row(v, dims, i));
  }
}

bool ReadCurrentField(std::string_view name, const GridDims& dims,
                      float* fields, std::source_location where) {
  std::optional<RecordReader> in = RecordReader::OpenIfReadable(name);
  if (!in) return false;
  // Tested after the open, because the result must still tell whether the file could be opened.
  if (dims.ny < 1) return true;
  float* u = fields;
  float* v = fields + dims.nxy;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    ReadCurrentFieldRow(*in, Row(u, dims, i), Row(v, dims, i), where);
  }
  return true;
}

}  // namespace common
