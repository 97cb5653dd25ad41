// The concentration-field files (REZUL.AUX, REZUL0.AUX to REZUL9.AUX; UNITFLD
// writes REZUL1.AUX to REZUL3.AUX) and the trace damping file TRAGOVI.AUX.
//
// A concentration-field file is a sequence of blocks, one per field, with no
// record between blocks and none after the last:
//   header (3E12.4,I4): CMIN, CMAX, DECAY, INDEX
//   for I = 1 to NX: CF(I, 1) .. CF(I, NY) in (5E12.6), each row beginning on
//   a new record, so a row takes ceil(NY/5) records (NY = 12: 5, 5, 2 values)
// CMIN = 0.1, CMAX = 25, DECAY = 0.00002, INDEX = 7 give the header
//   "   .1000E+00   .2500E+02   .2000E-04   7"
// and a row value of -1.23456 fills its field: "-.123456E+01", touching the
// value before it. Readers take the header free-format and the rows with
// their fixed widths.
//
// TRAGOVI.AUX holds, for each trace line of OPBOVAL.AUX in file order, the
// NSTEPS + 1 damping values of the line's knots in (10E10.4), each line's
// values beginning on a new record.
//
// Whole-field routines take `field` with the value of knot (I, J) at
// field[KnotIndex - 1]; it must hold at least NX*NY values (fewer is a
// run-time error kIndexOutOfBounds). A grid with NY < 1 has empty rows, which
// are neither written nor read.
#pragma once

#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "common/grid.h"
#include "common/records.h"

namespace common {

inline constexpr std::string_view kConcentrationHeaderFormat = "(3E12.4,I4)";
inline constexpr std::string_view kConcentrationRowFormat = "(5E12.6)";
inline constexpr std::string_view kTraceDampingFormat = "(10E10.4)";

// The header of one block.
struct ConcentrationHeader {
  float cmin = 0.0f;   // smallest value over the knots that are not land
  float cmax = 0.0f;   // largest value over the knots that are not land
  float decay = 0.0f;  // decay rate of the field, 1/s
  int32_t index = 0;   // number of the block among all files
};

// How many header values a reader takes: REZUL.AUX (written outside the
// system) is read for CMIN, CMAX and DECAY only; the unit-load files for all
// four. Either way the rest of the header record is skipped.
enum class HeaderValues { kThree, kFour };

// Writes one block: the header record, then the NX rows of `field`.
void WriteConcentrationBlock(
    RecordWriter& out, const GridDims& dims, const ConcentrationHeader& header,
    std::span<const float> field,
    std::source_location where = std::source_location::current());

// Reads the next block. The header is read free-format; at an end of file or
// an unreadable header the status is returned (kEndOfFile: no block left,
// kMalformed: the header cannot be read) and `header` and `field` hold what
// was read so far. With kThree, header.index is left as it was. Once the
// header is read, the NX rows are read into `field`: an end of file or a
// malformed value there is a run-time error "READ(NAME)".
[[nodiscard]] ReadStatus TryReadConcentrationBlock(
    RecordReader& in, const GridDims& dims, HeaderValues values,
    ConcentrationHeader& header, std::span<float> field,
    std::source_location where = std::source_location::current());

// Writes the damping values of one trace line (NSTEPS + 1 values).
void WriteTraceDamping(RecordWriter& out, std::span<const float> damping);

// Reads the damping values of the next trace line: damping.size() values in
// (10E10.4) from a new record. An end of file or a malformed value is a
// run-time error "READ(NAME)".
void ReadTraceDamping(
    RecordReader& in, std::span<float> damping,
    std::source_location where = std::source_location::current());

}  // namespace common
