// CONCSOLV's run: set-up, assembly, distributed input, solution, products.
#include "concentration/concsolv/concsolv.h"

namespace concsolv {

// Each return here gives 0, failures included; a failed run is told from a good one by its files
// and console records.
int Run(std::string_view /*tail*/, common::StageConsole& console) {
  Problem problem = ReadModelInput(console);
  ReadCurrents(problem);
  SizeBand(problem, console);

  BandSystem system;
  if (AssembleEquations(problem, system, console) ==
      AssemblyOutcome::kMeshOnFrame) {
    WriteAbortMarker(std::nullopt);
    return 0;
  }
  // This has to come before SolveBand, which reduces the band in place and so overwrites the
  // assembled diagonals.
  ReportSmallDiagonals(system, console);
  const SourcePlacement placement = PlaceSources(problem, system);
  if (placement.bad_knot) {
    WriteAbortMarker(placement.bad_knot);
    return 0;
  }
  if (placement.distributed && !AddDistributedInput(problem, system, console)) {
    return 0;
  }

  if (const std::optional<SolveFailure> failure = SolveBand(system, console)) {
    const std::string reason = FailureReason(*failure);
    console.Record(reason);
    WriteAbortMarker(std::nullopt, reason);
    return 0;
  }
  // Reached only with a finite solution in the right-hand sides.
  WriteGroupSolutionsFile(problem, system);
  return 0;
}

}  // namespace concsolv
