// LOADFIT's frame: the shared state and the choice of branch.
#include <memory>
#include <optional>

#include "common/records.h"
#include "concentration/loadfit/decomposition.h"
#include "concentration/loadfit/loadfit.h"

namespace loadfit {

void RequireOnGrid(const common::GridDims& dims, int32_t i, int32_t j,
                   std::source_location where) {
  common::OnGridKnotIndex(dims, i, j, "KNOT", where);
}

int8_t& LoadfitState::Code(int32_t i, int32_t j, std::source_location where) {
  return codes(common::OnGridKnotIndex(dims, i, j, "KNOT", where), where);
}

float& LoadfitState::Field(int32_t k, int32_t i, int32_t j,
                           std::source_location where) {
  common::OnGridKnotIndex(dims, i, j, "KNOT", where);
  return fields(common::CheckedFieldIndex(dims, k, i, j, where), where);
}

int Run(common::StageConsole& console) {
  auto state = std::make_unique<LoadfitState>();
  // A ZATON.BAU that can be read marks a cycle under way, also when it is
  // read-only; OPERAT.AUX marks batches still pending.
  std::optional<common::RecordReader> zaton_bau =
      common::RecordReader::OpenIfReadable("ZATON.BAU");
  if (!zaton_bau) return RunFirstRun(*state, console);
  std::optional<common::RecordReader> operat =
      common::RecordReader::OpenIfReadable("OPERAT.AUX");
  if (!operat) return RunDecomposition(*state, *zaton_bau, console);
  return RunNextBatch(*state, *operat, *zaton_bau);
}

}  // namespace loadfit
