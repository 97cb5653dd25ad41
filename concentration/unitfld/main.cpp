// UNITFLD's entry point.
#include "common/run_time_error.h"
#include "concentration/unitfld/unitfld.h"
#include "platform/platform.h"

// Calls Run inside the program frame with the command tail and standard console, and returns the
// frame's result.
int main(int argc, char** argv) {
  return common::RunProgramFrame({.print_position = true}, [&] {
    return unitfld::Run(platform::CommandTail(argc, argv),
                        common::StageConsole::Standard());
  });
}
