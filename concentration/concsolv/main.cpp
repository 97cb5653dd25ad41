// CONCSOLV's entry point.
#include "common/run_time_error.h"
#include "concentration/concsolv/concsolv.h"
#include "platform/platform.h"

// Runs the solver on the command tail and the standard console, inside the shared program frame.
int main(int argc, char** argv) {
  return common::RunProgramFrame({}, [&] {
    return concsolv::Run(platform::CommandTail(argc, argv),
                         common::StageConsole::Standard());
  });
}
