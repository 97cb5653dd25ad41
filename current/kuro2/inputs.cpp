// KURO2's inputs: TEMEL1.AUX record 1, ADJUST.AUX, the numbering, PARAM.AUX
// counts and the vectors kept from DESNA.AUX.
#include <memory>

#include "common/domain_grid.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "common/unknown_knots.h"
#include "current/kuro2/kuro2.h"

namespace kuro2 {
namespace {

using common::CheckedAdd;
using common::CheckedMul;
using common::CheckedSub;

// Counts 1 to 10 of ADJUST.AUX record 2 are the point records of types 0 to
// 9; count 11 is read and not used.
constexpr int32_t kCountsRead = 11;

}  // namespace

std::optional<common::BellParameters> ReadBell() {
  std::optional<common::RecordReader> reader =
      common::RecordReader::OpenIfReadable("TEMEL1.AUX");
  if (!reader) return std::nullopt;
  return common::ReadBellParameters(*reader);
}

void ReadDomain(StationRun& run) {
  common::RecordReader reader = common::RecordReader::Open("ADJUST.AUX");
  auto grid = std::make_unique<common::DomainGrid>();
  common::ReadDomainHeader(reader, *grid, /*with_geometry=*/false);
  run.dims.nx = grid->dims.nx;
  run.dims.ny = grid->dims.ny;
  run.dims.nxy = CheckedMul(run.dims.nx, run.dims.ny);
  common::ReadDomainCounts(reader, *grid, kCountsRead);
  common::ReadDomainMask(reader, *grid);
  for (int32_t i = 1; i <= run.dims.nx; ++i) {
    for (int32_t j = 1; j <= run.dims.ny; ++j) {
      run.knots(common::KnotIndex(run.dims, i, j)) = grid->Code(i, j);
    }
  }
  // Point records of types 0 to 9 in order; reading stops at the 50th.
  for (int32_t type = 0; type <= common::PointType::kLastCurrentPost; ++type) {
    for (int32_t n = 1; n <= grid->counts[type]; ++n) {
      if (run.nst == kMaxStations) return;
      const common::DomainPoint point = common::ReadDomainPoint(reader, type);
      run.nst = CheckedAdd(run.nst, 1);
      run.stations(run.nst) = {point.i, point.j, point.u, point.v};
    }
  }
}

void NumberUnknowns(StationRun& run) {
  const common::GridDims& g = run.dims;
  for (int32_t i = 1; i <= g.nx; ++i) {
    for (int32_t j = 1; j <= g.ny; ++j) {
      run.knots(CheckedAdd(g.nxy, common::KnotIndex(g, i, j))) = 0;
    }
  }
  const bool pier_rule = common::PierRuleApplies();
  const int32_t nxy = (g.nx < 1 || g.ny < 1) ? 0 : g.nxy;
  const std::span<int32_t> all(run.knots.data(), run.knots.size());
  run.nn = common::NumberUnknownKnots(g, all.subspan(0, nxy),
                                      all.subspan(nxy, nxy), pier_rule);
}

void ReadGroupCounts(StationRun& run) {
  common::RecordReader reader = common::RecordReader::Open("PARAM.AUX");
  run.groups = common::ReadGroupCountsFree(reader);
}

void ReadKeptVectors(StationRun& run, int32_t wanted) {
  std::optional<common::RecordReader> reader =
      common::RecordReader::OpenIfReadable("DESNA.AUX");
  if (!reader) return;
  for (int32_t l = 1; l <= wanted; ++l) {
    int32_t header = 0;
    common::ReadStatus status = common::TryReadVectorHeader(*reader, header);
    if (status == common::ReadStatus::kOk) {
      status = common::TryReadVectorValues(*reader, RhsColumn(run, l));
    }
    // A vector cut short by the end of the file is dropped.
    if (status == common::ReadStatus::kEndOfFile) return;
    if (status == common::ReadStatus::kMalformed) {
      throw common::RunTimeError(common::ErrorKind::kInvalidNumber,
                                 "READ(DESNA.AUX)");
    }
    run.kept = l;
    run.kept_headers(l) = header;
  }
}

int32_t UnknownNumber(StationRun& run, int32_t i, int32_t j) {
  // Field 2 of the knot store holds the unknown numbers.
  return run.knots(common::CheckedFieldIndex(run.dims, 2, i, j));
}

std::span<float> RhsColumn(StationRun& run, int32_t c) {
  const int32_t first = CheckedAdd(CheckedMul(CheckedSub(c, 1), run.nn), 1);
  const int32_t last = CheckedMul(c, run.nn);
  // Both ends are checked against the store.
  float* begin = &run.rhs(first);
  static_cast<void>(run.rhs(last));
  return {begin, static_cast<size_t>(last - first + 1)};
}

}  // namespace kuro2
