// KURO0, the grid stage: water mask, piers, basin data and open boundaries
// become the domain grid ADJUST.AUX with its companion files.
#pragma once

#include <string_view>

#include "common/console.h"

namespace kuro0 {

// Runs the stage with its command tail (the two-digit StageMode) and returns
// the exit code. Run-time errors propagate to the program frame.
int Run(std::string_view tail, common::StageConsole& console);

}  // namespace kuro0
