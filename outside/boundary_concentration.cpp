// NUBEX "2": the patch centre CENTRE.AUX and the boundary concentrations
// CONFLX.AUX of the boundary-concentration step, from ZATON.AUX.
//
// CENTRE.AUX: one free-format record I, J, the computational knot nearest
// to the mean position of all computational knots (the first in grid order
// among equally near ones).
// CONFLX.AUX: one free-format record I, J, C per open-boundary knot (code 3)
// in grid order, C the background C0: what enters across the open boundary
// is water at the background concentration. No record for a basin without
// an open boundary.
#include <limits>

#include "common/records.h"
#include "outside/concentration_model.h"
#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {

int Nubex(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "NUBEX";
  ConcentrationModel model;
  if (auto fault = ReadModelFile("ZATON.AUX", model)) {
    Say(console, kName, tail, *fault + "; no CENTRE.AUX, no CONFLX.AUX.");
    return 0;
  }
  const common::GridDims& dims = model.dims;
  double sum_i = 0, sum_j = 0;
  int64_t computational = 0;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    for (int32_t j = 1; j <= dims.ny; ++j) {
      if (model.Code(i, j) != common::KnotCode::Computational) continue;
      sum_i += i;
      sum_j += j;
      ++computational;
    }
  }
  if (computational == 0) {
    Say(console, kName, tail,
        "ZATON.AUX has no computational knot; no CENTRE.AUX, no CONFLX.AUX.");
    return 0;
  }
  const double mean_i = sum_i / static_cast<double>(computational);
  const double mean_j = sum_j / static_cast<double>(computational);
  int32_t centre_i = 0, centre_j = 0;
  double nearest = std::numeric_limits<double>::max();
  for (int32_t i = 1; i <= dims.nx; ++i) {
    for (int32_t j = 1; j <= dims.ny; ++j) {
      if (model.Code(i, j) != common::KnotCode::Computational) continue;
      const double distance =
          (i - mean_i) * (i - mean_i) + (j - mean_j) * (j - mean_j);
      if (distance < nearest) {
        nearest = distance;
        centre_i = i;
        centre_j = j;
      }
    }
  }
  auto centre = common::RecordWriter::CreateOrReplace("CENTRE.AUX");
  centre.WriteFree({centre_i, centre_j});
  centre.Close();

  auto conflx = common::RecordWriter::CreateOrReplace("CONFLX.AUX");
  int64_t open = 0;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    for (int32_t j = 1; j <= dims.ny; ++j) {
      if (model.Code(i, j) != common::KnotCode::OpenBoundary) continue;
      conflx.WriteFree({i, j, model.parameters.c0});
      ++open;
    }
  }
  conflx.Close();
  Say(console, kName, tail,
      "CENTRE.AUX at the knot " + Number(centre_i) + ", " + Number(centre_j) +
          ", CONFLX.AUX with the background at " + Number(open) +
          " open-boundary knots.");
  return 0;
}

}  // namespace outside
