// Reading and writing the depth field TOPOGH.AUX.
#include "common/depth_field.h"

#include "common/checked.h"

namespace common {

// Transfers the depth grid as two leading free-format values followed by one formatted group per
// grid row. The two values are read only to move past them, and the writer puts zeros in their
// place. A caller that reads row by row must therefore take the header first and then the rows in
// order of I.
void ReadDepthFieldHeader(RecordReader& in, std::source_location where) {
  float first = 0;
  float second = 0;
  in.ReadFree({first, second}, where);
}

void ReadDepthRow(RecordReader& in, std::span<float> row,
                  std::source_location where) {
  if (!row.empty()) in.Read(kDepthRowFormat, {row}, where);
}

void ReadDepthField(RecordReader& in, const GridDims& dims,
                    std::span<float> depth, std::source_location where) {
  // The size is checked before the header is read, so a short span fails with the reader not yet
  // moved.
  const int32_t nxy = CheckedMul(dims.nx, dims.ny, where);
  if (nxy > 0 && depth.size() < static_cast<size_t>(nxy)) {
    ThrowIndexOutOfBounds("depth", nxy, where);
  }
  ReadDepthFieldHeader(in, where);
  if (dims.ny < 1) return;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    ReadDepthRow(in,
                 depth.subspan(static_cast<size_t>(KnotIndex(dims, i, 1) - 1),
                               static_cast<size_t>(dims.ny)),
                 where);
  }
}

void WriteDepthField(RecordWriter& out, const GridDims& dims,
                     std::span<const float> depth) {
  out.WriteFree({0.0f, 0.0f});
  // The header is already written here, so a grid with empty rows still gives a file that
  // ReadDepthField accepts.
  if (dims.ny < 1) return;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    out.Write(kDepthRowFormat,
              {depth.subspan(static_cast<size_t>(KnotIndex(dims, i, 1) - 1),
                             static_cast<size_t>(dims.ny))});
  }
}

}  // namespace common
