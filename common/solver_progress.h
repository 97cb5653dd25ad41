// ReportSolverProgress: the solvers' console records while a system is
// reduced and solved back.
#pragma once

#include <cstdint>

#include "common/console.h"

namespace common {

enum class SolverPhase {
  kStart,       // `number` empty records, "     SOLVING THE SYSTEM:", two empty
                // records
  kForwardRow,  // "+" then "     forward reduction: " and the row `number` in
                // (I5)
  kBackwardStart,  // two empty records (`number` unused)
  kBackwardStep,   // "+" then " backward substitution: " and the step `number`
                   // in (I5)
};

// Writes the records of one phase of the solver's progress.
// BANDSOLV starts with three empty records, CONCSOLV with one.
void ReportSolverProgress(StageConsole& console, SolverPhase phase,
                          int32_t number);

}  // namespace common
