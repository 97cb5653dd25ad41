// Test fixtures of the concentration solver: basins written as ZATOX.AUX,
// currents, ZAGA.AUX read back, and an independent double-precision solve.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/grid.h"
#include "common/knot_code_grid.h"
#include "concentration/concsolv/concsolv.h"
#include "testing/harness.h"

namespace concsolv::testing {

// The contents of a ZATOX.AUX.
struct Basin {
  common::GridDims dims;
  float h_km = 0.1f;
  std::vector<int32_t> codes;  // KnotCode at KnotIndex - 1
  common::ModelParameters parameters{1000.0f, 1.0e-5f, 2.0f, 10.0f};
  // F1, NS, F3, F4, NF, NGX; NS is set from `sources` when written unless
  // ns_override says otherwise.
  std::vector<int32_t> counts{0, 0, 0, 0, 0, 1};
  std::optional<int32_t> ns_override;
  std::vector<common::GroupSourceRecord> sources;

  int32_t& Code(int32_t i, int32_t j) {
    return codes[common::KnotIndex(dims, i, j) - 1];
  }
};

// NX x NY knots: computational inside, land on the frame.
Basin WalledBasin(int32_t nx, int32_t ny);
// As WalledBasin with the frame row I = NX an open boundary (code 3).
Basin OpenEndedBasin(int32_t nx, int32_t ny);
// A source record of the solver's file: knot, strength, group.
common::GroupSourceRecord Source(int32_t i, int32_t j, float q, int32_t group);

// Writes ZATOX.AUX through the common writers (replacing an existing one).
void WriteZatox(const harness::WorkDir& dir, const Basin& basin);
// Writes DRAGA.AUX: U and V (cm/s) at KnotIndex - 1.
void WriteCurrents(const harness::WorkDir& dir, const common::GridDims& dims,
                   const std::vector<float>& u, const std::vector<float>& v);

// The equation numbers of a basin, as a reader of ZAGA.AUX recovers them.
std::vector<int32_t> EquationNumbers(const Basin& basin, int32_t& ncomp);

// ZAGA.AUX read back.
struct Zaga {
  std::vector<std::string> lines;  // without CR LF
  float dk = 0;
  float decay = 0;
  int32_t ng = 0;
  std::vector<std::vector<float>> groups;
};
Zaga ReadZaga(const harness::WorkDir& dir, int32_t ncomp);

// The set-up's hand-over built in memory: numbering, band and Peclet numbers
// from currents in cm/s (none: zero), H in cm.
Problem MakeProblem(const Basin& basin, const std::vector<float>& u = {},
                    const std::vector<float>& v = {});

// Solves the N x N matrix `m` (row by row) for every right-hand side of
// `rhs` in double precision: Gaussian elimination with partial pivoting.
std::vector<std::vector<double>> SolveDenseInDouble(
    int32_t n, std::vector<double> m, std::vector<std::vector<double>> rhs);

// Solves the basin's equations in double precision, independently of the
// program: coefficients from the exact fitted form in double (the series
// only where S is tiny), a dense matrix and SolveDenseInDouble. `rhs[g]`
// holds group g's right-hand side in equation order.
std::vector<std::vector<double>> SolveInDouble(
    const Basin& basin, const std::vector<float>& u,
    const std::vector<float>& v, const std::vector<std::vector<double>>& rhs);

// Largest |x - reference| relative to the largest |reference|, where each
// printed value may first be off by half a unit of its fourth digit.
double PrintedRelativeError(const std::vector<float>& printed,
                            const std::vector<double>& reference);

// The lines of console text as the screen shows them: split at line ends,
// each line what follows its last carriage return.
std::vector<std::string> ShownLines(const std::string& console);

}  // namespace concsolv::testing
