// The stop of a stage on a fatal input check: one console line
// "Return code N" and exit code N.
#pragma once

#include <cstdint>
#include <string>

#include "common/console.h"

namespace common {

// The console record " Return code N" (shown "Return code 2" for N = 2).
std::string ReturnCodeRecord(int32_t code);

// Writes ReturnCodeRecord(code) and ends the program with exit code `code`
// (throws ProgramExit, so the caller's clean-ups on the way out still run).
[[noreturn]] void StopWithReturnCode(int32_t code, StageConsole& console);

}  // namespace common
