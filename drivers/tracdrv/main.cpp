// TRACDRV: the driver that continues the current package's tracer option.
#include "common/run_time_error.h"
#include "drivers/tracdrv/tracdrv.h"

int main() {
  return common::RunProgramFrame({.is_driver = true},
                                 [] { return tracdrv::Run(); });
}
