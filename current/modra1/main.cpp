// MODRA1's entry point; the command tail is not used.
#include "common/run_time_error.h"
#include "current/modra1/modra1.h"

int main() {
  return common::RunProgramFrame(
      {}, [] { return modra1::Run(common::StageConsole::Standard()); });
}
