// The phases of MARELTO's chain; each runs its steps and returns the phase
// that follows (Step::kEnd when the driver ends there).
#pragma once

#include "drivers/marelto/chain.h"

namespace marelto {

Step StartOfChain();
Step WaterMaskAndStations();
Step GridStep();
Step BaseFieldStep(const ChainOptions& options);
Step DomainRestart();
Step RightHandSideStep(const ChainOptions& options);
Step CurrentFieldLoop(const ChainOptions& options);
Step EndOfRun(const ChainOptions& options);

}  // namespace marelto
