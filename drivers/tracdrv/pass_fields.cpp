// The rest of a TRACDRV pass: base fields, right-hand sides, the current
// field with its drawing loop, and the loop test.
#include <iostream>

#include "drivers/toolkit/toolkit.h"
#include "drivers/tracdrv/steps.h"
#include "platform/platform.h"

namespace tracdrv {
namespace {

using toolkit::DeleteIfExists;
using toolkit::FileExists;
using toolkit::RunProgram;

// Writes the two lines of one blank each that follow an answer.
void WriteTwoBlankLines() { std::cout << " \n \n"; }

}  // namespace

// Works by files: each stage runs only when its product is missing, so a pass on an unchanged grid
// goes straight to the right-hand sides. OPIS.AUX is looked for only after stages have run here.
Step BaseField() {
  if (!FileExists("TEMEL1.AUX")) {
    std::cout.flush();
    platform::ClearScreen();
    RunProgram("TELAMO0.EXE", "");
    // Without TEMEL1.AUX the later stages have nothing to work from, so the pass breaks off.
    if (!FileExists("TEMEL1.AUX")) return Step::kLoopTest;
    RunProgram("TELAMO1.EXE", "");
    RunProgram("TELAMO2.EXE", "");
    if (FileExists("OPIS.AUX")) return Step::kDescription;
  }
  if (!FileExists("TEMEL2.AUX")) {
    RunProgram("TELAMO3.EXE", "01");
    if (FileExists("OPIS.AUX")) return Step::kDescription;
  }
  return Step::kRightHandSide;
}

Step RightHandSide() {
  if (!FileExists("PARAM.AUX")) {
    RunProgram("KURO1.EXE", "");
    if (!FileExists("PARAM.AUX")) return Step::kLoopTest;
    RunProgram("KURO2.EXE", "");
  }
  if (!FileExists("STEP3.AUX")) toolkit::CreateDriverFile("STEP3.AUX");
  toolkit::RunBandSolverWhenDue();
  // DESNA.AUX without RJESE.AUX means the solver left no solution; the loop test then ends the
  // driver.
  if (!FileExists("RJESE.AUX") && FileExists("DESNA.AUX")) {
    return Step::kLoopTest;
  }
  return Step::kCurrentField;
}

// A DRAGA.AUX left from before is drawn without starting KURO4. The loop has no exit but its
// returns.
Step CurrentField() {
  for (;;) {
    if (!FileExists("DRAGA.AUX")) {
      DeleteIfExists({"DOPUN1.AUX", "STRFUN.AUX"});
      RunProgram("KURO4.EXE", "");
      if (FileExists("LOSE.AUX")) return Step::kLoopTest;
      if (!FileExists("DRAGA.AUX")) return Step::kNoField;
    }
    // Both markers go before KURO5, so that the tests below see only what this round left.
    DeleteIfExists({"REARR.AUX", "CRTEZ.AUX"});
    RunProgram("KURO5.EXE", "");
    if (!FileExists("CRTEZ.AUX")) return Step::kLoopTest;
    RunProgram("PIKTA1.EXE", "");
    if (!FileExists("REARR.AUX")) return Step::kLoopTest;
    // REARR.AUX holds the user's edits: the field is computed again.
    DeleteIfExists({"DOPUN1.AUX", "DRAGA.AUX", "CRTEZ.AUX", "STRFUN.AUX"});
  }
}

Step NoField() {
  toolkit::ShowMessage("04");
  std::cout << " \n"
            << "Do you wish to continue with this option? (Y/N): ";
  const char go_on = toolkit::ReadYesNoKey();
  WriteTwoBlankLines();
  if (toolkit::IsYes(go_on)) {
    toolkit::CreateDriverFile("POCETAK.AUX");
    return Step::kLoopTest;
  }
  std::cout << "Do you wish to construct an eddy, instead? (Y/N): \n";
  const char eddy = toolkit::ReadYesNoKey();
  WriteTwoBlankLines();
  if (toolkit::IsYes(eddy)) {
    toolkit::CreateDriverFile("DALJE4.AUX");
  } else {
    toolkit::CreateDriverFile("LOSE.AUX");
    toolkit::ShowMessage("05");
  }
  return Step::kLoopTest;
}

Step Description() {
  RunProgram("PELIX1.EXE", "");
  return Step::kLoopTest;
}

// RJESE.AUX alone decides; the markers are left to the next pass.
Step LoopTest() {
  return FileExists("RJESE.AUX") ? Step::kPassStart : Step::kEnd;
}

}  // namespace tracdrv
