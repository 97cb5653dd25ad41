// The inputs read before the computation: stations, domain grid, edits of the
// measurements, start field, unknown knots and depths.
#include <algorithm>
#include <memory>
#include <optional>

#include "common/checked.h"
#include "common/current_field.h"
#include "common/depth_field.h"
#include "common/domain_grid.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "common/station_files.h"
#include "common/unknown_knots.h"
#include "current/kuro4/kuro4.h"

namespace kuro4 {

std::span<float> State::FieldRow(int32_t k, int32_t i) {
  float& first = Field(k, i, 1);
  (void)Field(k, i, dims.ny);  // the last value is checked too
  return {&first, static_cast<size_t>(dims.ny)};
}

std::span<float> State::Scratch(int32_t count) {
  if (count > 0) (void)scratch(count);
  return {scratch.data(), static_cast<size_t>(count > 0 ? count : 0)};
}

// The group counts in (10I4), then at most 20 station records; the first
// record that ends the file stops the reading (an incomplete last record is
// not a station).
bool ReadStations(State& state) {
  std::optional<common::RecordReader> param =
      common::RecordReader::OpenIfReadable("PARAM.AUX");
  if (!param) return false;
  state.counts = common::ReadGroupCountsFixed(*param);
  state.nst = 0;
  while (state.nst < kStationsRead) {
    common::Station record;
    const common::ReadStatus status =
        common::TryReadStationRecord(*param, record);
    if (status == common::ReadStatus::kEndOfFile) break;
    if (status == common::ReadStatus::kMalformed) {
      throw common::RunTimeError(common::ErrorKind::kInvalidNumber,
                                 "READ(PARAM.AUX)");
    }
    state.nst = common::CheckedAdd(state.nst, 1);
    state.stations(state.nst) = {record.i, record.j, record.u, record.v};
  }
  return true;
}

// NX and NY, the counts of types 0 to 9, the mask, the G point records
// (skipped) and the current posts of classes 1 to 9; the rest is not read.
void ReadDomain(State& state) {
  common::RecordReader adjust = common::RecordReader::Open("ADJUST.AUX");
  auto grid = std::make_unique<common::DomainGrid>();
  common::ReadDomainHeader(adjust, *grid, false);
  const int32_t nx = grid->dims.nx;
  const int32_t ny = grid->dims.ny;
  if (!common::FitsDomainGrid(nx, ny)) {
    throw common::RunTimeError(common::ErrorKind::kIndexOutOfBounds,
                               "READ(ADJUST.AUX)");
  }
  state.dims = {nx, ny, common::CheckedMul(nx, ny)};
  grid->dims = state.dims;
  common::ReadDomainCounts(adjust, *grid, 10);
  common::ReadDomainMask(adjust, *grid);
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) state.Mask(i, j) = grid->Code(i, j);
  }
  state.n0 = grid->counts[common::PointType::GPoint];
  for (int32_t n = 1; n <= state.n0; ++n) {
    (void)common::ReadDomainPoint(adjust, common::PointType::GPoint);
  }
  state.npt = 0;
  for (int32_t k = 1; k <= kIslands; ++k) {
    state.class_counts[k] = grid->counts[k];
    for (int32_t n = 1; n <= grid->counts[k]; ++n) {
      const common::DomainPoint p = common::ReadDomainPoint(adjust, k);
      state.npt = common::CheckedAdd(state.npt, 1);
      state.posts(state.npt) = {p.i, p.j, p.u, p.v, k};
    }
  }
}

// One record per measured point, the N0 G points first, then the NPT posts:
// keep, change, X, Y (not used), U, V.
void ApplyMeasurementEdits(State& state) {
  std::optional<common::RecordReader> rearr =
      common::RecordReader::OpenIfReadable("REARR.AUX");
  if (!rearr) return;
  int32_t m = 0;
  const int32_t records = common::CheckedAdd(state.n0, state.npt);
  while (m < records) {
    m = common::CheckedAdd(m, 1);
    int32_t keep = 0, change = 0;
    float x = 0, y = 0, u = 0, v = 0;
    rearr->ReadFree({keep, change, x, y, u, v});
    if (m <= state.n0) {
      StationEntry& station = state.stations(m);
      if (keep == 0) {
        station.i = 1;
        station.j = 1;
      } else if (change != 0) {
        station.u = u;
        station.v = v;
      }
      continue;
    }
    CurrentPost& post = state.posts(m - state.n0);
    StationEntry& station = state.stations(m);
    if (keep == 0) {
      post.post_class = 0;
      station.i = 1;
      station.j = 1;
    } else if (change != 0) {
      post.u = u;
      post.v = v;
      station.u = u;
      station.v = v;
    }
  }
}

bool ReadStartField(State& state, common::StageConsole& console) {
  std::optional<common::RecordReader> global =
      common::RecordReader::OpenIfReadable("GLOBAL.AUX");
  if (!global) return false;
  for (int32_t i = 1; i <= state.dims.nx; ++i) {
    state.progress.Show(console);
    common::ReadCurrentFieldRow(*global, state.FieldRow(kFieldU, i),
                                state.FieldRow(kFieldV, i));
  }
  console.Write("(/,\" A sliding free current field has been read out.\",/)",
                {});
  return true;
}

void NumberUnknowns(State& state) {
  const size_t nxy = static_cast<size_t>(state.dims.nxy);
  int32_t* mask =
      &state.knots(common::FieldIndex(state.dims, kMaskField, 1, 1));
  int32_t* numbers =
      &state.knots(common::FieldIndex(state.dims, kUnknownField, 1, 1));
  std::span<int32_t> unknowns(numbers, nxy);
  std::fill(unknowns.begin(), unknowns.end(), 0);
  state.nunk = common::NumberUnknownKnots(state.dims,
                                          std::span<const int32_t>(mask, nxy),
                                          unknowns, common::PierRuleApplies());
}

// Record 1 of TOPOGH.AUX holds two reals (not used), then the NY depths of
// every row in (10E10.4); each depth is divided by the mean depth through
// its reciprocal, formed once.
DepthOutcome ReadDepths(State& state, common::StageConsole& console) {
  std::optional<common::RecordReader> topogh =
      common::RecordReader::OpenIfReadable("TOPOGH.AUX");
  if (!topogh) return DepthOutcome::kReady;
  state.topography = true;
  common::ReadDepthFieldHeader(*topogh);
  const common::GridDims& g = state.dims;
  for (int32_t i = 1; i <= g.nx; ++i) {
    state.progress.Show(console);
    float& first = state.relative_depth(common::KnotIndex(g, i, 1));
    (void)state.relative_depth(common::KnotIndex(g, i, g.ny));
    common::ReadDepthRow(*topogh,
                         std::span<float>(&first, static_cast<size_t>(g.ny)));
  }
  std::optional<common::RecordReader> sloj =
      common::RecordReader::OpenIfReadable("SLOJ.AUX");
  if (!sloj) return DepthOutcome::kNoMeanDepth;
  float mean_depth = 0;
  sloj->ReadFree({mean_depth});
  if (mean_depth == 0.0f) return DepthOutcome::kZeroMeanDepth;
  const float reciprocal = 1.0f / mean_depth;
  for (int32_t k = 1; k <= g.nxy; ++k) {
    state.relative_depth(k) = state.relative_depth(k) * reciprocal;
  }
  return DepthOutcome::kReady;
}

}  // namespace kuro4
