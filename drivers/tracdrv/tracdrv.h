// TRACDRV, the driver that continues the current package's tracer option in
// passes, each ending with the current-pattern dialogue of the next pass.
#pragma once

namespace tracdrv {

// The whole driver; returns the exit code (its other ends throw
// common::ProgramExit).
int Run();

}  // namespace tracdrv
