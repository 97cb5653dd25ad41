// VESPRIN: the run driver of the concentration package.
#include "common/run_time_error.h"
#include "drivers/vesprin/vesprin.h"

int main() {
  return common::RunProgramFrame({.is_driver = true},
                                 [] { return vesprin::Run(); });
}
