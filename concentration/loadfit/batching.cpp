// Attaching B-points to source knots and the shares of a group.
#include "concentration/loadfit/batching.h"

#include <algorithm>

#include "common/checked.h"
#include "common/grid.h"
#include "platform/platform.h"

namespace loadfit {

// Claims free knots for B-points through the code grid held in the state, then scales a group's
// values on the tail of the batch, so a group must be normalised before the next one appends its
// entries.
std::optional<SourceKnot> AttachBPoint(LoadfitState& state, int32_t i,
                                       int32_t j, std::source_location where) {
  RequireOnGrid(state.dims, i, j, where);
  for (const auto& [di, dj] : common::Neighbours4) {
    const int32_t ni = i + di;
    const int32_t nj = j + dj;
    if (!common::OnGrid(state.dims, ni, nj)) continue;
    // Taken by reference, so the assignment below marks the grid itself.
    int8_t& code = state.Code(ni, nj, where);
    if (code == common::KnotCode::Computational) {
      code = common::KnotCode::SourceKnot;
      return SourceKnot{ni, nj};
    }
  }
  return std::nullopt;
}

void NormaliseShares(LoadfitState& state, int32_t npg, float sum) {
  // With nbatch 7 and npg 3 this covers entries 5 to 7; with npg 0 it does nothing.
  for (int32_t k = state.nbatch - npg + 1; k <= state.nbatch; ++k) {
    BatchEntry& entry = state.batch(k);
    // A group of one skips the division, so a zero value cannot give 0/0.
    entry.value = npg > 1 ? entry.value / sum : 1.0f;
  }
}

void WriteBatchCounts(common::RecordWriter& zatox, int32_t nr, int32_t nf,
                      int32_t ngx) {
  common::ModelCounts counts;
  counts.values = {0, nr, 0, 0, nf, ngx};
  counts.size = 6;
  common::WriteModelCounts(zatox, counts);
}

void CreatedFiles::Forget(const std::string& name) {
  names_.erase(std::remove(names_.begin(), names_.end(), name), names_.end());
}

void CreatedFiles::DeleteAll() {
  for (const std::string& name : names_) platform::DeleteFile(name);
  names_.clear();
}

std::string PaddedText(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string KnotText(int32_t i, int32_t j) {
  // Dropping the first of four columns turns J = 12 into " 12".
  return common::FormatInteger(i, 4) + "," +
         common::FormatInteger(j, 4).substr(1);
}

}  // namespace loadfit
