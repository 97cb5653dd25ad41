// What the first run and the next batch share: moving a B-point onto a free
// computational knot next to it, the shares of a group, the ZATOX.AUX source
// records, and the files a run has created so far.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <vector>

#include "common/knot_code_grid.h"
#include "common/records.h"
#include "concentration/loadfit/loadfit.h"

namespace loadfit {

struct SourceKnot {
  int32_t i = 0;
  int32_t j = 0;
};

// AttachBPoint: the first of the 4-neighbours of B-point knot (I, J), in the
// order of Neighbours4, whose code is Computational; that knot's code becomes
// SourceKnot so that no later B-point takes it. Neighbours off the grid are
// passed over; nullopt when no neighbour is free. A B-point knot off the grid
// is a run-time error.
std::optional<SourceKnot> AttachBPoint(
    LoadfitState& state, int32_t i, int32_t j,
    std::source_location where = std::source_location::current());

// After the last B-point of a group: the last `npg` batch entries, whose
// values hold their BPointValues adding up to `sum`, get their shares of the
// group's unit load (value / sum, or 1.0 for a group of one).
void NormaliseShares(LoadfitState& state, int32_t npg, float sum);

// The count record of ZATOX.AUX: 0, NR, 0, 0, NF, NGX.
void WriteBatchCounts(common::RecordWriter& zatox, int32_t nr, int32_t nf,
                      int32_t ngx);

// The files a run has created, so that a stop that must leave no half-made
// state behind can remove them all again.
class CreatedFiles {
 public:
  void Add(std::string name) { names_.push_back(std::move(name)); }
  void Forget(const std::string& name);
  // Deletes every file added (missing ones are passed over) and forgets them.
  void DeleteAll();

 private:
  std::vector<std::string> names_;
};

// A console text padded with blanks (or cut) to `width` characters.
std::string PaddedText(std::string text, size_t width);
// Knot (I, J) as the messages show it: I in four columns, a comma, and the
// last three of four columns of J.
std::string KnotText(int32_t i, int32_t j);

}  // namespace loadfit
