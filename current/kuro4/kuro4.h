// KURO4, the current-field stage: its state and its phases.
//
// KURO4 builds the depth-averaged current field from an optional start field
// (GLOBAL.AUX), the base stream function (TEMEL1.AUX, TEMEL2.AUX and the base
// solution of RJESE.AUX) and the island patterns (OTOK.AUX with their
// solutions), fits it to the station measurements with the representers of
// RJESE.AUX, and writes DRAGA.AUX, the list of accepted data and DOPUN1.AUX.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "common/checked.h"
#include "common/console.h"
#include "common/grid.h"
#include "common/progress_word.h"
#include "common/records.h"
#include "common/station_files.h"

namespace kuro4 {

// Table sizes.
inline constexpr int32_t kStationTable = 30;   // station entries
inline constexpr int32_t kStationsRead = 20;   // station records of PARAM.AUX
inline constexpr int32_t kStationsInFit = 15;  // 30 observations
inline constexpr int32_t kPostTable = 30;      // current posts, classes 1-9
inline constexpr int32_t kScratchSize = 2500;  // one solution or field row
inline constexpr int32_t kRepresenterSize = 60000;
inline constexpr int32_t kObservations = 2 * kStationsInFit;
inline constexpr int32_t kIslands = 9;

// The real fields, addressed with FieldIndex.
inline constexpr int32_t kFieldU = 1;
inline constexpr int32_t kFieldV = 2;
inline constexpr int32_t kStreamFunction = 3;
inline constexpr int32_t kPatternField = 4;
// The knot fields.
inline constexpr int32_t kMaskField = 1;
inline constexpr int32_t kUnknownField = 2;

// A station of the fit; a disabled station sits on knot (1, 1).
struct StationEntry {
  int32_t i = 0;
  int32_t j = 0;
  float u = 0;  // measured current, cm/s
  float v = 0;
};

// A current post of ADJUST.AUX; class 0 once disabled.
struct CurrentPost {
  int32_t i = 0;
  int32_t j = 0;
  float u = 0;  // measured current, cm/s
  float v = 0;
  int32_t post_class = 0;
};

struct State {
  common::GridDims dims;
  // Field 1: the DomainCode mask; field 2: the unknown number of every knot.
  common::CheckedArray<int32_t, 2 * common::MaxKnots> knots{"KNOT"};
  int32_t nunk = 0;
  // U, V (cm/s), the StreamFunction and the PatternField.
  common::CheckedArray<float, 4 * common::MaxKnots> fields{"FIELD"};
  // RelativeDepth at KnotIndex, used when `topography` is set.
  common::CheckedArray<float, common::MaxKnots> relative_depth{"DEPTH"};
  bool topography = false;

  common::GroupCounts counts{};  // G1..G10
  common::CheckedArray<StationEntry, kStationTable> stations{"STATION"};
  int32_t nst = 0;
  common::CheckedArray<CurrentPost, kPostTable> posts{"POST"};
  int32_t npt = 0;
  int32_t n0 = 0;                                    // G points of ADJUST.AUX
  std::array<int32_t, kIslands + 1> class_counts{};  // record-2 count, 1..9

  common::CheckedArray<float, kScratchSize> scratch{"SCRATCH"};
  common::CheckedArray<float, kRepresenterSize> representers{"REPRES"};

  common::ProgressWord progress;
  double eps = 1.0e-7;

  // Accessors by knot; a knot whose index overflows or lies beyond the array
  // is a run-time error at `where`.
  int32_t& Mask(int32_t i, int32_t j,
                std::source_location where = std::source_location::current()) {
    return knots(common::CheckedFieldIndex(dims, kMaskField, i, j, where),
                 where);
  }
  int32_t& Unknown(
      int32_t i, int32_t j,
      std::source_location where = std::source_location::current()) {
    return knots(common::CheckedFieldIndex(dims, kUnknownField, i, j, where),
                 where);
  }
  float& Field(int32_t k, int32_t i, int32_t j,
               std::source_location where = std::source_location::current()) {
    return fields(common::CheckedFieldIndex(dims, k, i, j, where), where);
  }
  // The NY values of row I of field k (1-4) of the real fields.
  std::span<float> FieldRow(int32_t k, int32_t i);
  // The first `count` values of the scratch vector (a run-time error beyond
  // its size).
  std::span<float> Scratch(int32_t count);
};

// Where a velocity would be divided by a depth of 0.
struct ZeroDepthAtKnot {
  int32_t i;
  int32_t j;
};

// ---- Inputs (inputs.cpp) ----

// PARAM.AUX: false when it cannot be opened.
[[nodiscard]] bool ReadStations(State& state);
// ADJUST.AUX: dimensions, counts, mask and current posts.
void ReadDomain(State& state);
// REARR.AUX, when it can be opened: the edits of the measurements.
void ApplyMeasurementEdits(State& state);
// GLOBAL.AUX into U and V; false when it cannot be opened.
[[nodiscard]] bool ReadStartField(State& state, common::StageConsole& console);
// Numbers the unknown knots (OPIER.AUX switches the rule).
void NumberUnknowns(State& state);
enum class DepthOutcome {
  kReady,          // no TOPOGH.AUX, or the relative depths are set
  kNoMeanDepth,    // TOPOGH.AUX without SLOJ.AUX
  kZeroMeanDepth,  // SLOJ.AUX gives 0: no depth can be made relative
};
// TOPOGH.AUX and SLOJ.AUX into the RelativeDepth and its flag.
[[nodiscard]] DepthOutcome ReadDepths(State& state,
                                      common::StageConsole& console);

// ---- Velocities (velocity.cpp) ----

// -0.5, 0 or +0.5 by the sign of n.
float HalfSign(int32_t n);
// The velocity of knot (I, J) from the StreamFunction (selector 1) or the
// PatternField (any other selector), divided by the RelativeDepth when the
// topography flag is set; a divisor of 0 throws ZeroDepthAtKnot.
void VelocityFromStreamFunction(State& state, int32_t i, int32_t j, float& u,
                                float& v, int32_t selector);
// Corner and coast rules on the mask, one pass each.
void ApplyCornerRule(State& state);
void ApplyCoastRule(State& state);
// Mirrors field k across the open boundary, at the diagonals outside.
void ReflectAtOpenBoundary(State& state, int32_t k);
// The four passes after the island fit: corner, coast, reflection of the
// StreamFunction, and its velocities added to U and V.
void AddStreamVelocities(State& state, common::StageConsole& console);

// ---- Stream function and islands (stream_function.cpp) ----

// false: TEMEL1.AUX missing while G1 is non-zero (closing steps). Ends the
// stage with return code 2 when OTOK.AUX lacks an island's block. A group
// counted G takes the first of its G solutions in RJESE.AUX and passes over
// the others.
[[nodiscard]] bool BuildStreamFunction(State& state,
                                       common::RecordReader& rjese,
                                       common::StageConsole& console);

// ---- Station fit (station_fit.cpp) ----

// Lowers NST to what the representer store and the fit matrix hold.
void ApplyMemoryRule(State& state, common::StageConsole& console);
// false: the system could not be solved (message, LOSE.AUX written).
[[nodiscard]] bool FitStations(State& state, common::RecordReader& rjese,
                               common::StageConsole& console);

// ---- Output (output.cpp) ----

// DRAGA.AUX, the list of accepted data and DOPUN1.AUX.
void WriteResults(State& state, common::StageConsole& console);

// The stage: exit code 0, or 2 on a bad OTOK.AUX.
int Run(std::string_view tail, common::StageConsole& console);

}  // namespace kuro4
