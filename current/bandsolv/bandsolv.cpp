// BANDSOLV's run: counts, grid, band, assembly, elimination, solutions.
#include "current/bandsolv/bandsolv.h"

#include <vector>

#include "common/records.h"
#include "common/solver_progress.h"

namespace bandsolv {
namespace {

void Message(common::StageConsole& console, std::string_view text) {
  console.Record("");
  console.Record(text);
}

}  // namespace

int Run(std::string_view /*tail*/, common::StageConsole& console) {
  const std::optional<RightHandSideCount> count = ReadParam(console);
  if (!count) return 0;
  const int64_t nrhs = count->Total();
  if (nrhs == 0) return 0;

  const std::optional<NumberedGrid> grid = ReadNumberedGrid(console);
  if (!grid) return 0;

  const int32_t band_width = ComputeBandWidth(grid->dims, grid->numbers);
  // The 64-bit nrhs makes the whole product 64-bit ahead of the limit check. Band width 40 with 10
  // right-hand sides and 2300 unknowns gives exactly 115000 and passes; 2301 unknowns give 115050
  // and stop the run.
  const int64_t entries = (band_width + nrhs) * grid->nn;
  WriteStorageReport(console, grid->nn, entries);
  if (entries > kBandStoreSize) {
    Message(console, " Too large numerical mesh.");
    return 0;
  }
  // Without unknowns there is nothing to solve and no RJESE.AUX.
  if (grid->nn == 0) return 0;

  // Narrowing nrhs loses nothing: there is at least one row and the entries passed the limit, so
  // it is at most 115000.
  const BandLayout layout{.nn = grid->nn,
                          .band_width = band_width,
                          .nrhs = static_cast<int32_t>(nrhs)};
  // AssembleBand needs zeroed storage and leaves the right-hand-side columns for
  // ReadRightHandSides.
  std::vector<float> store(kBandStoreSize, 0.0f);
  AssembleBand(grid->dims, grid->numbers, layout, store);
  if (!ReadRightHandSides(layout, store)) {
    Message(console, " Inconsistences have been reached");
    return 0;
  }

  common::ReportSolverProgress(console, common::SolverPhase::kStart, 3);
  // The solutions replace the right-hand sides inside store. A nonzero result is a 1-based row,
  // and the partly reduced store is then not written out.
  const int32_t bad_row = EliminateBand(layout, store, &console);
  if (bad_row != 0) {
    Message(console, " Singular stiffness matrix at row" +
                         common::FormatInteger(bad_row, 6));
    return 0;
  }
  WriteSolutionFile(layout, store);
  return 0;
}

}  // namespace bandsolv
