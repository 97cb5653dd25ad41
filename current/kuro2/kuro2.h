// KURO2: turns every measuring station of ADJUST.AUX into two smeared
// point-pair right-hand sides appended to DESNA.AUX, and rewrites the station
// list of PARAM.AUX.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/checked.h"
#include "common/console.h"
#include "common/grid.h"
#include "common/station_files.h"

namespace kuro2 {

// The most stations taken from ADJUST.AUX.
inline constexpr int32_t kMaxStations = 50;
// The most vectors kept from an existing DESNA.AUX.
inline constexpr int32_t kMaxKeptVectors = 10;
// The size of RhsStore.
inline constexpr int32_t kRhsStoreSize = 100000;

// Everything one run holds, in the fixed arrays of the stage.
struct StationRun {
  common::BellParameters bell;
  int32_t smear_radius = 0;  // SmearRadius of bell.smear_reach
  common::GridDims dims;
  // Field 1: DomainCode at KnotIndex; field 2: unknown number at FieldIndex 2.
  common::CheckedArray<int32_t, 2 * common::MaxKnots> knots{"KNOT"};
  int32_t nn = 0;  // unknown knots
  common::CheckedArray<common::Station, kMaxStations> stations{"STATION"};
  int32_t nst = 0;               // stations read
  common::GroupCounts groups{};  // PARAM.AUX record 1
  // First header integer of each kept vector; the vectors are columns of rhs.
  common::CheckedArray<int32_t, kMaxKeptVectors> kept_headers{"KEPT"};
  int32_t kept = 0;
  // Vectors column by column: unknown n of column c at (c - 1) * NN + n.
  common::CheckedArray<float, kRhsStoreSize> rhs{"RHS"};
};

// Reads record 1 of TEMEL1.AUX; nullopt when the file cannot be opened.
std::optional<common::BellParameters> ReadBell();
// Reads NX, NY, the mask and the first stations of ADJUST.AUX into `run`.
void ReadDomain(StationRun& run);
// Clears field 2 and numbers the unknown knots (pier rule with OPIER.AUX).
void NumberUnknowns(StationRun& run);
// Reads the group counts of PARAM.AUX into `run`.
void ReadGroupCounts(StationRun& run);
// Reads up to G1 + ... + G10 vectors of DESNA.AUX into the first columns.
void ReadKeptVectors(StationRun& run, int32_t wanted);

// The unknown number of knot (I, J) (field 2).
int32_t UnknownNumber(StationRun& run, int32_t i, int32_t j);
// Column c of rhs as NN contiguous values, checked against the store.
std::span<float> RhsColumn(StationRun& run, int32_t c);

// BellFunction(X, Y) = 1 / (X^2 (1/T1^2) + Y^2 (1/T2^2) + 1).
float BellFunction(const common::BellParameters& bell, float x, float y);
// Adds the smeared point of strength `sign` at knot (I0, J0) to column c;
// false after " Too many data" when the column lies beyond RhsStore.
bool SmearPoint(StationRun& run, common::StageConsole& console, int32_t i0,
                int32_t j0, float sign, int32_t c);
// Rewrites DESNA.AUX: kept vectors, then the station vectors in passes of at
// most `pass_size` (even) vectors; false when the stage had to stop.
bool WriteRightHandSides(StationRun& run, common::StageConsole& console,
                         int32_t pass_size);
// Rewrites PARAM.AUX with the counts read and the station list.
void WriteParam(const StationRun& run);

// The whole program.
int Run(std::string_view tail, common::StageConsole& console);

}  // namespace kuro2
