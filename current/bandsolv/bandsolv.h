// BANDSOLV: solves the stream-function system of the unknown knots for every
// right-hand side of DESNA.AUX and writes the solutions to RJESE.AUX.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/grid.h"
#include "common/station_files.h"
#include "current/bandsolv/band_matrix.h"

namespace bandsolv {

// What BANDSOLV takes from PARAM.AUX.
struct RightHandSideCount {
  common::GroupCounts groups{};  // G1..G10
  int32_t stations = 0;          // NST, station records counted (at most 19)
  // NRHS = G1 + ... + G10 + 2 * NST, without overflow.
  int64_t Total() const;
};

// The mask and numbering of the grid.
struct NumberedGrid {
  common::GridDims dims;
  std::vector<int32_t> mask;     // DomainCode at KnotIndex - 1
  std::vector<int32_t> numbers;  // unknown number at KnotIndex - 1, 0 for none
  int32_t nn = 0;
};

// Reads PARAM.AUX; nullopt after " Invalide file PARAM.AUX." (20 or more
// station records, or a negative count).
std::optional<RightHandSideCount> ReadParam(common::StageConsole& console);
// Reads NX, NY and the mask of ADJUST.AUX and numbers the unknowns; nullopt
// after " Too large numerical mesh." when NX * NY exceeds MaxKnots.
std::optional<NumberedGrid> ReadNumberedGrid(common::StageConsole& console);
// The two empty records and four 70-character records of the storage report.
void WriteStorageReport(common::StageConsole& console, int32_t nn,
                        int64_t entries);
// Reads the right-hand sides from DESNA.AUX into their columns; false when
// the file ends before the last header.
bool ReadRightHandSides(const BandLayout& layout, std::span<float> store);
// Writes RJESE.AUX (created new) from the solution columns.
void WriteSolutionFile(const BandLayout& layout, std::span<const float> store);

// The whole program.
int Run(std::string_view tail, common::StageConsole& console);

}  // namespace bandsolv
