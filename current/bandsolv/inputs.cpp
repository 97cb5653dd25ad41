// BANDSOLV's inputs: PARAM.AUX counts, the ADJUST.AUX mask with its
// numbering, and the right-hand sides of DESNA.AUX.
#include <algorithm>
#include <memory>
#include <string>

#include "common/domain_grid.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "common/unknown_knots.h"
#include "current/bandsolv/bandsolv.h"

namespace bandsolv {
namespace {

// Station records beyond this many make PARAM.AUX invalid.
constexpr int32_t kStationReadLimit = 20;

// The empty record comes first, so each refusal takes two console records.
void Message(common::StageConsole& console, std::string_view text) {
  console.Record("");
  console.Record(text);
}

}  // namespace

int64_t RightHandSideCount::Total() const {
  // Widened before doubling and summed in 64 bits, so ten large counts cannot overflow. One vector
  // in G1 and 3 stations give 1 + 2 * 3 = 7.
  int64_t total = 2 * static_cast<int64_t>(stations);
  for (int32_t g : groups) total += g;
  return total;
}

std::optional<RightHandSideCount> ReadParam(common::StageConsole& console) {
  common::RecordReader reader = common::RecordReader::Open("PARAM.AUX");
  RightHandSideCount count;
  count.groups = common::ReadGroupCountsFree(reader);
  // The station records are only counted; the 20th one makes the file
  // invalid.
  for (int32_t n = 1; n <= kStationReadLimit; ++n) {
    common::Station station;
    const common::ReadStatus status =
        common::TryReadStationRecord(reader, station);
    // With 19 records the 20th read ends here and stations stays 19.
    if (status == common::ReadStatus::kEndOfFile) break;
    if (status == common::ReadStatus::kMalformed) {
      throw common::RunTimeError(common::ErrorKind::kInvalidNumber,
                                 "READ(PARAM.AUX)");
    }
    // Reached only by a well-formed 20th record, since a malformed one has already thrown above.
    if (n == kStationReadLimit) {
      Message(console, " Invalide file PARAM.AUX.");
      return std::nullopt;
    }
    ++count.stations;
  }
  // A negative count would shift every vector behind it.
  if (std::any_of(count.groups.begin(), count.groups.end(),
                  [](int32_t g) { return g < 0; })) {
    Message(console, " Invalide file PARAM.AUX.");
    return std::nullopt;
  }
  return count;
}

std::optional<NumberedGrid> ReadNumberedGrid(common::StageConsole& console) {
  common::RecordReader reader = common::RecordReader::Open("ADJUST.AUX");
  // The grid is large (a fixed mask of MaxKnots codes): keep it off the stack.
  auto grid = std::make_unique<common::DomainGrid>();
  common::ReadDomainHeader(reader, *grid, /*with_geometry=*/false);
  const common::GridDims& dims = grid->dims;
  // A mesh with a dimension below 1 is not refused here; it becomes an empty grid further down.
  if (dims.nx >= 1 && dims.ny >= 1 &&
      !common::FitsDomainGrid(dims.nx, dims.ny)) {
    Message(console, " Too large numerical mesh.");
    return std::nullopt;
  }
  // The reader moves forward only, so the counts between header and mask must be passed before the
  // mask is read.
  if (!common::SkipDomainCounts(reader)) {
    throw common::RunTimeError(common::ErrorKind::kEndOfFile,
                               "READ(ADJUST.AUX)");
  }
  common::ReadDomainMask(reader, *grid);

  NumberedGrid numbered;
  numbered.dims = dims;
  // Two negative dimensions such as -2 and -3 have a positive product, so nxy is set to 0 and both
  // vectors come out empty.
  if (dims.nx < 1 || dims.ny < 1) numbered.dims = {dims.nx, dims.ny, 0};
  const int32_t nxy = numbered.dims.nxy;
  // Element 0 of code is unused; skipping it puts each knot at KnotIndex - 1.
  numbered.mask.assign(grid->code.begin() + 1, grid->code.begin() + 1 + nxy);
  numbered.numbers.assign(nxy, 0);
  // The rule changes which knots are unknowns. DESNA.AUX must have been written under the same
  // rule, or its values land on the wrong rows.
  const bool pier_rule = common::PierRuleApplies();
  numbered.nn = common::NumberUnknownKnots(numbered.dims, numbered.mask,
                                           numbered.numbers, pier_rule);
  return numbered;
}

bool ReadRightHandSides(const BandLayout& layout, std::span<float> store) {
  common::RecordReader reader = common::RecordReader::Open("DESNA.AUX");
  const int64_t w = layout.RowWidth();
  std::vector<float> values(layout.nn);
  for (int32_t l = 1; l <= layout.nrhs; ++l) {
    int32_t header = 0;
    const common::ReadStatus status =
        common::TryReadVectorHeader(reader, header);
    // Columns read before the early end stay filled in store.
    if (status == common::ReadStatus::kEndOfFile) return false;
    if (status == common::ReadStatus::kMalformed) {
      throw common::RunTimeError(common::ErrorKind::kInvalidNumber,
                                 "READ(DESNA.AUX)");
    }
    common::ReadVectorValues(reader, values);
    // A row holds band_width band entries, then one entry per right-hand side. With band_width 19
    // and nrhs 2, w is 21 and vector 2 fills offsets 20, 41, 62 and so on.
    float* column = store.data() + layout.band_width + l - 1;
    for (int32_t k = 0; k < layout.nn; ++k) column[k * w] = values[k];
  }
  return true;
}

}  // namespace bandsolv
