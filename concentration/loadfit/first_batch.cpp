// LOADFIT's first batch: every B-point group attached to source knots with
// the background test and the concentration ratios, the deferred groups in
// OPERAT.AUX, PREGLED.AUX, and the source records of ZATOX.AUX.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "common/batch_files.h"
#include "common/stage_dialog.h"
#include "concentration/loadfit/first_run.h"
#include "platform/platform.h"

namespace loadfit {
namespace {

// A source knot whose optimised concentration lies this close to the
// background carries no usable unit-load response.
constexpr float kBackgroundTolerance = 1.0e-4f;

// Step 17: whether the point sources (or the distributed input of INPUT.AUX)
// take the first group of the batch.
void ChoosePointSourceSlot(FirstRun& run) {
  const bool input = platform::FileExists("INPUT.AUX");
  // Without an inflow the point sources reach ZATON.AUX never, so they take
  // the slot whether FLOFLX.AUX is missing or holds outflows only.
  const bool slot = run.nfp == 0 && (run.n2 > 0 || input);
  run.nf = 0;
  run.slot_for_input_only = false;
  if (slot) {
    if (run.n2 > 0) {
      run.nf = run.n2;
    } else {
      run.nf = 1;
      run.slot_for_input_only = true;
    }
  }
  run.batch_groups = slot ? kBatchGroups - 1 : kBatchGroups;
}

void WriteBackgroundAdvice(common::StageConsole& console, int32_t i,
                           int32_t j) {
  console.Record("");
  console.Record("");
  Text70(console,
         " You have to change the Bi-point at the grid knot" + KnotText(i, j));
  Text70(console, " into an S-point and run this option  FROM THE BEGINNING.");
}

void WriteNegativeRatioWarning(common::StageConsole& console, int32_t i,
                               int32_t j) {
  console.Record("");
  console.Record("");
  Text70(console, " The concentration value at Bi-point with grid coordinates");
  Text70(console, " " + KnotText(i, j) +
                      " is smaller than the values in its neighbourhood.");
  common::PauseForEnter(console);
}

// Step 18; false when the background test stopped the run.
bool AttachGroups(FirstRun& run) {
  LoadfitState& state = run.state;
  const float c0 = state.params.c0;
  std::optional<common::RecordWriter> operat;
  state.nbatch = 0;
  run.nsb = 0;
  for (int32_t ig = 1; ig <= run.ngb; ++ig) {
    float sum = 0.0f;
    int32_t npg = 0;
    for (int32_t k = 1; k <= state.nbpoints; ++k) {
      common::BPointRecord& b = state.bpoints(k);
      if (b.group != ig) continue;
      const std::optional<SourceKnot> knot = AttachBPoint(state, b.i, b.j);
      float ratio = 0.0f;
      if (knot) {
        state.nbatch = common::CheckedAdd(state.nbatch, 1);
        BatchEntry& entry = state.batch(state.nbatch);
        entry = BatchEntry{.source_i = knot->i,
                           .source_j = knot->j,
                           .value = b.value,
                           .group = ig,
                           .carried = b.carried,
                           .bpoint_i = b.i,
                           .bpoint_j = b.j};
        const float cs = state.Field(1, knot->i, knot->j);
        if (std::fabs(cs - c0) < kBackgroundTolerance) {
          // The advice is to start from the beginning: nothing of this run
          // may send the next one into a batch or the decomposition.
          if (operat) operat->Close();
          run.created.DeleteAll();
          WriteBackgroundAdvice(run.console, b.i, b.j);
          return false;
        }
        ratio = (state.Field(1, b.i, b.j) - cs) / (cs - c0);
        entry.ratio = ratio;
        if (ratio < 0.0f) WriteNegativeRatioWarning(run.console, b.i, b.j);
        ++npg;
        sum += b.value;
      } else {
        b.group = 0;
      }
      if (ig <= run.batch_groups) {
        run.nsb = state.nbatch;
      } else if (knot) {
        if (!operat) {
          operat = common::RecordWriter::CreateNew("OPERAT.AUX");
          run.created.Add("OPERAT.AUX");
        }
        common::WriteDeferredRecord(*operat, {.i = b.i,
                                              .j = b.j,
                                              .value = b.value,
                                              .group = ig,
                                              .carried = b.carried,
                                              .ratio = ratio});
      }
    }
    NormaliseShares(state, npg, sum);
  }
  if (operat) operat->Close();
  return true;
}

// Step 20.
void WriteGroups(FirstRun& run) {
  std::vector<int32_t> groups;
  for (int32_t k = 1; k <= run.state.nbpoints; ++k) {
    groups.push_back(run.state.bpoints(k).group);
  }
  run.created.Add("PREGLED.AUX");
  try {
    common::WriteGroupList("PREGLED.AUX", groups);
  } catch (const common::RunTimeError& error) {
    // An existing PREGLED.AUX is not this run's to delete.
    if (error.kind() == common::ErrorKind::kFileExists) {
      run.created.Forget("PREGLED.AUX");
    }
    throw;
  }
}

// Step 22: the point-source records, read from ZATON.BAU after its B-point
// records.
void WritePointSources(FirstRun& run, common::RecordReader& bau,
                       common::RecordWriter& zatox) {
  if (run.slot_for_input_only) {
    common::WriteGroupSourceRecord(zatox, {.source_i = 1,
                                           .source_j = 1,
                                           .value = 0.0f,
                                           .group = 1,
                                           .bpoint_i = 1,
                                           .bpoint_j = 1,
                                           .ratio = 0.0f});
    return;
  }
  std::optional<common::InputFactorList> ulaz;
  for (int32_t k = 1; k <= run.nf; ++k) {
    const common::PointSourceRecord p = common::ReadPointSourceRecord(bau);
    RequireOnGrid(run.state.dims, p.i, p.j);
    float v = p.value;
    if (p.type > 0) {
      if (!ulaz) {
        ulaz = common::InputFactorList::Open("ULAZ.AUX");
        ulaz->SkipHeader();
      }
      v = ulaz->NextFactor() * v;
    }
    common::WriteGroupSourceRecord(zatox, {.source_i = p.i,
                                           .source_j = p.j,
                                           .value = v,
                                           .group = 1,
                                           .bpoint_i = 1,
                                           .bpoint_j = 1,
                                           .ratio = 0.0f});
  }
}

}  // namespace

bool WriteFirstBatch(FirstRun& run, common::RecordReader& zaton_bau,
                     common::RecordWriter& zatox) {
  ChoosePointSourceSlot(run);
  if (!AttachGroups(run)) return false;
  WriteGroups(run);

  // Steps 21 to 23.
  const int32_t nr = common::CheckedAdd(run.nsb, run.nf);
  const int32_t ngx = std::min(run.ngb + (run.nf > 0 ? 1 : 0), kBatchGroups);
  WriteBatchCounts(zatox, nr, run.nf, ngx);
  WritePointSources(run, zaton_bau, zatox);
  const int32_t shift = run.nf > 0 ? 1 : 0;
  for (int32_t k = 1; k <= run.nsb; ++k) {
    BatchEntry entry = run.state.batch(k);
    entry.group += shift;
    common::WriteGroupSourceRecord(zatox, entry);
  }
  return true;
}

}  // namespace loadfit
