// The depth field TOPOGH.AUX (DepthField): the depth in m of every knot,
// written outside the suite and read by KURO0, KURO4 and LOADFIT.
//
//   record 1  two reals, free-format, which the suite's programs do not use
//   rows      for I = 1 to NX the depths of J = 1 to NY in (10E10.4), each
//             row beginning on a new record: NY = 12 takes records of 10 and
//             2 values; a depth of 20 m is written " .2000E+02"
//
// Whole-field routines take `depth` with the depth of knot (I, J) at
// depth[KnotIndex - 1]. An end of file or a malformed value is a run-time
// error "READ(NAME)" with the caller's source position.
#pragma once

#include <source_location>
#include <span>
#include <string_view>

#include "common/grid.h"
#include "common/records.h"

namespace common {

inline constexpr std::string_view kDepthRowFormat = "(10E10.4)";

// Reads record 1 (its two values are dropped).
void ReadDepthFieldHeader(
    RecordReader& in,
    std::source_location where = std::source_location::current());
// Reads the NY depths of the next row into `row` (nothing for an empty row).
void ReadDepthRow(RecordReader& in, std::span<float> row,
                  std::source_location where = std::source_location::current());
// Reads record 1 and the NX rows. A `depth` shorter than NX*NY: run-time
// error kIndexOutOfBounds before anything is read.
void ReadDepthField(
    RecordReader& in, const GridDims& dims, std::span<float> depth,
    std::source_location where = std::source_location::current());

// Writes record 1 (0.0 twice, free-format) and the NX rows of `depth`.
void WriteDepthField(RecordWriter& out, const GridDims& dims,
                     std::span<const float> depth);

}  // namespace common
