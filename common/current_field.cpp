// Reading and writing the current-field file, row pair by row pair.
#include "common/current_field.h"

#include <optional>

namespace common {
namespace {

std::span<const float> Row(const float* field, const GridDims& dims,
                           int32_t i) {
  return {field + KnotIndex(dims, i, 1) - 1, static_cast<size_t>(dims.ny)};
}

std::span<float> Row(float* field, const GridDims& dims, int32_t i) {
  return {field + KnotIndex(dims, i, 1) - 1, static_cast<size_t>(dims.ny)};
}

}  // namespace

void WriteCurrentFieldRow(RecordWriter& out, std::span<const float> u_row,
                          std::span<const float> v_row) {
  out.Write(kCurrentFieldRowFormat, {u_row});
  out.Write(kCurrentFieldRowFormat, {v_row});
}

void ReadCurrentFieldRow(RecordReader& in, std::span<float> u_row,
                         std::span<float> v_row, std::source_location where) {
  in.Read(kCurrentFieldRowFormat, {u_row}, where);
  in.Read(kCurrentFieldRowFormat, {v_row}, where);
}

ReadStatus TryReadCurrentFieldRow(RecordReader& in, std::span<float> u_row,
                                  std::span<float> v_row) {
  const ReadStatus status = in.TryRead(kCurrentFieldRowFormat, {u_row});
  if (status != ReadStatus::kOk) return status;
  return in.TryRead(kCurrentFieldRowFormat, {v_row});
}

void WriteCurrentField(RecordWriter& out, const GridDims& dims,
                       const float* fields) {
  const float* u = fields;
  const float* v = fields + dims.nxy;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    WriteCurrentFieldRow(out, Row(u, dims, i), Row(v, dims, i));
  }
}

bool ReadCurrentField(std::string_view name, const GridDims& dims,
                      float* fields, std::source_location where) {
  std::optional<RecordReader> in = RecordReader::OpenIfReadable(name);
  if (!in) return false;
  float* u = fields;
  float* v = fields + dims.nxy;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    ReadCurrentFieldRow(*in, Row(u, dims, i), Row(v, dims, i), where);
  }
  return true;
}

}  // namespace common
