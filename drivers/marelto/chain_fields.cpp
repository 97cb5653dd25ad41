// MARELTO's chain from the right-hand sides on: the solutions, the
// current-field loop, the end of the run and the option-3 hand-over.
#include <iostream>

#include "drivers/marelto/phases.h"
#include "drivers/toolkit/toolkit.h"
#include "platform/platform.h"

namespace marelto {
namespace {

using toolkit::DeleteIfExists;
using toolkit::FileExists;
using toolkit::RequireFile;
using toolkit::RunProgram;

// Asked after the wind-driven field was drawn; N stops the run and drops the
// right-hand sides and base fields so that a retry computes them again.
void AskToContinue() {
  std::cout.flush();
  platform::ClearScreen();
  std::cout << " \n"
            << "Do you wish to continue the processuing? (Y/N): ";
  const char key = toolkit::ReadYesNoKey();
  std::cout << " \n \n";
  if (!toolkit::IsYes(key)) {
    DeleteIfExists({"PARAMS.AUX", "DESNA.AUX", "TEMEL1.AUX", "TEMEL2.AUX"});
    toolkit::CreateDriverFile("LOSE.AUX");
    std::cout.flush();
    platform::ClearScreen();
    toolkit::EndDriver();
  }
  std::cout << "    Press ENTER to continue ";
  toolkit::ReadAndDiscardLine();
}

void WindDrivenRightHandSides() {
  DeleteIfExists({"REZUL.AUX", "LEGEND.AUX"});
  RunProgram("VURO1.EXE", "00");
  RequireFile("PARAMS.AUX");
  if (!FileExists("REZUL.AUX")) return;
  RunProgram("PELIXP.EXE", "");
  RequireFile("CRTEZ.AUX");
  RunProgram("PIKTA2.EXE", "");
  DeleteIfExists({"CRTEZ.AUX", "DOPUN2.AUX"});
  AskToContinue();
}

void ResidualRightHandSides() {
  toolkit::ShowMessage("14");
  RunProgram("KURO1.EXE", "");
  RequireFile("PARAM.AUX");
  RunProgram("KURO2.EXE", "");
}

// The seven working files the user keeps, copied to .BAU.
void BackUpWorkingFiles() {
  for (const char* command :
       {"/C COPY IZVOR.AUX IZVOR.BAU", "/C COPY DRAGA.AUX DRAGA.BAU",
        "/C COPY STRFUN.AUX STRFUN.BAU", "/C COPY GRANICA.AUX GRANICA.BAU",
        "/C COPY FLOFLX.AUX FLOFLX.BAU", "/C COPY SLOJ.AUX SLOJ.BAU",
        "/C COPY TOPOGH.AUX TOPOGH.BAU"}) {
    RunProgram("C:\\COMMAND.COM", command);
  }
}

}  // namespace

Step RightHandSideStep(const ChainOptions& options) {
  if (!FileExists("PARAM.AUX") && !FileExists("DESNA.AUX")) {
    if (options.WindDriven()) {
      WindDrivenRightHandSides();
    } else {
      ResidualRightHandSides();
    }
  }
  toolkit::RunBandSolverWhenDue();
  RequireFile("RJESE.AUX");
  return Step::kCurrentField;
}

Step CurrentFieldLoop(const ChainOptions& options) {
  for (;;) {
    if (!FileExists("DRAGA.AUX")) {
      DeleteIfExists({"DOPUN1.AUX", "STRFUN.AUX"});
      RunProgram(options.WindDriven() ? "VURO4.EXE" : "KURO4.EXE", "");
      if (FileExists("LOSE.AUX")) return Step::kEnd;
    }
    if (!FileExists("DRAGA.AUX")) {
      toolkit::ShowMessage("01");
      return Step::kEnd;
    }
    // Without LEGEND.AUX KURO5 asks the user for the title.
    DeleteIfExists({"CRTEZ.AUX", "LEGEND.AUX"});
    RunProgram("KURO5.EXE", "");
    RequireFile("CRTEZ.AUX");
    DeleteIfExists("REARR.AUX");
    RunProgram("PIKTA1.EXE", "");
    RunProgram("KURO9.EXE", "");
    // REARR.AUX holds the user's edits: the field is computed again.
    if (FileExists("REARR.AUX")) DeleteIfExists("DRAGA.AUX");
    if (FileExists("DRAGA.AUX")) return Step::kEndOfRun;
  }
}

Step EndOfRun(const ChainOptions& options) {
  RunProgram("VURO1.EXE", "01");
  if (FileExists("REZUL.AUX")) DeleteIfExists("CRTEZV.AUX");
  RunProgram("KURO6.EXE", options.WindDriven() ? "1" : "0");
  if (FileExists("REZUL.AUX")) {
    DeleteIfExists("CRTEZV.AUX");
    toolkit::RenameReplacing("CRTEZ.AUX", "CRTEZV.AUX");
  }
  if (FileExists("NOVI.AUX"))
    toolkit::RenameReplacing("NOVI.AUX", "DOMAIN.AUX");
  if (FileExists("DOMAIN.BAU")) {
    BackUpWorkingFiles();
    return Step::kEnd;
  }
  if (FileExists("VRATI.AUX")) {
    DeleteIfExists({"PARAM.AUX", "PARAMS.AUX", "DESNA.AUX", "RJESE.AUX",
                    "CORRECT.AUX", "STRFUN.AUX", "DRAGA.AUX", "TEMEL1.AUX",
                    "TEMEL2.AUX", "FLOFLX.AUX"});
  }
  if (!FileExists("IZVOR.AUX")) {
    DeleteIfExists(
        {"ADJUST.AUX", "OPBOUN.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX"});
  }
  DeleteIfExists("VRATI.AUX");
  RunProgram("LATTEX.EXE", "");
  RunProgram("KUROVA.EXE", "");
  return Step::kEnd;
}

void TracerHandover() {
  if (!FileExists("DOMAIN.AUX")) {
    toolkit::ShowMessage("02");
    return;
  }
  toolkit::CreateDriverFile("STEP3.AUX");
  RunProgram("TRACDRV.EXE", "");
}

}  // namespace marelto
