// The decomposition's inputs: the model input once more, the groups of the
// B-points, the depths, the point sources, the open-boundary lines and the
// currents.
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "common/current_field.h"
#include "common/depth_field.h"
#include "common/knot_code_grid.h"
#include "common/run_time_error.h"
#include "concentration/loadfit/decomposition.h"
#include "platform/platform.h"

namespace loadfit {
namespace {

using common::KnotCode;

// Header, mask, parameters, counts and the B-point records of ZATON.BAU.
void ReadModelInput(LoadfitState& state, Decomposition& d,
                    common::RecordReader& zaton_bau) {
  common::ReadKnotCodeHeader(zaton_bau, state.dims, state.h);
  common::ReadKnotCodeMask(zaton_bau, state.dims, state.CodeSpan());
  state.params = common::ReadModelParameters(zaton_bau);
  d.f0 = state.params.dk * state.params.dref * 8.64E-6f;
  const common::ModelCounts counts = common::ReadModelCounts(zaton_bau, 5);
  d.nb = counts.values[0];
  d.nps = counts.values[1];
  state.nbpoints = d.nb;
  for (int32_t l = 1; l <= d.nb; ++l) {
    // The value is read in double precision for the fit; the table keeps a
    // single-precision copy for sharing the loads. The carried values are
    // not read.
    common::BPointRecord& b = state.bpoints(l);
    double value = 0;
    zaton_bau.ReadFree({b.i, b.j, value, b.group});
    d.bvalue(l) = value;
    b.value = static_cast<float>(value);
  }
}

// PREGLED.AUX: the group of every B-point after the first run.
void ReadGroups(LoadfitState& state, const Decomposition& d) {
  const std::vector<int32_t> groups =
      common::ReadGroupList("PREGLED.AUX", d.nb);
  for (int32_t l = 1; l <= d.nb; ++l) {
    state.bpoints(l).group = groups[static_cast<size_t>(l - 1)];
  }
}

// TOPOGH.AUX into field 4 as depths relative to DREF. False when DREF is 0,
// which leaves the depths without a reference (message written).
bool ReadRelativeDepths(LoadfitState& state, Decomposition& d,
                        common::StageConsole& console) {
  std::optional<common::RecordReader> topogh =
      common::RecordReader::OpenIfReadable("TOPOGH.AUX");
  if (!topogh) return true;
  const std::span<float> depth = WholeField(state, kRelativeDepth);
  common::ReadDepthField(*topogh, state.dims, depth);
  d.depth_flag = true;
  const float dref = state.params.dref;
  if (dref == 0.0f) {
    console.Record(
        " The reference depth is 0: the depths cannot be related to it.");
    return false;
  }
  for (float& r : depth) r = r / dref;
  return true;
}

// The point-source records of ZATON.BAU with their inputs: a type-0 source
// from its value and F0 (over the relative depth at its knot when depths were
// read), a positive type from ULAZ.AUX, a negative type as it stands. False
// when a type-0 source lies at depth 0 (message written).
bool ReadPointSources(LoadfitState& state, Decomposition& d,
                      common::RecordReader& zaton_bau,
                      common::StageConsole& console) {
  float total = 0.0f;
  std::optional<common::InputFactorList> ulaz =
      common::InputFactorList::OpenIfReadable("ULAZ.AUX");
  if (ulaz) ulaz->SkipHeader();
  for (int32_t n = 1; n <= d.nps; ++n) {
    const common::PointSourceRecord p =
        common::ReadPointSourceRecord(zaton_bau);
    float q = p.value;
    if (p.type == 0) {
      state.point_source_flag = true;
      if (!d.depth_flag) {
        q = q * d.f0;
      } else {
        const float r = state.Field(kRelativeDepth, p.i, p.j);
        if (r == 0.0f) {
          console.Write(
              "(\" The point source at the grid knot\",I4,\",\",I4,"
              "\" lies at depth 0.\")",
              {p.i, p.j});
          return false;
        }
        q = q * d.f0 / r;
      }
    } else if (p.type > 0) {
      if (!ulaz) {
        throw common::RunTimeError(common::ErrorKind::kFileNotFound,
                                   "OPEN(ULAZ.AUX)");
      }
      q = ulaz->NextFactor();
    }
    total = total + q;
  }
  console.Write(kPointSourceTotalFormat, {d.nps, total});
  if (total > 0.0f) state.point_source_flag = true;
  state.point_source_total = total;
  return true;
}

// The first run gives INPUT.AUX, the distributed input, the first source
// slot of the first batch when ZATOM.AUX has no point source and FLOFLX.AUX
// no inflow: the first field is then that input's known field. The files are
// probed as the first run probes them.
bool DistributedInputTookTheSlot(const Decomposition& d) {
  if (d.nps != 0 || !platform::FileExists("INPUT.AUX")) return false;
  if (!platform::FileExists("FLOFLX.AUX")) return true;
  common::RecordReader floflx = common::RecordReader::Open("FLOFLX.AUX");
  for (const common::FlowPointRecord& f : common::ReadFlowPoints(floflx)) {
    if (f.IsInflow()) return false;
  }
  return true;
}

// OPBOVAL.AUX: the lines of kind 1 and 2 into the BoundaryLineTable.
void ReadBoundaryLines(Decomposition& d) {
  if (!platform::CanOpenForReading("OPBOVAL.AUX")) return;
  for (const common::BoundaryLineRecord& line :
       common::ReadBoundaryLineList("OPBOVAL.AUX", kMaxBoundaryLines)) {
    if (line.kind != common::BoundaryLineKind::Advective &&
        line.kind != common::BoundaryLineKind::Diffusive) {
      continue;
    }
    d.nlines = common::CheckedAdd(d.nlines, 1);
    d.lines(d.nlines) = line;
    if (line.kind == common::BoundaryLineKind::Advective) {
      d.advective_flag = true;
    }
  }
}

// DRAGA.AUX into fields 2 and 3, weighted by the relative depth when depths
// were read; without the file the currents are 0.
void ReadCurrents(LoadfitState& state, const Decomposition& d) {
  const std::span<float> u = WholeField(state, kCurrentU);
  const std::span<float> v = WholeField(state, kCurrentV);
  std::fill(u.begin(), u.end(), 0.0f);
  std::fill(v.begin(), v.end(), 0.0f);
  if (!common::ReadCurrentField("DRAGA.AUX", state.dims, u.data())) return;
  if (!d.depth_flag) return;
  const std::span<float> r = WholeField(state, kRelativeDepth);
  for (int32_t k = 1; k <= state.dims.nxy; ++k) {
    if (state.codes(k) == KnotCode::Land) continue;
    const size_t at = static_cast<size_t>(k - 1);
    u[at] = u[at] * r[at];
    v[at] = v[at] * r[at];
  }
}

}  // namespace

bool ReadDecompositionInputs(LoadfitState& state, Decomposition& d,
                             common::RecordReader& zaton_bau,
                             common::StageConsole& console) {
  ReadModelInput(state, d, zaton_bau);
  ReadGroups(state, d);
  if (!ReadRelativeDepths(state, d, console)) return false;
  if (d.nps > 0 && !ReadPointSources(state, d, zaton_bau, console)) {
    return false;
  }
  if (DistributedInputTookTheSlot(d)) {
    // Its weight is 1, as the fit takes it off the B-point values whole.
    d.nps = 1;
    state.point_source_flag = true;
  }
  ReadBoundaryLines(d);
  if (d.nlines > 0 && d.advective_flag) ReadCurrents(state, d);
  d.field_matrix.Fill(0.0);
  d.nfld = 0;
  return true;
}

}  // namespace loadfit
