// Reader and writer of the concentration-field blocks and of TRAGOVI.AUX.
#include "common/concentration_field.h"

#include <string>

#include "common/checked.h"

namespace common {
namespace {

// The NX*NY values of a whole field must fit `size`.
void CheckFieldSize(const GridDims& dims, size_t size,
                    std::source_location where) {
  // The product is checked because a wrapped one could pass the size test: 65536 * 65536 is 0 in
  // 32 bits.
  const int32_t nxy = CheckedMul(dims.nx, dims.ny, where);
  // The sign test keeps a negative product from turning into a huge size_t in the comparison.
  if (nxy > 0 && static_cast<size_t>(nxy) > size) {
    ThrowIndexOutOfBounds("FIELD", nxy, where);
  }
}

}  // namespace

void WriteConcentrationBlock(RecordWriter& out, const GridDims& dims,
                             const ConcentrationHeader& header,
                             std::span<const float> field,
                             std::source_location where) {
  // Checked before the header goes out, so a field that is too short does not leave a header
  // without its rows.
  CheckFieldSize(dims, field.size(), where);
  out.Write(kConcentrationHeaderFormat,
            {header.cmin, header.cmax, header.decay, header.index});
  // Also keeps a negative NY from being cast to size_t as a row length below.
  if (dims.ny < 1) return;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    // Zero-based start of row I: with NY = 12, row 3 starts at 24.
    const size_t first = static_cast<size_t>(KnotIndex(dims, i, 1) - 1);
    out.Write(kConcentrationRowFormat,
              {field.subspan(first, static_cast<size_t>(dims.ny))});
  }
}

ReadStatus TryReadConcentrationBlock(RecordReader& in, const GridDims& dims,
                                     HeaderValues values,
                                     ConcentrationHeader& header,
                                     std::span<float> field,
                                     std::source_location where) {
  CheckFieldSize(dims, field.size(), where);
  const ReadStatus status =
      values == HeaderValues::kFour
          ? in.TryReadFree(
                {header.cmin, header.cmax, header.decay, header.index})
          : in.TryReadFree({header.cmin, header.cmax, header.decay});
  // No header left is how a sequence of blocks normally ends, so the caller gets a status; once a
  // header is read, its rows are owed, and a failure there raises an error instead.
  if (status != ReadStatus::kOk) return status;
  if (dims.ny < 1) return ReadStatus::kOk;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    const size_t first = static_cast<size_t>(KnotIndex(dims, i, 1) - 1);
    in.Read(kConcentrationRowFormat,
            {field.subspan(first, static_cast<size_t>(dims.ny))}, where);
  }
  return ReadStatus::kOk;
}

void WriteTraceDamping(RecordWriter& out, std::span<const float> damping) {
  if (!damping.empty()) out.Write(kTraceDampingFormat, {damping});
}

void ReadTraceDamping(RecordReader& in, std::span<float> damping,
                      std::source_location where) {
  // Mirrors the guard in WriteTraceDamping: an empty line left no record, so reading one here
  // would use up the record of the next line.
  if (damping.empty()) return;
  in.Read(kTraceDampingFormat, {damping}, where);
}

}  // namespace common
