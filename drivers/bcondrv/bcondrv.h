// BCONDRV, the driver of the boundary-concentration step that BOUNCON.AUX
// calls for. It asks nothing and takes no arguments.
#pragma once

namespace bcondrv {

// The whole step; returns the exit code (0). Its silent ends throw
// common::ProgramExit.
int Run();

}  // namespace bcondrv
