// PATCLOSE's entry point; the command tail is not used.
#include "common/run_time_error.h"
#include "current/patclose/patclose.h"

int main() {
  return common::RunProgramFrame(
      {}, [] { return patclose::Run(common::StageConsole::Standard()); });
}
