// PATCLOSE, the closing step of a current-pattern estimation: it makes the
// last pattern DRAGA3.AUX, runs the outside programs that compose the mean
// current field from the patterns and draw it, and restores the working
// files that the pattern dialogue set aside. It opens no file and writes
// nothing itself: it is a fixed chain of file tests and command lines.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace patclose {

// Where a branch of a step goes on.
inline constexpr int kNextStep = 0;
inline constexpr int kFinalBlock = 41;
inline constexpr int kEndOfChain = -1;

// What a step does on one outcome of its file test: command lines, then the
// step to go on with.
struct Branch {
  std::vector<std::string_view> commands;
  int next = kNextStep;
};

// One step of the chain. A step without a tested file always takes `exists`.
struct ChainStep {
  int number = 0;
  std::string_view tested;
  Branch exists;
  Branch missing;
};

// The chain, steps 1 to 45 in order.
std::span<const ChainStep> ClosingChain();

// Walks the chain from step 1, handing each command line to the command
// interpreter exactly as written; returns the exit code (0).
int Run(common::StageConsole& console);

}  // namespace patclose
