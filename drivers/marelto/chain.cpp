// Walks MARELTO's chain phase by phase.
#include "drivers/marelto/chain.h"

#include "drivers/marelto/phases.h"

namespace marelto {

void RunChain(const ChainOptions& options, Step entry) {
  Step step = entry;
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kStartOfChain:
        step = StartOfChain();
        break;
      case Step::kWaterMask:
        step = WaterMaskAndStations();
        break;
      case Step::kGrid:
        step = GridStep();
        break;
      case Step::kBaseField:
        step = BaseFieldStep(options);
        break;
      case Step::kRightHandSide:
        step = RightHandSideStep(options);
        break;
      case Step::kCurrentField:
        step = CurrentFieldLoop(options);
        break;
      case Step::kEndOfRun:
        step = EndOfRun(options);
        break;
      case Step::kDomainRestart:
        step = DomainRestart();
        break;
      case Step::kEnd:
        break;
    }
  }
}

}  // namespace marelto
