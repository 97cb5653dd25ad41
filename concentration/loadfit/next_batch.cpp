// LOADFIT's next batch: the lowest deferred groups of OPERAT.AUX into a new
// ZATOX.AUX, the groups left over back into OPERAT.AUX.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/batch_files.h"
#include "common/checked.h"
#include "common/knot_code_grid.h"
#include "common/run_time_error.h"
#include "concentration/loadfit/batching.h"
#include "concentration/loadfit/loadfit.h"
#include "platform/platform.h"

namespace loadfit {
namespace {

// The most records read from OPERAT.AUX.
constexpr int32_t kMaxDeferred = 100;
// The new OPERAT.AUX is written under this name first and takes the old
// one's place only when the batch is complete.
constexpr std::string_view kNewOperat = "OPERAT.NEW";

// Step 1: the deferred records, their groups renumbered so that the first
// record's group becomes 1 and the others keep their distances to it.
std::vector<common::DeferredRecord> ReadDeferred(common::RecordReader& operat,
                                                 int32_t& lastg) {
  std::vector<common::DeferredRecord> records;
  lastg = 1;
  int32_t first_group = 0;
  common::DeferredRecord r;
  while (static_cast<int32_t>(records.size()) < kMaxDeferred &&
         common::ReadDeferredRecord(operat, r)) {
    if (records.empty()) {
      first_group = r.group;
      r.group = 1;
    } else {
      r.group = common::CheckedAdd(common::CheckedSub(r.group, first_group), 1);
      lastg = r.group;
    }
    records.push_back(r);
  }
  return records;
}

// Step 3: header, mask and parameter record of ZATON.BAU into ZATOX.AUX.
void WriteHead(LoadfitState& state, common::RecordReader& bau,
               common::RecordWriter& zatox) {
  common::ReadKnotCodeHeader(bau, state.dims, state.h);
  state.dims.nxy = common::CheckedMul(state.dims.nx, state.dims.ny);
  common::WriteKnotCodeHeader(zatox, state.dims, state.h);
  common::ReadKnotCodeMask(bau, state.dims, state.CodeSpan());
  common::WriteKnotCodeMask(zatox, state.dims, state.CodeSpan());
  common::WriteCopiedLine(zatox, bau.ReadLineOrThrow());
  (void)common::ReadModelCounts(bau, 5);
}

// Step 4 for the groups of the batch: attachment and shares.
void AttachBatch(LoadfitState& state,
                 const std::vector<common::DeferredRecord>& records,
                 int32_t& nsb) {
  state.nbatch = 0;
  nsb = 0;
  for (int32_t ig = 1; ig <= kBatchGroups; ++ig) {
    float sum = 0.0f;
    int32_t npg = 0;
    for (const common::DeferredRecord& r : records) {
      if (r.group != ig) continue;
      const std::optional<SourceKnot> knot = AttachBPoint(state, r.i, r.j);
      if (!knot) continue;
      state.nbatch = common::CheckedAdd(state.nbatch, 1);
      state.batch(state.nbatch) = BatchEntry{.source_i = knot->i,
                                             .source_j = knot->j,
                                             .value = r.value,
                                             .group = ig,
                                             .carried = r.carried,
                                             .bpoint_i = r.i,
                                             .bpoint_j = r.j,
                                             .ratio = r.ratio};
      ++npg;
      sum += r.value;
    }
    nsb = state.nbatch;
    NormaliseShares(state, npg, sum);
  }
}

// The records of the groups above the batch, in ascending group order and in
// file order within a group, with their renumbered groups.
std::vector<common::DeferredRecord> LeftOver(
    const std::vector<common::DeferredRecord>& records) {
  std::vector<common::DeferredRecord> left;
  for (const common::DeferredRecord& r : records) {
    if (r.group > kBatchGroups) left.push_back(r);
  }
  std::stable_sort(
      left.begin(), left.end(),
      [](const common::DeferredRecord& a, const common::DeferredRecord& b) {
        return a.group < b.group;
      });
  return left;
}

int NextBatchSteps(LoadfitState& state, common::RecordReader& operat,
                   common::RecordReader& bau, CreatedFiles& created) {
  int32_t lastg = 1;
  const std::vector<common::DeferredRecord> records =
      ReadDeferred(operat, lastg);

  common::RecordWriter zatox = common::RecordWriter::CreateNew("ZATOX.AUX");
  created.Add("ZATOX.AUX");
  WriteHead(state, bau, zatox);
  int32_t nsb = 0;
  AttachBatch(state, records, nsb);

  const std::vector<common::DeferredRecord> left = LeftOver(records);
  if (!left.empty()) {
    common::RecordWriter next =
        common::RecordWriter::CreateOrReplace(kNewOperat);
    created.Add(std::string(kNewOperat));
    for (const common::DeferredRecord& r : left) {
      common::WriteDeferredRecord(next, r);
    }
    next.Close();
  }

  // Steps 6 to 8.
  const int32_t ngx = left.empty() ? lastg : kBatchGroups;
  WriteBatchCounts(zatox, nsb, 0, ngx);
  for (int32_t k = 1; k <= nsb; ++k) {
    common::WriteGroupSourceRecord(zatox, state.batch(k));
  }
  zatox.Close();

  // Only now the old OPERAT.AUX gives way: a batch that could not be
  // written leaves every deferred group where it was.
  if (left.empty()) {
    if (!platform::DeleteFile("OPERAT.AUX")) {
      throw common::RunTimeError(common::ErrorKind::kEraseFailed,
                                 "DELETE(OPERAT.AUX)");
    }
  } else if (!platform::RenameOver(kNewOperat, "OPERAT.AUX")) {
    throw common::RunTimeError(common::ErrorKind::kRenameFailed,
                               "RENAME(OPERAT.AUX)");
  }
  return 0;
}

}  // namespace

int RunNextBatch(LoadfitState& state, common::RecordReader& operat,
                 common::RecordReader& zaton_bau) {
  CreatedFiles created;
  try {
    return NextBatchSteps(state, operat, zaton_bau, created);
  } catch (const common::RunTimeError&) {
    created.DeleteAll();
    throw;
  }
}

}  // namespace loadfit
