// The station working files of the current package: record 1 of TEMEL1.AUX
// (the bell parameters), PARAM.AUX (group counts and station list) and
// DESNA.AUX (right-hand-side vectors), with their readers and writers.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <span>

#include "common/records.h"

namespace common {

// Record 1 of TEMEL1.AUX, read free-format; values after the third are
// skipped with the rest of the record.
struct BellParameters {
  float width_i =
      0;  // BellWidthI (T1): bell half-width along I, in grid intervals
  float width_j =
      0;  // BellWidthJ (T2): bell half-width along J, in grid intervals
  float smear_reach = 0;  // SmearReach (T3): only trunc(T3 + 0.1) counts
};

// Reads record 1 of TEMEL1.AUX; end of file or a malformed number is a
// run-time error "READ(TEMEL1.AUX)".
BellParameters ReadBellParameters(
    RecordReader& reader,
    std::source_location where = std::source_location::current());
// Writes record 1 of TEMEL1.AUX free-format (the stand-in and tests).
void WriteBellParameters(RecordWriter& writer, const BellParameters& bell);
// SmearRadius: 3 * trunc(SmearReach + 0.1), truncated toward zero
// (2.0 -> 6, 1.95 -> 6, 0.85 -> 0). A reach whose integer part does not fit
// 32 bits (or is not a number), or a product that overflows, is a run-time
// error kIntegerOverflow.
int32_t SmearRadius(float smear_reach, std::source_location where =
                                           std::source_location::current());

// Number of right-hand-side groups counted in PARAM.AUX record 1.
inline constexpr int32_t kGroupCountSlots = 10;
// G1..G10: the right-hand sides of each group in front of the station vectors.
using GroupCounts = std::array<int32_t, kGroupCountSlots>;

// One station record of PARAM.AUX (2I5,2E10.2).
struct Station {
  int32_t i = 0;  // I of the station's knot
  int32_t j = 0;  // J of the station's knot
  float u = 0;    // measured current along I, cm/s in the grid frame
  float v = 0;    // measured current along J, cm/s in the grid frame
};

// PARAM.AUX record 1 read free-format (KURO2, BANDSOLV); end of file or a
// malformed number is a run-time error "READ(PARAM.AUX)".
GroupCounts ReadGroupCountsFree(
    RecordReader& reader,
    std::source_location where = std::source_location::current());
// PARAM.AUX record 1 read in (10I4) (KURO4); errors as above.
GroupCounts ReadGroupCountsFixed(
    RecordReader& reader,
    std::source_location where = std::source_location::current());
// One station record read free-format as I, J, U, V (rest of the record
// skipped). On kEndOfFile or kMalformed `station` holds what was read.
[[nodiscard]] ReadStatus TryReadStationRecord(RecordReader& reader,
                                              Station& station);
// Writes record 1 in (10I4).
void WriteGroupCounts(RecordWriter& writer, const GroupCounts& counts);
// Writes one station record in (2I5,2E10.2).
void WriteStationRecord(RecordWriter& writer, const Station& station);
// Sum G1 + ... + G10 with overflow checked (run-time error kIntegerOverflow).
int32_t GroupVectorCount(
    const GroupCounts& counts,
    std::source_location where = std::source_location::current());

// DESNA.AUX: a sequence of vectors, each a header record (read free-format,
// only its first integer is taken) and NN values in (10E10.4).
//
// Reads a vector header and returns its first integer in `first`; the rest
// of the record is skipped.
[[nodiscard]] ReadStatus TryReadVectorHeader(RecordReader& reader,
                                             int32_t& first);
// Reads the values of one vector in (10E10.4); `values.size()` is NN. NN = 0
// reads nothing.
[[nodiscard]] ReadStatus TryReadVectorValues(RecordReader& reader,
                                             std::span<float> values);
// As TryReadVectorValues; end of file or a malformed number is a run-time
// error "READ(DESNA.AUX)".
void ReadVectorValues(
    RecordReader& reader, std::span<float> values,
    std::source_location where = std::source_location::current());
// Writes a vector header in (10I4): one integer for a kept vector, three
// (g, I, J) for a station vector.
void WriteVectorHeader(RecordWriter& writer, std::span<const int32_t> integers);
// Writes the values of one vector in (10E10.4), ten per record. NN = 0 writes
// nothing.
void WriteVectorValues(RecordWriter& writer, std::span<const float> values);

}  // namespace common
