// KURO4: builds and fits the current field DRAGA.AUX.
#include "common/console.h"
#include "common/run_time_error.h"
#include "current/kuro4/kuro4.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  return common::RunProgramFrame({.print_position = true}, [&] {
    return kuro4::Run(platform::CommandTail(argc, argv),
                      common::StageConsole::Standard());
  });
}
