// The StreamFunction from the base fields and the base solution, and the
// island patterns fitted one after another to the current posts.
#include <optional>

#include "common/records.h"
#include "common/return_code.h"
#include "common/run_time_error.h"
#include "common/solution_file.h"
#include "current/kuro4/kuro4.h"

namespace kuro4 {
namespace {

// Adds the next solution of RJESE.AUX to field k at every knot with an
// unknown.
void AddSolution(State& state, common::RecordReader& rjese, int32_t k) {
  std::span<float> solution = state.Scratch(state.nunk);
  common::ReadSolution(rjese, solution);
  for (int32_t i = 1; i <= state.dims.nx; ++i) {
    for (int32_t j = 1; j <= state.dims.ny; ++j) {
      const int32_t n = state.Unknown(i, j);
      if (n != 0)
        state.Field(k, i, j) = state.Field(k, i, j) + state.scratch(n);
    }
  }
}

// Passes over the solutions of a group after the first: BANDSOLV writes one
// solution per right-hand side of the group, and the group takes only the
// first, so the next group and the station representers are read in their
// places.
void SkipRestOfGroup(State& state, common::RecordReader& rjese, int32_t count) {
  for (int32_t k = 2; k <= count; ++k) {
    common::ReadSolution(rjese, state.Scratch(state.nunk));
  }
}

// TEMEL1.AUX rows into the StreamFunction (a file that ends early leaves the
// rows not read at 0), the rows of TEMEL2.AUX added when it exists, then the
// base solution. false when TEMEL1.AUX cannot be opened.
bool AddBaseField(State& state, common::RecordReader& rjese,
                  common::StageConsole& console) {
  std::optional<common::RecordReader> temel1 =
      common::RecordReader::OpenIfReadable("TEMEL1.AUX");
  if (!temel1) return false;
  float unused[3] = {0, 0, 0};
  temel1->ReadFree({unused[0], unused[1], unused[2]});
  for (int32_t i = 1; i <= state.dims.nx; ++i) {
    state.progress.Show(console);
    const common::ReadStatus status =
        temel1->TryRead("(10E10.4)", {state.FieldRow(kStreamFunction, i)});
    if (status == common::ReadStatus::kEndOfFile) break;
    if (status == common::ReadStatus::kMalformed) {
      throw common::RunTimeError(common::ErrorKind::kInvalidNumber,
                                 "READ(TEMEL1.AUX)");
    }
  }

  std::optional<common::RecordReader> temel2 =
      common::RecordReader::OpenIfReadable("TEMEL2.AUX");
  if (temel2) {
    int32_t unused_count = 0;
    temel2->ReadFree({unused_count});
    for (int32_t i = 1; i <= state.dims.nx; ++i) {
      state.progress.Show(console);
      std::span<float> row = state.Scratch(state.dims.ny);
      temel2->Read("(10E10.4)", {row});
      for (int32_t j = 1; j <= state.dims.ny; ++j) {
        state.Field(kStreamFunction, i, j) =
            state.Field(kStreamFunction, i, j) + state.scratch(j);
      }
    }
  }
  AddSolution(state, rjese, kStreamFunction);
  SkipRestOfGroup(state, rjese, state.counts[0]);
  return true;
}

// Reads OTOK.AUX blocks into the PatternField until the block of island L;
// a block of a higher island first ends the stage with return code 2.
void ReadIslandMask(State& state, common::RecordReader& otok, int32_t island,
                    common::StageConsole& console) {
  while (true) {
    int32_t id = 0;
    otok.ReadFree({id});
    for (int32_t i = 1; i <= state.dims.nx; ++i) {
      state.progress.Show(console);
      otok.Read("(80E1.0)", {state.FieldRow(kPatternField, i)});
    }
    if (id > island) common::StopWithReturnCode(2, console);
    if (id == island) return;
  }
}

// The least-squares coefficient C of the island's pattern against the
// residuals of its class's posts, added as C times the pattern.
void FitIsland(State& state, int32_t island) {
  // Residuals r_u(n) at n and r_v(n) at NPT + n of the RepresenterStore.
  int32_t used = 0;
  for (int32_t n = 1; n <= state.npt; ++n) {
    const CurrentPost& post = state.posts(n);
    if (post.post_class != island) continue;
    used = common::CheckedAdd(used, 1);
    float ub = 0, vb = 0;
    VelocityFromStreamFunction(state, post.i, post.j, ub, vb, 1);
    state.representers(n) = post.u - state.Field(kFieldU, post.i, post.j) - ub;
    state.representers(common::CheckedAdd(state.npt, n)) =
        post.v - state.Field(kFieldV, post.i, post.j) - vb;
  }
  if (used == 0) return;
  float s2 = 0.0f;
  float s1 = 0.0f;
  for (int32_t n = 1; n <= state.npt; ++n) {
    const CurrentPost& post = state.posts(n);
    if (post.post_class != island) continue;
    float up = 0, vp = 0;
    VelocityFromStreamFunction(state, post.i, post.j, up, vp, 2);
    s2 = s2 + (up * up + vp * vp);
    s1 = s1 +
         (state.representers(n) * up + state.representers(state.npt + n) * vp);
  }
  if (s2 < 0.001f) return;
  const float c = s1 / s2;
  for (int32_t k = 1; k <= state.dims.nxy; ++k) {
    const int32_t stream = (kStreamFunction - 1) * state.dims.nxy + k;
    const int32_t pattern = (kPatternField - 1) * state.dims.nxy + k;
    state.fields(stream) = state.fields(stream) + c * state.fields(pattern);
  }
}

}  // namespace

bool BuildStreamFunction(State& state, common::RecordReader& rjese,
                         common::StageConsole& console) {
  console.Record("+Now currents are fitted to data.");
  console.Write("(/)", {});
  for (int32_t k = 1; k <= state.dims.nxy; ++k) {
    state.fields((kStreamFunction - 1) * state.dims.nxy + k) = 0.0f;
  }
  if (state.counts[0] != 0 && !AddBaseField(state, rjese, console)) {
    return false;
  }

  std::optional<common::RecordReader> otok;
  for (int32_t island = 1; island <= kIslands; ++island) {
    if (state.counts[island] == 0) continue;
    if (!otok) otok = common::RecordReader::Open("OTOK.AUX");
    ReadIslandMask(state, *otok, island, console);
    AddSolution(state, rjese, kPatternField);
    SkipRestOfGroup(state, rjese, state.counts[island]);
    if (state.class_counts[island] == 0) continue;
    FitIsland(state, island);
  }
  return true;
}

}  // namespace kuro4
