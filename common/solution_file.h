// RJESE.AUX, the banded solver's solutions: for L = 1..NRHS a header record
// written free-format with the integer NRHS + L, then the NN values of the
// solution in (10E10.4).
#pragma once

#include <cstdint>
#include <source_location>
#include <span>

#include "common/records.h"

namespace common {

// Writes one solution: the free-format header `header` (a blank and the
// number right-justified in 11 columns), then `values` in (10E10.4).
void WriteSolution(RecordWriter& writer, int32_t header,
                   std::span<const float> values);

// Reads one solution in order: the header free-format (returned in `header`,
// not otherwise used by readers), then values.size() values in (10E10.4).
[[nodiscard]] ReadStatus TryReadSolution(RecordReader& reader, int32_t& header,
                                         std::span<float> values);
// As TryReadSolution; end of file or a malformed number is a run-time error
// "READ(RJESE.AUX)".
void ReadSolution(RecordReader& reader, std::span<float> values,
                  std::source_location where = std::source_location::current());

}  // namespace common
