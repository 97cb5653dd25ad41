// LOADFIT's inflow phase: ZATON.AUX, the model input of the inflow groups,
// with the point sources and their inputs.
#include <optional>
#include <span>

#include "common/batch_files.h"
#include "common/checked.h"
#include "common/depth_field.h"
#include "common/knot_code_grid.h"
#include "concentration/loadfit/first_run.h"
#include "platform/platform.h"

namespace loadfit {
namespace {

// Step 26: the depths of TOPOGH.AUX into field 4; false without them.
bool ReadDepths(LoadfitState& state) {
  // A missing file and one that cannot be opened both give false, and sources of type 0 then keep
  // the factor 1.
  if (!platform::FileExists("TOPOGH.AUX")) return false;
  std::optional<common::RecordReader> topogh =
      common::RecordReader::OpenIfReadable("TOPOGH.AUX");
  if (!topogh) return false;
  // The index counts from 1, so the span starts at offset first - 1 and runs to the end of the
  // field stack.
  const int32_t first = common::CheckedFieldIndex(state.dims, 4, 1, 1);
  const std::span<float> field4(
      state.fields.data() + (first - 1),
      static_cast<size_t>(state.fields.size() - (first - 1)));
  common::ReadDepthField(*topogh, state.dims, field4);
  return true;
}

}  // namespace

void WriteInflowGroups(FirstRun& run) {
  LoadfitState& state = run.state;
  const bool depths = ReadDepths(state);

  // Steps 27 and 28.
  common::RecordReader zatom = common::RecordReader::Open("ZATOM.AUX");
  std::optional<common::RecordWriter> zaton =
      common::RecordWriter::CreateNew("ZATON.AUX");
  run.created.Add("ZATON.AUX");
  common::WriteCopiedLine(*zaton, zatom.ReadLineOrThrow());
  // Reading the mask again brings back the source knots that WriteBaseCopy turned into closed
  // boundaries in the shared codes.
  common::ReadKnotCodeMask(zatom, state.dims, state.CodeSpan());
  (void)zatom.ReadLineOrThrow();  // the parameter record
  const common::ModelCounts counts = common::ReadModelCounts(zatom, 5);
  const int32_t n1 = counts.values[0];
  const int32_t n2 = counts.values[1];
  state.nbpoints = n1;
  for (int32_t k = 1; k <= n1; ++k) {
    state.bpoints(k) = common::ReadBPointRecord(zatom);
  }
  common::CheckedArray<common::PointSourceRecord, kMaxPointSources> sources(
      "PSOURCE");
  for (int32_t k = 1; k <= n2; ++k) {
    sources(k) = common::ReadPointSourceRecord(zatom);
  }

  // Steps 29 and 30: every B-point outside the inflow groups becomes a
  // closed boundary.
  int32_t ni = 0;
  for (int32_t k = 1; k <= n1; ++k) {
    const common::BPointRecord& b = state.bpoints(k);
    // With MAXG 7 and NFP 2, NGB is 5, so groups 6 and 7 are kept and counted. The count record
    // precedes the B-point records, so NI must be complete before any of them is written.
    if (b.group > run.ngb) {
      ++ni;
    } else {
      state.Code(b.i, b.j) = common::KnotCode::ClosedBoundary;
    }
  }
  // Only ZATON.AUX is withdrawn here; the files of the first batch stay.
  if (ni == 0) {
    zaton->CloseAndDelete();
    run.created.Forget("ZATON.AUX");
    WriteCannotBeCarriedOut(run.console);
    return;
  }

  // Step 31.
  common::WriteKnotCodeMask(*zaton, state.dims, state.CodeSpan());
  // These parameters carry the decay rate of REZUL.AUX, which is why the record of ZATOM.AUX was
  // skipped and not copied.
  common::WriteModelParameters(*zaton, state.params);
  common::ModelCounts zaton_counts;
  zaton_counts.values = {ni, n2, 0, 0, 0, 0};
  zaton_counts.size = 5;
  common::WriteModelCounts(*zaton, zaton_counts);
  for (int32_t k = 1; k <= n1; ++k) {
    const common::BPointRecord& b = state.bpoints(k);
    if (b.group > run.ngb) common::WriteBPointRecord(*zaton, b);
  }

  // Steps 32 and 33.
  std::optional<common::InputFactorList> ulaz;
  if (platform::FileExists("ULAZ.AUX")) {
    ulaz = common::InputFactorList::Open("ULAZ.AUX");
    ulaz->SkipHeader();
  }
  for (int32_t k = 1; k <= n2; ++k) {
    const common::PointSourceRecord& p = sources(k);
    RequireOnGrid(state.dims, p.i, p.j);
    float f = 1.0f;
    if (p.type > 0) {
      // The input of a source of positive type is in ULAZ.AUX only.
      if (!ulaz) {
        ulaz = common::InputFactorList::Open("ULAZ.AUX");
        ulaz->SkipHeader();
      }
      // Each source of positive type takes the next factor, in source order; the other types take
      // none.
      f = ulaz->NextFactor();
    } else if (p.type == 0 && depths) {
      const float depth = state.Field(4, p.i, p.j);
      // The file is closed before DeleteAll removes it with the run's other listed files.
      // ZATON.BAU goes too, so the next run starts again as a first run.
      if (depth == 0.0f) {
        zaton->Close();
        run.created.DeleteAll();
        run.console.Record(" The point source at the grid knot" +
                           KnotText(p.i, p.j) +
                           " lies where TOPOGH.AUX gives depth 0.");
        return;
      }
      // A value of 10 at depth 4 gets the factor 0.25 and is written as 2.5.
      f = f / depth;
    }
    common::PointSourceRecord written = p;
    written.value = p.value * f;
    common::WritePointSourceRecord(*zaton, written);
  }
  zaton->Close();
}

}  // namespace loadfit
