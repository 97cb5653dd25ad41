// LOADFIT's entry point.
#include "common/run_time_error.h"
#include "concentration/loadfit/loadfit.h"

// The lambda hands the exit code of Run to the frame.
int main() {
  return common::RunProgramFrame({.print_position = true}, [] {
    return loadfit::Run(common::StageConsole::Standard());
  });
}
