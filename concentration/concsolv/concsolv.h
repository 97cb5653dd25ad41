// CONCSOLV: the steady advection-diffusion-decay concentration of the
// computational knots for up to five source groups at once, from ZATOX.AUX
// and the currents of DRAGA.AUX, written to ZAGA.AUX.
//
// The run, phase by phase:
//   ReadModelInput      ZATOX.AUX, the numbering, the input and size checks
//   ReadCurrents        DRAGA.AUX as cell Peclet numbers (zero without it)
//   SizeBand            the half-bandwidth scan and the band limits
//   AssembleEquations   the fitted equations in band storage
//   ReportSmallDiagonals, PlaceSources, AddDistributedInput
//   SolveBand           band elimination without pivoting, all groups at once
//   WriteGroupSolutionsFile (or WriteAbortMarker on the failure paths)
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/grid.h"

namespace concsolv {

// The limits of the stage's arrays.
inline constexpr int32_t kMaxComputationalKnots = 1500;
inline constexpr int32_t kBandStoreSize = 100000;  // BandMatrix values
inline constexpr int32_t kRowBufferSize = 100;     // the widest band NB
inline constexpr int32_t kMaxSourceRecords = 100;
inline constexpr int32_t kMaxGroups = 5;

// The message of every limit the input exceeds.
inline constexpr std::string_view kArraysTooSmall =
    " Reserved arrays are too small.";

// One source record: its knot, strength and group.
struct SourceEntry {
  int32_t i = 0;
  int32_t j = 0;
  float q = 0;
  int32_t group = 0;
};

// Everything the set-up hands to the assembly.
struct Problem {
  common::GridDims dims;
  std::vector<int8_t> codes;     // KnotCode at KnotIndex - 1 (MaxKnots)
  std::vector<int32_t> numbers;  // equation number at KnotIndex - 1, or 0
  int32_t ncomp = 0;
  float dk = 0;     // cm2/s
  float decay = 0;  // 1/s
  float h = 0;      // grid spacing: km as read, cm from the end of the set-up
  std::vector<SourceEntry> sources;
  int32_t ng = 1;  // groups solved
  // U at KnotIndex - 1, V at NXY + KnotIndex - 1: cm/s as read, then cell
  // Peclet numbers u*H/(2*DK).
  std::vector<float> velocity;
  int32_t bw = 0;  // half-bandwidth
  int32_t ld = 1;  // band column of the diagonal, BW + 1
  int32_t nb = 1;  // band width, 2*BW + 1

  // The code of knot (I, J), which must lie on the grid.
  int32_t Code(int32_t i, int32_t j) const {
    return codes[common::KnotIndex(dims, i, j) - 1];
  }
  // The equation number of knot (I, J): 0 off the grid or when the knot is
  // not computational.
  int32_t Number(int32_t i, int32_t j) const {
    return common::OnGrid(dims, i, j)
               ? numbers[common::KnotIndex(dims, i, j) - 1]
               : 0;
  }
};

// The assembled system. Equation r (1..NCOMP) holds its NB band values at
// a[NB*(r-1) .. NB*r - 1]; the value it gives to the knot numbered c sits at
// a[NB*(r-1) + c - r + LD - 1]. Group g's right-hand side, and after the
// solve its concentrations, are b[NCOMP*(g-1) .. NCOMP*g - 1].
struct BandSystem {
  int32_t ncomp = 0;
  int32_t bw = 0;
  int32_t ld = 1;
  int32_t nb = 1;
  int32_t ng = 1;
  std::vector<float> a;
  std::vector<float> b;

