// KURO0: builds the domain grid ADJUST.AUX and its companion files.
#include "common/console.h"
#include "common/run_time_error.h"
#include "current/kuro0/kuro0.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  return common::RunProgramFrame({}, [&] {
    return kuro0::Run(platform::CommandTail(argc, argv),
                      common::StageConsole::Standard());
  });
}
