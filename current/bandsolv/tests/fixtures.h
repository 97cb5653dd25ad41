// Test fixtures of the banded solver: grids, the station files, reading
// vector files back, and an independent double-precision solve.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/domain_grid.h"
#include "common/station_files.h"
#include "testing/harness.h"

namespace bandsolv::testing {

// A mask of NX x NY Water knots inside a ring of Outside knots `border`
// knots wide.
common::DomainGrid OpenWater(int32_t nx, int32_t ny, int32_t border = 0);

// Writes ADJUST.AUX (through the grid stage's writer), with `stations` as
// point records of type 0.
void WriteAdjust(const harness::WorkDir& dir, common::DomainGrid grid,
                 const std::vector<common::Station>& stations = {});
// Writes PARAM.AUX: the counts and the station records.
void WriteParam(const harness::WorkDir& dir, const common::GroupCounts& counts,
                const std::vector<common::Station>& stations);
// `n` stations on the knots (3 + k, 3 + k) with small currents.
std::vector<common::Station> SomeStations(int32_t n);
// Writes DESNA.AUX with one vector per entry of `vectors` (header L).
void WriteDesna(const harness::WorkDir& dir,
                const std::vector<std::vector<float>>& vectors);
// Right-hand sides of NN values each that differ from vector to vector.
std::vector<std::vector<float>> SomeRightHandSides(int32_t nrhs, int32_t nn);

// A vector file read back: each header's first integer and the values.
struct VectorFile {
  std::vector<int32_t> headers;
  std::vector<std::vector<float>> values;
};
// Reads every vector of `name` with `nn` values each (DESNA.AUX, RJESE.AUX).
VectorFile ReadVectors(const harness::WorkDir& dir, const std::string& name,
                       int32_t nn);

// The unknown numbering of a grid (NN and the numbers at KnotIndex - 1).
struct Numbering {
  int32_t nn = 0;
  std::vector<int32_t> numbers;
};
Numbering NumberGrid(const common::DomainGrid& grid, bool pier_rule);

// Solves the stiffness system of the numbering for `rhs` in double
// precision: the stencil entries computed from the fractions in double, a
// dense Cholesky factorisation.
std::vector<std::vector<double>> SolveInDouble(
    const common::DomainGrid& grid, const Numbering& numbering,
    const std::vector<std::vector<float>>& rhs);

// Largest |x - reference| over a solution, relative to the largest
// |reference| (the plain error when the reference is all zero).
double RelativeError(const std::vector<float>& x,
                     const std::vector<double>& reference);
// As RelativeError for values printed in E10.4: each value may first be off
// by half a unit of its fourth digit.
double PrintedRelativeError(const std::vector<float>& printed,
                            const std::vector<double>& reference);
// What a single-precision reduction may lose against the double solve: the
// rounding grows with the number of rows.
double SolveTolerance(int32_t nn);

}  // namespace bandsolv::testing
