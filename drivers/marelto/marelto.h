// MARELTO, the run driver of the current package.
#pragma once

namespace marelto {

// The whole driver: start-up, menu, and the chain from its entry point.
// Returns the exit code; the driver's other ends throw common::ProgramExit.
int Run();

}  // namespace marelto
