// VESPRIN's chain of stage programs, walked from one of its two entry points.
#pragma once

namespace vesprin {

// The chain's phases; each phase runs its steps and returns the one that
// comes next.
enum class Step {
  kZeroCurrentInput,      // zero currents: basin listing, domain file
  kZeroCurrentMask,       // mask and stations, or a new domain file
  kExistingCurrentInput,  // existing currents: domain file, water mask
  kCommonPart,            // base field, drawing of the currents
  kInputPreparation,      // the two input loops for ZATON.AUX
  kInputFailure,          // the concentration inputs dropped
  kConcentrationGrid,     // check, drawing groups, GRID "2"
  kFinalPart,             // scaling, results and their drawings
  kEndGroup,              // message 01 and the plotting programs
  kEnd,
};

struct ChainOptions {
  bool retry_mode = false;  // the retry question answered Y or y
};

// Walks the chain from `entry` until it ends.
void RunChain(const ChainOptions& options, Step entry);

// The phases, in chain order.
Step ZeroCurrentInput();
Step ZeroCurrentMask();
Step ExistingCurrentInput();
Step CommonPart(const ChainOptions& options);
Step InputPreparation();
Step InputFailure();
Step ConcentrationGrid();
Step FinalPart(const ChainOptions& options);
Step EndGroup();

}  // namespace vesprin
