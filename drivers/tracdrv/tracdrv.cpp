// TRACDRV's start and its walk from step to step.
#include "drivers/tracdrv/tracdrv.h"

#include "drivers/toolkit/toolkit.h"
#include "drivers/tracdrv/steps.h"

namespace tracdrv {

// Each step function returns its successor, so the order of a pass lies in the steps and not in
// this loop.
int Run() {
  // Flags left by an earlier run would be taken for this one's: an old DALJE.AUX, for example,
  // would end the driver after the first MODRA1.
  toolkit::DeleteIfExists({"LOSE.AUX", "ANALYSIS.AUX", "OPIS.AUX", "CRTEZ.AUX",
                           "DALJE.AUX", "DALJE0.AUX", "DALJE4.AUX",
                           "STEP3.AUX"});
  // Kept outside the loop because the failure count has to survive from one pass to the next;
  // inside, it would never reach its limit.
  PassState state;
  Step step = Step::kPassStart;
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kPassStart:
        step = PassStart();
        break;
      case Step::kPatternDialogue:
        step = PatternDialogue();
        break;
      case Step::kGridRebuild:
        step = GridRebuild(state);
        break;
      case Step::kDomainGrid:
        step = DomainGrid(state);
        break;
      case Step::kGridStage:
        step = GridStage();
        break;
      case Step::kGridFailure:
        step = GridFailure(state);
        break;
      case Step::kBaseField:
        step = BaseField();
        break;
      case Step::kRightHandSide:
        step = RightHandSide();
        break;
      case Step::kCurrentField:
        step = CurrentField();
        break;
      case Step::kNoField:
        step = NoField();
        break;
      case Step::kDescription:
        step = Description();
        break;
      case Step::kLoopTest:
        step = LoopTest();
        break;
      case Step::kEnd:
        break;
    }
  }
  return 0;
}

}  // namespace tracdrv
