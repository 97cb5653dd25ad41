// Reader and writer of RJESE.AUX.
#include "common/solution_file.h"

#include "common/read_error.h"

namespace common {

void WriteSolution(RecordWriter& writer, int32_t header,
                   std::span<const float> values) {
  writer.WriteFree({header});
  // An empty solution is its header record alone. Otherwise the format repeats every ten values,
  // so 25 values fill records of 10, 10 and 5.
  if (!values.empty()) writer.Write("(10E10.4)", {values});
}

ReadStatus TryReadSolution(RecordReader& reader, int32_t& header,
                           std::span<float> values) {
  const ReadStatus status = reader.TryReadFree({header});
  // A failed header returns at once and leaves `values` untouched.
  if (status != ReadStatus::kOk || values.empty()) return status;
  return reader.TryRead("(10E10.4)", {values});
}

void ReadSolution(RecordReader& reader, std::span<float> values,
                  std::source_location where) {
  // Needed only as a target for the read; the number is dropped.
  int32_t header = 0;
  RequireRead(TryReadSolution(reader, header, values), reader, where);
}

}  // namespace common
