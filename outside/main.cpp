// The stand-ins for the outside programs, one executable under many names.
#include "common/run_time_error.h"
#include "outside/standins.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  return common::RunProgramFrame({}, [&] {
    return outside::Run(outside::ProgramName(argc > 0 ? argv[0] : ""),
                        platform::CommandTail(argc, argv),
                        common::StageConsole::Standard());
  });
}
