// LOADFIT's decomposition branch: its steps and the field loop over the
// unit-load files.
#include "concentration/loadfit/decomposition.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "platform/platform.h"

namespace loadfit {

double& Decomposition::Matrix(int32_t l, int32_t k,
                              std::source_location where) {
  if (l < 1 || l > kFieldMatrixDim) {
    common::ThrowIndexOutOfBounds("FIELDMATRIX", l, where);
  }
  return field_matrix(common::MatrixIndex(kFieldMatrixDim, l, k), where);
}

std::span<float> WholeField(LoadfitState& state, int32_t k) {
  float* first = &state.fields(common::CheckedFieldIndex(state.dims, k, 1, 1));
  return {first, static_cast<size_t>(state.dims.nxy)};
}

namespace {

// Takes the field in field 1 apart: the point-source field leaves the
// B-point values, any other field is the next column of the FieldMatrix.
void UseField(LoadfitState& state, Decomposition& d) {
  const float c0 = state.params.c0;
  if (d.nps > 0 && d.nfld == 1) {
    for (int32_t l = 1; l <= d.nb; ++l) {
      const common::BPointRecord& b = state.bpoints(l);
      const float c = state.Field(kConcentrationField, b.i, b.j);
      d.bvalue(l) =
          d.bvalue(l) - static_cast<double>(c) + static_cast<double>(c0);
    }
    return;
  }
  const int32_t k = d.nps > 0 ? d.nfld - 1 : d.nfld;
  for (int32_t l = 1; l <= d.nb; ++l) {
    const common::BPointRecord& b = state.bpoints(l);
    d.Matrix(l, k) = state.Field(kConcentrationField, b.i, b.j) - c0;
  }
}

}  // namespace

// The files are REZULd.AUX, d = 0 to 9. A missing REZUL0.AUX is passed over;
// any later missing name ends the loop, and so does the last name: UNITFLD
// writes REZUL1.AUX to REZUL3.AUX, well inside the ten names.
void ReadUnitLoadFields(LoadfitState& state, Decomposition& d,
                        common::StageConsole& console) {
  const common::GridDims& g = state.dims;
  const std::span<float> field = WholeField(state, kConcentrationField);
  std::optional<std::vector<common::FlowPointRecord>> flows;
  for (size_t n = 0; n < state.digits.size(); ++n) {
    const std::string name = std::string("REZUL") + state.digits[n] + ".AUX";
    if (!platform::CanOpenForReading(name)) {
      if (n == 0) continue;
      return;
    }
    common::RecordReader in = common::RecordReader::Open(name);
    for (;;) {
      common::ConcentrationHeader header;
      if (common::TryReadConcentrationBlock(in, g, common::HeaderValues::kFour,
                                            header,
                                            field) != common::ReadStatus::kOk) {
        break;
      }
      state.params.decay = header.decay;
      if (n == 0 && d.nps == 0) d.nps = 1;
      d.nfld = common::CheckedAdd(d.nfld, 1);
      // FLOFLX.AUX is read once, with the first field that needs it.
      if (!flows) {
        flows = common::ReadFlowPointsIfReadable("FLOFLX.AUX")
                    .value_or(std::vector<common::FlowPointRecord>{});
      }
      d.field_input(d.nfld) =
          FieldMassBalance(state, d, *flows, header.decay, console);
      UseField(state, d);
    }
  }
}

int RunDecomposition(LoadfitState& state, common::RecordReader& zaton_bau,
                     common::StageConsole& console) {
  auto d = std::make_unique<Decomposition>();
  if (!ReadDecompositionInputs(state, *d, zaton_bau, console)) return 0;
  ReadUnitLoadFields(state, *d, console);
  if (!FitGroupLoads(*d, console)) return 0;
  WriteLoadReports(state, *d, console);
  return 0;
}

}  // namespace loadfit