  float& A(int32_t r, int32_t c) { return a[nb * (r - 1) + c - r + ld - 1]; }
  float& B(int32_t r, int32_t g) { return b[ncomp * (g - 1) + r - 1]; }
  std::span<const float> Group(int32_t g) const {
    return std::span<const float>(b).subspan(ncomp * (g - 1), ncomp);
  }
};

// The coefficients of one axis: A of the knot itself, W of the neighbour at
// the lower index, E of the neighbour at the higher index.
struct Coefficients {
  float e = 0;
  float w = 0;
  float a = 0;
};

// The exponentially fitted three-point coefficients for the cell Peclet
// number `p` and the decay term `r` of one axis, in single precision: the
// series form for S = sqrt(R + P*P) <= 0.001, the exact form for S <= 11 and
// the upwind limit above.
Coefficients FittedCoefficients(float p, float r);

// Steps of ZATOX.AUX (which must exist): header, mask, numbering, parameter
// and count records, the source records, NG, H in cm. Ends the program on
// every stop (" Reserved arrays are too small." with exit code 0; "Return
// code" 1, 2 or 3).
Problem ReadModelInput(common::StageConsole& console);

// Fills problem.velocity from DRAGA.AUX and converts it to cell Peclet
// numbers; zero currents when the file cannot be opened. A DRAGA.AUX that
// ends early or holds an unreadable value is a run-time error.
void ReadCurrents(Problem& problem);

// The half-bandwidth scan and the band checks: sets BW, LD and NB, or ends
// the program ("Return code 1" for an asymmetric band, " Reserved arrays
// are too small." for a band that does not fit).
void SizeBand(Problem& problem, common::StageConsole& console);

// How the assembly ended.
enum class AssemblyOutcome {
  kBuilt,
  kMeshOnFrame,  // a computational knot on the grid frame
};

// Builds every equation into `system`. A computational knot next to a
// SourceKnot ends the program with "Return code 4"; a computational knot on
// the frame gives " Inappropriate numerical mesh" and kMeshOnFrame.
AssemblyOutcome AssembleEquations(const Problem& problem, BandSystem& system,
                                  common::StageConsole& console);

// Writes a record (1X,I4,E10.2) for every diagonal not above 1.0E-10.
void ReportSmallDiagonals(BandSystem& system, common::StageConsole& console);

// How the sources were placed.
struct SourcePlacement {
  bool distributed = false;  // the first record stands for INPUT.AUX
  // The knot of a source that is not computational, when there is one.
  std::optional<std::pair<int32_t, int32_t>> bad_knot;
};
SourcePlacement PlaceSources(const Problem& problem, BandSystem& system);

// Adds INPUT.AUX's field to group 1, scaled by SCALE.AUX when its first
// record asks for it (with the console records and the pause). False when
// ULAZ.AUX or SCALE.AUX cannot be opened: the run then ends, nothing
// written.
bool AddDistributedInput(const Problem& problem, BandSystem& system,
                         common::StageConsole& console);

// Why a system has no solution: a pivot that is not finite or has fallen to
// the rounding level of its row (NCOMP * FLT_EPSILON times the row's largest
// assembled value: zero to working precision), or a solution value that is
// not finite (an overflow on the way).
struct SolveFailure {
  enum class Kind { kPivot, kResult };
  Kind kind = Kind::kPivot;
  int32_t equation = 0;  // the pivot row, or the first equation affected
};
// The one-line reason shown on the console and left in LOSE.AUX.
std::string FailureReason(const SolveFailure& failure);

// Gaussian elimination of the band without pivoting, for all groups at once,
// with the progress records. Stops at the first unusable pivot, the band
// then part-reduced and the right-hand sides as they were. On success the
// right-hand sides hold the solution, bit for bit that of the elimination
// that also updates the columns left of each pivot.
std::optional<SolveFailure> SolveBand(BandSystem& system,
                                      common::StageConsole& console);
// The elimination itself, without progress records: the same results.
std::optional<SolveFailure> EliminateBand(BandSystem& system);

// Creates ZAGA.AUX new (an existing one is a run-time error) and writes the
// header and the NG groups.
void WriteGroupSolutionsFile(const Problem& problem, const BandSystem& system);

// LOSE.AUX of a failed run: code 1 writes nothing (created when missing);
// code 5 the knot record; `reason` (when given) one line.
void WriteAbortMarker(std::optional<std::pair<int32_t, int32_t>> knot,
                      std::string_view reason = {});

// Writes `record` on the console and ends the program with exit code 0,
// nothing written: the stage's end on an input it cannot take.
[[noreturn]] void EndWithMessage(common::StageConsole& console,
                                 std::string_view record);

// The whole program.
int Run(std::string_view tail, common::StageConsole& console);

}  // namespace concsolv
