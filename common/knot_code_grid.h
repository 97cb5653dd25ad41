// The concentration model input files (ZATOM.AUX, ZATON.BAU, ZATOX.AUX,
// ZATON.AUX): grid header, KnotCode mask, parameter record, count record and
// source records, with one reader and one writer for each record kind.
//
// Layout, in this order (every record ends with CR LF):
//   header      NX, NY, H (km)               written (2I4,E11.4)
//   mask        for I = 1..NX the NY digits of J = 1..NY in (80I1); a row of
//               more than 80 digits goes on over further records, and every
//               row starts on a new record: NX * ceil(NY/80) records
//   parameters  DK, DECAY, C0, DREF          written (4E15.6)
//   counts      five or six integers         written (10I4)
//   sources     the files' own source records (below)
// Every record but the mask rows is read free-format: a read starts on a new
// record and skips the rest of the record after its last value.
//
//   WriteKnotCodeHeader({10, 100, 5000}, 0.25f) -> "  10 100  .2500E+00"
//   WriteModelCounts({0, 3, 0, 0, 1, 2})        -> "   0   3   0   0   1   2"
//   a mask row of NY = 100                      -> a record of 80 digits and
//                                                  one of 20
//
// The programs read and write the files in pieces of their own (LOADFIT reads
// ZATOM.AUX three times, UNITFLD reads fewer values than CONCSOLV), so the
// readers come as steps that a program composes; each reader stands after
// what it read. End of file or a malformed number inside a record that must
// be there is a RunTimeError "READ(NAME)" with the caller's source position.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "common/grid.h"
#include "common/records.h"

