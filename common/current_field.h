// The current-field file (DRAGA.AUX, GLOBAL.AUX and the DRAGA1.AUX to
// DRAGA3.AUX copies): U and V of every knot in cm/s.
//
// For I = 1 to NX: the NY values U(I, 1..NY) in (10E8.2), then the NY values
// V(I, 1..NY) in (10E8.2); each of the 2*NX groups begins on a new record and
// holds ten values per record, the last record of a group the rest. Nothing
// else is in the file. 12.0 is written " .12E+02", -3.5 "-.35E+01", 0
// " .00E+00".
//
// A grid with NY < 1 holds no values: its file has no records, and an empty
// group (an empty row span) is neither written nor read.
//
// Whole-field routines take `fields` laid out as two whole-grid fields: U of
// knot (I, J) at fields[KnotIndex - 1], V at fields[NXY + KnotIndex - 1]
// (FieldIndex of fields 1 and 2, counted from 0).
#pragma once

#include <source_location>
#include <span>
#include <string_view>

#include "common/grid.h"
#include "common/records.h"

namespace common {

// The layout of one group of the field (one U or one V row).
inline constexpr std::string_view kCurrentFieldRowFormat = "(10E8.2)";

// Writes the U group and then the V group of one grid row I; `u_row` and
// `v_row` hold the NY values of J = 1 to NY.
void WriteCurrentFieldRow(RecordWriter& out, std::span<const float> u_row,
                          std::span<const float> v_row);

// Reads the U group and then the V group of one grid row into `u_row` and
// `v_row` (NY values each). An end of file or a malformed value is a
// run-time error "READ(NAME)".
void ReadCurrentFieldRow(
    RecordReader& in, std::span<float> u_row, std::span<float> v_row,
    std::source_location where = std::source_location::current());

// As ReadCurrentFieldRow, but gives back the outcome; on kEndOfFile or
// kMalformed the values read so far are stored and the rest keep what they
// held.
[[nodiscard]] ReadStatus TryReadCurrentFieldRow(RecordReader& in,
                                                std::span<float> u_row,
                                                std::span<float> v_row);

// Writes all NX row pairs of `fields` (layout above) to `out`; the caller
// creates the file (new or replacing) and closes it.
void WriteCurrentField(RecordWriter& out, const GridDims& dims,
                       const float* fields);

// Reads the whole field of file `name` into `fields` (layout above, 2*NXY
// values). False, with `fields` untouched, when the file cannot be opened for
// reading; an end of file or a malformed value is a run-time error. With
// NY < 1 nothing is read: only whether the file opens counts.
[[nodiscard]] bool ReadCurrentField(
    std::string_view name, const GridDims& dims, float* fields,
    std::source_location where = std::source_location::current());

}  // namespace common
