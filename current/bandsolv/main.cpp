// BANDSOLV's entry point.
#include "common/run_time_error.h"
#include "current/bandsolv/bandsolv.h"
#include "platform/platform.h"

// Hands the command tail and standard console to Run inside the common program frame, which yields
// the exit code.
int main(int argc, char** argv) {
  return common::RunProgramFrame({}, [&] {
    return bandsolv::Run(platform::CommandTail(argc, argv),
                         common::StageConsole::Standard());
  });
}
