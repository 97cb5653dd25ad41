// TRACDRV's steps; each runs and names the step that follows.
#pragma once

namespace tracdrv {

enum class Step {
  kPassStart,
  kPatternDialogue,  // MODRA1 and its stop flags
  kGridRebuild,      // VENDUS from POMOC.AUX
  kDomainGrid,       // KURO0
  kGridStage,        // GRID and OMITTER
  kGridFailure,      // grid files dropped, NOVI.AUX the domain file
  kBaseField,        // TELAMO0 to TELAMO3
  kRightHandSide,    // KURO1, KURO2, the solutions
  kCurrentField,     // KURO4 and the drawing loop
  kNoField,          // the two questions
  kDescription,      // PELIX1 after a base-field stage left OPIS.AUX
  kLoopTest,         // RJESE.AUX: another pass
  kEnd,
};

// What the driver remembers between passes: a grid rebuild that keeps
// failing would otherwise start the same pass forever.
struct PassState {
  int failed_rebuilds = 0;     // grid rebuilds in a row without ADJUST.AUX
  bool kuro0_aborted = false;  // the last KURO0 left LOSE.AUX
};

Step PassStart();
Step PatternDialogue();
Step GridRebuild(PassState& state);
Step DomainGrid(PassState& state);
Step GridStage();
Step GridFailure(const PassState& state);
Step BaseField();
Step RightHandSide();
Step CurrentField();
Step NoField();
Step Description();
Step LoopTest();

}  // namespace tracdrv
