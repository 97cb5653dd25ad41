// The batch and side files of the concentration package: OPERAT.AUX (the
// deferred B-points), PREGLED.AUX (the group of every B-point), FLOFLX.AUX
// (the flow points), ULAZ.AUX (the point-source inputs) and OPBOVAL.AUX (the
// open-boundary and trace lines), with one reader and one writer for each.
//
// Layouts (every record ends with CR LF; readers read free-format):
//   OPERAT.AUX   no header; one DeferredRecord per record in
//                (2I4,E11.4,I4,2E11.4,E11.4): I, J, value, group, two carried
//                values, ConcentrationRatio
//   PREGLED.AUX  one group number per record in (10I4)
//   FLOFLX.AUX   I, J, Q (m3/s) per record; Q >= 0 an inflow, Q < 0 an
//                outflow; at most kMaxFlowPoints records are read
//   ULAZ.AUX     record 1: two integers (the second the number of scale
//                records); then one real per record, the input (kg/day) of
//                each point source of positive type in the order of those
//   OPBOVAL.AUX  I0, J0, DI, DJ, STEP, N, a value, the BoundaryLineKind per
//                record; the knots of a line are
//                (I0 + m*STEP*DI, J0 + m*STEP*DJ) for m = 0..N
//
//   WriteDeferredRecord({12, 7, 1.5f, 6, {0.25, -2.0}, 0.125f})
//     -> "  12   7  .1500E+01   6  .2500E+00 -.2000E+01  .1250E+00"
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <string_view>
#include <vector>

#include "common/records.h"

namespace common {

// ---- OPERAT.AUX ----

inline constexpr std::string_view kDeferredRecordFormat =
    "(2I4,E11.4,I4,2E11.4,E11.4)";

// A B-point whose group waits for a later batch.
struct DeferredRecord {
  int32_t i = 0;
  int32_t j = 0;
  float value = 0;  // BPointValue
  int32_t group = 0;
  std::array<double, 2> carried{};  // CarriedValues
  float ratio = 0;                  // ConcentrationRatio
};

// Reads the next record's seven values. False at the end of the file (also
// when it comes inside a record: the values read so far are then not used);
// a malformed value: RunTimeError kInvalidNumber "READ(NAME)".
[[nodiscard]] bool ReadDeferredRecord(
    RecordReader& reader, DeferredRecord& record,
    std::source_location where = std::source_location::current());
void WriteDeferredRecord(RecordWriter& writer, const DeferredRecord& record);

// ---- PREGLED.AUX ----

// Creates `name` new (an existing file: RunTimeError kFileExists) and writes
// one record (10I4) per group number.
void WriteGroupList(
    std::string_view name, std::span<const int32_t> groups,
    std::source_location where = std::source_location::current());
// Reads `count` group numbers, free-format, one record each, from `name`,
// which must exist (missing: RunTimeError kFileNotFound "OPEN(NAME)"); a
// missing record or a malformed value: RunTimeError "READ(NAME)".
std::vector<int32_t> ReadGroupList(
    std::string_view name, int32_t count,
    std::source_location where = std::source_location::current());

// ---- FLOFLX.AUX ----

inline constexpr int32_t kMaxFlowPoints = 20;

struct FlowPointRecord {
  int32_t i = 0;
  int32_t j = 0;
  float q = 0;  // discharge (m3/s); not negative: an inflow
  bool IsInflow() const { return q >= 0.0f; }
};

// Reads up to kMaxFlowPoints records from the reader's position, stopping
// early at the end of the file (also inside a record, whose values are then
// dropped); a malformed value: RunTimeError "READ(NAME)".
std::vector<FlowPointRecord> ReadFlowPoints(
    RecordReader& reader,
    std::source_location where = std::source_location::current());
// As above from the file `name`; nullopt when it cannot be opened for
// reading. (Callers that test "exists" in the suite's sense probe
// platform::FileExists first.)
std::optional<std::vector<FlowPointRecord>> ReadFlowPointsIfReadable(
    std::string_view name = "FLOFLX.AUX",
    std::source_location where = std::source_location::current());
// One record I, J, Q written free-format (the outside stages' form).
void WriteFlowPoint(RecordWriter& writer, const FlowPointRecord& record);

// ---- ULAZ.AUX ----

// Record 1 of ULAZ.AUX.
struct InputFactorHeader {
  int32_t first = 0;
  int32_t scale_records = 0;  // the number of scale records (CONCSOLV)
};

// The point-source inputs read one by one, as a program needs them.
class InputFactorList {
 public:
  // Opens `name`; a file that cannot be opened: RunTimeError kFileNotFound
  // "OPEN(NAME)" at the caller's position.
  static InputFactorList Open(
      std::string_view name = "ULAZ.AUX",
      std::source_location where = std::source_location::current());
  // Nullopt when `name` cannot be opened for reading.
  static std::optional<InputFactorList> OpenIfReadable(
      std::string_view name = "ULAZ.AUX");
  explicit InputFactorList(RecordReader reader) : reader_(std::move(reader)) {}

  // Record 1, free-format; end of file or a malformed value: RunTimeError.
  InputFactorHeader ReadHeader(
      std::source_location where = std::source_location::current());
  // Skips record 1; end of file: RunTimeError kEndOfFile "READ(NAME)".
  void SkipHeader(std::source_location where = std::source_location::current());
  // The next input, free-format, one record; end of file or a malformed
  // value: RunTimeError "READ(NAME)".
  float NextFactor(
      std::source_location where = std::source_location::current());

  RecordReader& reader() { return reader_; }

 private:
  RecordReader reader_;
};

// Writes record 1 and one record per factor, free-format (the outside
// stages' form), to a file created new.
void WriteInputFactorList(
    std::string_view name, const InputFactorHeader& header,
    std::span<const float> factors,
    std::source_location where = std::source_location::current());

// ---- OPBOVAL.AUX ----

// The kinds of a boundary line.
struct BoundaryLineKind {
  enum : int32_t { Advective = 1, Diffusive = 2, Trace = 3 };
};

// One record of OPBOVAL.AUX.
struct BoundaryLineRecord {
  int32_t i0 = 0;
  int32_t j0 = 0;
  int32_t di = 0;
  int32_t dj = 0;
  int32_t step = 0;
  int32_t n = 0;     // number of steps: the line has n + 1 knots
  float value = 0;   // not used by the programs of the suite
  int32_t kind = 0;  // BoundaryLineKind
};

// Reads the next record's eight values. False at the end of the file (also
// inside a record); a malformed value: RunTimeError "READ(NAME)".
[[nodiscard]] bool ReadBoundaryLine(
    RecordReader& reader, BoundaryLineRecord& record,
    std::source_location where = std::source_location::current());
// Up to `max_records` records from `name`, stopping early at the end of the
// file. A file that cannot be opened: RunTimeError kFileNotFound.
std::vector<BoundaryLineRecord> ReadBoundaryLineList(
    std::string_view name, int32_t max_records,
    std::source_location where = std::source_location::current());
// One record, free-format (the outside stages' form).
void WriteBoundaryLine(RecordWriter& writer, const BoundaryLineRecord& record);

}  // namespace common