namespace common {

// The digits of the concentration model's mask. The solver treats 5 and
// above like OpenBoundary.
struct KnotCode {
  enum : int32_t {
    Land = 0,
    Computational = 1,
    ClosedBoundary = 2,
    OpenBoundary = 3,
    SourceKnot = 4,
  };
};

// The layouts the writers use.
inline constexpr std::string_view kKnotCodeHeaderFormat = "(2I4,E11.4)";
inline constexpr std::string_view kKnotCodeMaskFormat = "(80I1)";
inline constexpr std::string_view kModelParametersFormat = "(4E15.6)";
inline constexpr std::string_view kModelCountsFormat = "(10I4)";
inline constexpr std::string_view kBPointRecordFormat = "(2I4,E11.4,I4,2E11.4)";
inline constexpr std::string_view kGroupSourceRecordFormat =
    "(2I4,E11.4,I4,2E11.4,2I4,E11.4)";

// The width of a copied line (the A80 records of ZATON.BAU, ZATOX.AUX and
// ZATON.AUX).
inline constexpr int32_t kCopiedLineWidth = 80;

// The parameter record.
struct ModelParameters {
  float dk = 0;     // diffusion coefficient (cm2/s)
  float decay = 0;  // decay rate (1/s)
  float c0 = 0;     // background concentration
  float dref = 0;   // reference depth (m)
};

// The count record: five or six integers whose meaning depends on the file
// (ZATOM.AUX N1..N5; ZATON.BAU N1, N2, N5, N5, N5; ZATOX.AUX 0, NR, 0, 0, NF,
// NGX; ZATON.AUX NI, N2, 0, 0, 0).
struct ModelCounts {
  static constexpr int32_t kMaxValues = 6;
  std::array<int32_t, kMaxValues> values{};
  int32_t size = 5;  // how many of `values` the record holds
};

// A B-point: its knot, observed value, group and the two carried values
// (passed on unchanged; read and written in double precision).
struct BPointRecord {
  int32_t i = 0;
  int32_t j = 0;
  float value = 0;  // BPointValue
  int32_t group = 0;
  std::array<double, 2> carried{};  // CarriedValues
};

// A point source: its knot, value and type (positive, 0 or negative).
struct PointSourceRecord {
  int32_t i = 0;
  int32_t j = 0;
  float value = 0;
  int32_t type = 0;
};

// A source record of ZATOX.AUX, nine values: for a B-point the computational
// knot carrying its unit load, its share, its group in the batch, its carried
// values, its own knot and its ConcentrationRatio; for a point source its
// knot, its input value, group 1, 0.0, 0.0, knot (1, 1) and 0.0.
struct GroupSourceRecord {
  int32_t source_i = 0;
  int32_t source_j = 0;
  float value = 0;  // SourceShare, or the point source's input
  int32_t group = 0;
  std::array<double, 2> carried{};
  int32_t bpoint_i = 0;
  int32_t bpoint_j = 0;
  float ratio = 0;  // ConcentrationRatio
};

// The number of records that one mask row takes: ceil(NY/80), at least 1 (a
// row of NY < 1 still takes its record).
int32_t MaskRecordsPerRow(int32_t ny);
// The number of records of the whole mask: NX * MaskRecordsPerRow(NY) (0 for
// NX < 1). Overflow of the product: RunTimeError kIntegerOverflow.
int32_t MaskRecordCount(
    const GridDims& dims,
    std::source_location where = std::source_location::current());

// A line as its first 80 characters, padded with blanks on the right to 80.
std::string CopiedLine(std::string_view line);
// Writes CopiedLine(line) as one record.
void WriteCopiedLine(RecordWriter& writer, std::string_view line);

// ---- Reading, step by step ----

// The header, free-format: NX, NY and, with `with_spacing`, H (else `h` is
// left as it is and the rest of the record is skipped). Sets dims.nxy only
// when NX*NY fits 32 bits (else 0).
void ReadKnotCodeHeader(
    RecordReader& reader, GridDims& dims, float& h, bool with_spacing = true,
    std::source_location where = std::source_location::current());

// The mask rows into `codes`, the code of knot (I, J) at
// codes[KnotIndex - 1] (the layout of CheckedArray::data()). A grid whose
// NX*NY exceeds codes.size() is refused before anything is stored:
// RunTimeError kIndexOutOfBounds. With NX or NY below 1 nothing is stored (a
// row of NY < 1 still takes one record). A blank column reads as 0; a
// character that is not a digit or an end of file: RunTimeError.
void ReadKnotCodeMask(
    RecordReader& reader, const GridDims& dims, std::span<int8_t> codes,
    std::source_location where = std::source_location::current());
void ReadKnotCodeMask(
    RecordReader& reader, const GridDims& dims, std::span<int32_t> codes,
    std::source_location where = std::source_location::current());

// Skips the MaskRecordCount(dims) mask records as text; end of file before
// the last: RunTimeError kEndOfFile "READ(NAME)".
void SkipKnotCodeMask(
    RecordReader& reader, const GridDims& dims,
    std::source_location where = std::source_location::current());

// The parameter record, free-format: the first `how_many` (1..4) of DK,
// DECAY, C0, DREF; the others keep their values.
ModelParameters ReadModelParameters(
    RecordReader& reader, int32_t how_many = 4,
    std::source_location where = std::source_location::current());

// The count record, free-format: the first `how_many` (1..6) values; the
// others are 0 and size = how_many.
ModelCounts ReadModelCounts(
    RecordReader& reader, int32_t how_many,
    std::source_location where = std::source_location::current());

// One B-point record, free-format: I, J, value, group and, with
// `with_carried`, the two carried values (else they stay 0 and the rest of
// the record is skipped).
BPointRecord ReadBPointRecord(
    RecordReader& reader, bool with_carried = true,
    std::source_location where = std::source_location::current());

// One point-source record, free-format: I, J, value, type.
PointSourceRecord ReadPointSourceRecord(
    RecordReader& reader,
    std::source_location where = std::source_location::current());

// One ZATOX.AUX source record, free-format, its first `how_many` values in
// the order of the layout: 3 (I, J, value: UNITFLD's special records), 6 (up
// to the carried values: CONCSOLV) or 9 (all: UNITFLD). Fields not read stay
// 0.
GroupSourceRecord ReadGroupSourceRecord(
    RecordReader& reader, int32_t how_many = 9,
    std::source_location where = std::source_location::current());

// ---- Writing ----

// The header NX, NY, H in (2I4,E11.4).
void WriteKnotCodeHeader(RecordWriter& writer, const GridDims& dims, float h);
// The mask rows of `codes` (layout as for ReadKnotCodeMask) in (80I1), one
// group of records per I. Nothing is written for NX < 1; a row of NY < 1 is
// an empty record. A grid whose NX*NY exceeds codes.size() is a programming
// fault and aborts.
void WriteKnotCodeMask(RecordWriter& writer, const GridDims& dims,
                       std::span<const int8_t> codes);
void WriteKnotCodeMask(RecordWriter& writer, const GridDims& dims,
                       std::span<const int32_t> codes);
// DK, DECAY, C0, DREF in (4E15.6).
void WriteModelParameters(RecordWriter& writer, const ModelParameters& p);
// The first counts.size values in (10I4), on one record.
void WriteModelCounts(RecordWriter& writer, const ModelCounts& counts);
// I, J, value, group, carried values in (2I4,E11.4,I4,2E11.4).
void WriteBPointRecord(RecordWriter& writer, const BPointRecord& record);
// A point source of ZATON.AUX in the B-point layout: I, J, value, type, 0.0,
// 0.0.
void WritePointSourceRecord(RecordWriter& writer,
                            const PointSourceRecord& record);
// The nine values in (2I4,E11.4,I4,2E11.4,2I4,E11.4).
void WriteGroupSourceRecord(RecordWriter& writer,
                            const GroupSourceRecord& record);

}  // namespace common
