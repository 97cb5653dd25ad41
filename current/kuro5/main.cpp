// KURO5: writes the vector-plot file CRTEZ.AUX of the current field.
#include "common/console.h"
#include "common/run_time_error.h"
#include "current/kuro5/kuro5.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  return common::RunProgramFrame({.print_position = true}, [&] {
    return kuro5::Run(platform::CommandTail(argc, argv),
                      common::StageConsole::Standard());
  });
}
