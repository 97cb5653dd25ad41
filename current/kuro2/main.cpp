// KURO2's entry point.
#include "common/run_time_error.h"
#include "current/kuro2/kuro2.h"
#include "platform/platform.h"

// Runs the stage inside the common program frame and returns the frame's result as exit code.
int main(int argc, char** argv) {
  return common::RunProgramFrame({.print_position = true}, [&] {
    return kuro2::Run(platform::CommandTail(argc, argv),
                      common::StageConsole::Standard());
  });
}
