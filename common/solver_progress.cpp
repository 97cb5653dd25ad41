// The solvers' progress records on the stage console.
#include "common/solver_progress.h"

#include <string>

#include "common/records.h"

namespace common {

void ReportSolverProgress(StageConsole& console, SolverPhase phase,
                          int32_t number) {
  switch (phase) {
    case SolverPhase::kStart:
      // With `number` 3 this writes three empty records; zero or a negative number writes none.
      for (int32_t k = 0; k < number; ++k) console.Record("");
      console.Record("     SOLVING THE SYSTEM:");
      console.Record("");
      console.Record("");
      return;
    case SolverPhase::kForwardRow:
      // The leading '+' is the carriage control for overprinting, so successive rows replace each
      // other on one line. Row 12 ends in "   12".
      console.Record("+     forward reduction: " + FormatInteger(number, 5));
      return;
    case SolverPhase::kBackwardStart:
      // Moves off the overprinted line, so the first "+" record of the next phase does not cover
      // the last forward row.
      console.Record("");
      console.Record("");
      return;
    case SolverPhase::kBackwardStep:
      console.Record("+ backward substitution: " + FormatInteger(number, 5));
      return;
  }
}

}  // namespace common
