// Readers and writers of ZAGA.AUX, INPUT.AUX and SCALE.AUX.
#include "common/group_solutions.h"

#include <string>

#include "common/read_error.h"

namespace common {

// Moves group solutions, the distributed input field and the scale table between memory and their
// record files, one record group per call. The callers keep the sequence: a header or count comes
// first, because it tells how many groups follow or how long a scale record is. For group
// solutions the Try readers return a status, and the throwing readers wrap them and turn a failed
// status into a run-time error.
void WriteGroupSolutionsHeader(RecordWriter& out,
                               const GroupSolutionsHeader& header) {
  out.Write(kGroupSolutionsHeaderFormat, {header.dk, header.decay, header.ng});
}

void WriteGroupSolution(RecordWriter& out, std::span<const float> values) {
  if (!values.empty()) out.Write(kGroupSolutionFormat, {values});
}

ReadStatus TryReadGroupSolutionsHeader(RecordReader& in,
                                       GroupSolutionsHeader& header) {
  return in.TryReadFree({header.dk, header.decay, header.ng});
}

void ReadGroupSolutionsHeader(RecordReader& in, GroupSolutionsHeader& header,
                              std::source_location where) {
  RequireRead(TryReadGroupSolutionsHeader(in, header), in, where);
}

ReadStatus TryReadGroupSolution(RecordReader& in, std::span<float> values) {
  // An empty group takes no record, matching WriteGroupSolution, so the reader must not move here.
  if (values.empty()) return ReadStatus::kOk;
  return in.TryRead(kGroupSolutionFormat, {values});
}

void ReadGroupSolution(RecordReader& in, std::span<float> values,
                       std::source_location where) {
  RequireRead(TryReadGroupSolution(in, values), in, where);
}

void WriteDistributedInput(RecordWriter& out,
                           const DistributedInputHeader& header,
                           const GridDims& dims,
                           std::span<const float> values) {
  out.WriteFree({header.value1, header.value2, header.n});
  for (int32_t i = 1; i <= dims.nx && dims.ny > 0; ++i) {
    // KnotIndex is 1-based and the span 0-based, hence the - 1. With NY = 12, row I = 2 starts at
    // 13 - 1 = 12 and covers values[12] to values[23].
    out.WriteFree({values.subspan(KnotIndex(dims, i, 1) - 1, dims.ny)});
  }
}

void ReadDistributedInputHeader(RecordReader& in,
                                DistributedInputHeader& header,
                                std::source_location where) {
  in.ReadFree({header.value1, header.value2, header.n}, where);
}

void ReadDistributedInputRow(RecordReader& in, std::span<float> row,
                             std::source_location where) {
  in.ReadFree({row}, where);
}

void WriteScaleCount(RecordWriter& out, int32_t nsc) { out.WriteFree({nsc}); }

void WriteScaleRecord(RecordWriter& out, std::span<const float> values) {
  out.WriteFree({values});
}

int32_t ReadScaleCount(RecordReader& in, std::source_location where) {
  int32_t nsc = 0;
  // The count sizes the spans that the caller then passes to ReadScaleRecord, so it has to be read
  // before them.
  in.ReadFree({nsc}, where);
  return nsc;
}

void ReadScaleRecord(RecordReader& in, std::span<float> values,
                     std::source_location where) {
  in.ReadFree({values}, where);
}

}  // namespace common
