// Walks VESPRIN's chain phase by phase.
#include "drivers/vesprin/chain.h"

namespace vesprin {

// Both entry points share this loop and meet in CommonPart. Not every walk comes back: a phase may
// stop the program itself, as InputFailure does through toolkit::StopWithInputError. The options
// reach only the two phases that depend on the retry mode.
void RunChain(const ChainOptions& options, Step entry) {
  Step step = entry;
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kZeroCurrentInput:
        step = ZeroCurrentInput();
        break;
      case Step::kZeroCurrentMask:
        step = ZeroCurrentMask();
        break;
      case Step::kExistingCurrentInput:
        step = ExistingCurrentInput();
        break;
      case Step::kCommonPart:
        step = CommonPart(options);
        break;
      case Step::kInputPreparation:
        step = InputPreparation();
        break;
      case Step::kInputFailure:
        step = InputFailure();
        break;
      case Step::kConcentrationGrid:
        step = ConcentrationGrid();
        break;
      case Step::kFinalPart:
        step = FinalPart(options);
        break;
      case Step::kEndGroup:
        step = EndGroup();
        break;
      case Step::kEnd:
        break;
    }
  }
}

}  // namespace vesprin
