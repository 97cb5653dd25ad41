// The concentration solver's files: ZAGA.AUX (`GroupSolutions`, the
// concentrations of the computational knots per source group), INPUT.AUX
// (the distributed input field) and SCALE.AUX (the scale table of that
// input). One reader and one writer of each, for CONCSOLV, UNITFLD and the
// stand-ins.
//
// ZAGA.AUX:
//   header (2E15.5,I4): DK, DECAY, NG. DK = 1000, DECAY = 0.00001, NG = 2:
//     "     .10000E+04     .10000E-04   2"
//   then for g = 1..NG the NCOMP values of group g in equation order (the
//   numbering of NumberComputationalKnots) in (10E10.4), each group beginning
//   on a new record: NCOMP = 25 takes three records of 10, 10 and 5 values.
//   Readers read the header free-format.
// INPUT.AUX, all free-format:
//   record 1: two reals (carried, not used by the solver) and the integer N
//   (N > 0: the field is scaled by SCALE.AUX; N = 0: unscaled);
//   then for I = 1..NX the NY values of knots (I, 1..NY), each row beginning
//   on a new record and possibly spanning several.
// SCALE.AUX, all free-format:
//   record 1: NSC, the number of values per scale record;
//   then the scale records, NSC values each, each beginning on a new record
//   (their number comes from ULAZ.AUX).
//
// Every reader stands after the record(s) it read; an end of file or a
// malformed value in a throwing reader is the run-time error "READ(NAME)".
#pragma once

#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "common/grid.h"
#include "common/records.h"

namespace common {

inline constexpr std::string_view kGroupSolutionsHeaderFormat = "(2E15.5,I4)";
inline constexpr std::string_view kGroupSolutionFormat = "(10E10.4)";

// ZAGA.AUX's header record.
struct GroupSolutionsHeader {
  float dk = 0;     // diffusion coefficient, cm2/s
  float decay = 0;  // decay rate, 1/s
  int32_t ng = 0;   // number of groups that follow
};

void WriteGroupSolutionsHeader(RecordWriter& out,
                               const GroupSolutionsHeader& header);
// Writes one group's NCOMP values (10E10.4) from a new record. An empty
// span writes nothing.
void WriteGroupSolution(RecordWriter& out, std::span<const float> values);

// Reads the header free-format. kEndOfFile on an empty file (UNITFLD then
// ends quietly); on kMalformed the fields read so far are stored.
[[nodiscard]] ReadStatus TryReadGroupSolutionsHeader(
    RecordReader& in, GroupSolutionsHeader& header);
void ReadGroupSolutionsHeader(
    RecordReader& in, GroupSolutionsHeader& header,
    std::source_location where = std::source_location::current());
// Reads one group's values.size() values in (10E10.4) from a new record.
[[nodiscard]] ReadStatus TryReadGroupSolution(RecordReader& in,
                                              std::span<float> values);
void ReadGroupSolution(
    RecordReader& in, std::span<float> values,
    std::source_location where = std::source_location::current());

// INPUT.AUX's first record.
struct DistributedInputHeader {
  float value1 = 0;  // carried
  float value2 = 0;  // carried
  int32_t n = 0;     // > 0 scaled, 0 unscaled
};

// Writes record 1 and the NX rows of `values` (knot (I, J) at
// values[KnotIndex - 1], at least dims.nxy values).
void WriteDistributedInput(RecordWriter& out,
                           const DistributedInputHeader& header,
                           const GridDims& dims, std::span<const float> values);
void ReadDistributedInputHeader(
    RecordReader& in, DistributedInputHeader& header,
    std::source_location where = std::source_location::current());
// Reads the NY values of one grid row into `row` (row.size() values).
void ReadDistributedInputRow(
    RecordReader& in, std::span<float> row,
    std::source_location where = std::source_location::current());

// SCALE.AUX's first record, NSC, and its scale records.
void WriteScaleCount(RecordWriter& out, int32_t nsc);
void WriteScaleRecord(RecordWriter& out, std::span<const float> values);
[[nodiscard]] int32_t ReadScaleCount(
    RecordReader& in,
    std::source_location where = std::source_location::current());
// Reads values.size() values from a new record; with an empty span one
// record is skipped (an end of file there is still the run-time error).
void ReadScaleRecord(
    RecordReader& in, std::span<float> values,
    std::source_location where = std::source_location::current());

}  // namespace common
