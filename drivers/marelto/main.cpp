// MARELTO: the run driver of the current package.
#include "common/run_time_error.h"
#include "drivers/marelto/marelto.h"

int main() {
  return common::RunProgramFrame({.is_driver = true},
                                 [] { return marelto::Run(); });
}
