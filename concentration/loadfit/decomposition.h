// LOADFIT's decomposition branch: the input that every unit-load field
// represents, from a mass balance over the basin, and the non-negative group
// loads fitted to the B-point values, reported in INFORM5.AUX, IZLAZ.AUX and
// TEZINE.AUX.
#pragma once

#include <cstdint>
#include <source_location>
#include <span>
#include <string_view>

#include "common/batch_files.h"
#include "common/checked.h"
#include "common/console.h"
#include "common/records.h"
#include "concentration/loadfit/loadfit.h"

namespace loadfit {

// The most unit-load fields, the leading dimension of the FieldMatrix, and the
// most kept lines of OPBOVAL.AUX (and records read from it).
inline constexpr int32_t kMaxFields = 100;
inline constexpr int32_t kFieldMatrixDim = 100;
inline constexpr int32_t kMaxBoundaryLines = 100;
// The fields of the field stack the decomposition uses.
inline constexpr int32_t kConcentrationField = 1;
inline constexpr int32_t kCurrentU = 2;
inline constexpr int32_t kCurrentV = 3;
inline constexpr int32_t kRelativeDepth = 4;

// The point sources' record, on the console and in INFORM5.AUX.
inline constexpr std::string_view kPointSourceTotalFormat =
    "(/,\" The number of point sources is \",I2,\" and their total input "
    "is\",E8.2,\" kg/day.\",/)";

// What the decomposition keeps beside LoadfitState. The B-point table is
// state.bpoints: knot, group (from PREGLED.AUX) and the single-precision
// value as read; `bvalue` holds the values the fit works on.
struct Decomposition {
  int32_t nb = 0;   // NB, the B-points of ZATON.BAU
  int32_t nps = 0;  // NPS, the point-source records (1 for a known field)
  float f0 = 0;     // the input factor of point sources of type 0
  bool depth_flag = false;      // TOPOGH.AUX was read
  bool advective_flag = false;  // a kept line of kind 1 exists
  common::CheckedArray<double, kMaxBPoints> bvalue{"BVALUE"};
  common::CheckedArray<common::BoundaryLineRecord, kMaxBoundaryLines> lines{
      "LINE"};
  int32_t nlines = 0;
  // FieldInput: the input (kg/day) of field n; the group fields' entries
  // become the group loads.
  common::CheckedArray<float, kMaxFields> field_input{"FIELDINPUT"};
  // FieldMatrix, column-major with leading dimension kFieldMatrixDim: the
  // excess concentration of unit-load field k at B-point L.
  common::CheckedArray<double, kFieldMatrixDim * kFieldMatrixDim> field_matrix{
      "FIELDMATRIX"};
  int32_t nfld = 0;  // NFLD, the unit-load fields read
  // The fit: NG group fields, their coefficients, the solver's work arrays
  // and the scratch matrix of the normal equations.
  int32_t ng = 0;
  common::CheckedArray<double, kMaxFields> x{"X"};
  common::CheckedArray<double, kFieldMatrixDim * kFieldMatrixDim> work{"W"};
  common::CheckedArray<double, kFieldMatrixDim> residual{"R"};
  common::CheckedArray<int32_t, kFieldMatrixDim> fixed{"F"};

  // Element (L, k) of the FieldMatrix; L beyond the leading dimension is a
  // run-time error, not an element of the next column.
  double& Matrix(int32_t l, int32_t k,
                 std::source_location where = std::source_location::current());
  // The FieldInput position of group g's field.
  int32_t GroupField(int32_t g) const { return nps > 0 ? g + 1 : g; }
};

// The whole of field k of the stack.
std::span<float> WholeField(LoadfitState& state, int32_t k);

// Reads ZATON.BAU (standing at its first record; left closed), PREGLED.AUX,
// TOPOGH.AUX, the point sources with ULAZ.AUX, OPBOVAL.AUX and DRAGA.AUX, and
// clears the FieldMatrix. False when the run has ended with a console
// message.
bool ReadDecompositionInputs(LoadfitState& state, Decomposition& d,
                             common::RecordReader& zaton_bau,
                             common::StageConsole& console);

// The field loop over REZUL0.AUX to REZUL9.AUX: every block becomes a field
// with its input; the point-source field is taken off the B-point values and
// every other field becomes a column of the FieldMatrix.
void ReadUnitLoadFields(LoadfitState& state, Decomposition& d,
                        common::StageConsole& console);

// The input (kg/day) that the concentration field in field 1 represents, with
// `decay` its decay rate: decay inside the water, the boundary-line terms and
// the outflow through `flows`, the flow points of FLOFLX.AUX.
float FieldMassBalance(LoadfitState& state, const Decomposition& d,
                       std::span<const common::FlowPointRecord> flows,
                       float decay, common::StageConsole& console);

// Fits the coefficients of the NG group fields to the B-point values. False
// when the system cannot be resolved (console message written).
bool FitGroupLoads(Decomposition& d, common::StageConsole& console);

// Turns the coefficients into group loads and writes INFORM5.AUX, IZLAZ.AUX
// and TEZINE.AUX.
void WriteLoadReports(LoadfitState& state, Decomposition& d,
                      common::StageConsole& console);

// Runs the decomposition on `zaton_bau`, opened by the frame and standing at
// its first record. Returns the program's exit code.
int RunDecomposition(LoadfitState& state, common::RecordReader& zaton_bau,
                     common::StageConsole& console);

}  // namespace loadfit
