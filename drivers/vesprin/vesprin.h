// VESPRIN, the run driver of the concentration package.
#pragma once

namespace vesprin {

// The whole driver: start-up, menu, and the chain from its entry point.
// Returns the exit code; the driver's other ends throw common::ProgramExit.
int Run();

}  // namespace vesprin
