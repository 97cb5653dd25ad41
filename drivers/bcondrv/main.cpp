// BCONDRV: the driver of the boundary-concentration step.
#include "common/run_time_error.h"
#include "drivers/bcondrv/bcondrv.h"

int main() {
  return common::RunProgramFrame({.is_driver = true},
                                 [] { return bcondrv::Run(); });
}
