// VESPRIN's chain from the concentration input on: its check, the drawing
// groups, the concentration grid step, the scaling and result stages with
// their drawings, and the end group.
#include "drivers/toolkit/toolkit.h"
#include "drivers/vesprin/chain.h"

namespace vesprin {
namespace {

using toolkit::DeleteIfExists;
using toolkit::FileExists;
using toolkit::RequireFile;
using toolkit::RunProgram;

void RunConcentrationGridStage() {
  toolkit::RunGridStage(toolkit::Driver::kVesprin,
                        toolkit::GridVariant::kConcentration);
}

// AIRFLUX.AUX: the drawing PELIX1 "01" makes of it, then PELXAR.
void DrawAirflux() {
  toolkit::ShowMessage("08");
  DeleteIfExists(
      {"TOCKE.AUX", "DOPUN2.AUX", "POINT.AUX", "CRTEZ.AUX", "LEGEND.AUX"});
  RunProgram("PELIX1.EXE", "01");
  if (FileExists("CRTEZ.AUX")) {
    RunProgram("PIKTA2.EXE", "");
    DeleteIfExists({"TOCKE.AUX", "CRTEZ.AUX", "LEGEND.AUX"});
  }
  RunProgram("PELXAR.EXE", "");
}

// PIKTA2 shows the drawing CRTEZ.AUX of the results; PELIXB then runs
// without an IZVOZ.AUX, and its second drawing is shown when it makes one.
void ShowResultDrawings() {
  RunProgram("PIKTA2.EXE", "");
  DeleteIfExists("IZVOZ.AUX");
  RunProgram("PELIXB.EXE", "");
  toolkit::ShowSecondDrawingWhenMade();
}

// A REZUL.AUX present before the grid step: drawn, then dropped with the
// drawing files.
void DrawResultField() {
  toolkit::ShowMessage("04");
  DeleteIfExists(
      {"TOCKE.AUX", "CRTEZ.AUX", "CRTEZB.AUX", "DOPUN2.AUX", "POINT.AUX"});
  RunProgram("PELIXP.EXE", "");
  ShowResultDrawings();
  DeleteIfExists({"TOCKE.AUX", "DOPUN2.AUX", "CRTEZB.AUX", "CRTEZ.AUX",
                  "LEGEND.AUX", "POINT.AUX", "REZUL.AUX"});
}

}  // namespace

Step ConcentrationGrid() {
  RunProgram("PELIX1.EXE", "00");
  if (FileExists("ANALYSIS.AUX")) return Step::kInputFailure;
  if (FileExists("AIRFLUX.AUX")) DrawAirflux();
  if (!FileExists("INPUT.AUX")) DeleteIfExists("AIRFLUX.AUX");
  if (FileExists("REZUL.AUX")) DrawResultField();
  // BOUNCON.AUX: the boundary-concentration step is pending.
  if (FileExists("BOUNCON.AUX")) toolkit::ShowMessage("05");
  RunConcentrationGridStage();
  if (FileExists("ZATOQ.AUX")) {
    // A second concentration input: solved in its turn, the first kept aside.
    toolkit::RenameReplacing("ZATON.AUX", "ZATOP.AUX");
    toolkit::RenameReplacing("ZATOQ.AUX", "ZATON.AUX");
    toolkit::ShowMessage("09");
    RunConcentrationGridStage();
  }
  return Step::kFinalPart;
}

Step FinalPart(const ChainOptions& options) {
  if (!options.retry_mode) RequireFile("ZAGA.AUX");
  if (!FileExists("REZUL.AUX")) {
    RequireFile("ZAGA.AUX");
    DeleteIfExists({"TOCKE.AUX", "SCALE.AUX", "TRAGOVI.AUX"});
    RunProgram("PELIX3.EXE", "");
    RequireFile("SCALE.AUX");
    DeleteIfExists({"ULAZ.AUX", "INFORM1.AUX", "INFORM4.AUX"});
    RunProgram("PELIX4.EXE", "");
    RequireFile("REZUL.AUX");
  }
  if (!FileExists("CRTEZ.AUX")) {
    DeleteIfExists("DOPUN2.AUX");
    RunProgram("PELIXP.EXE", "");
    RequireFile("CRTEZ.AUX");
  }
  ShowResultDrawings();
  return Step::kEndGroup;
}

Step EndGroup() {
  DeleteIfExists("CRTEZV.AUX");
  if (FileExists("DRAGA.AUX")) toolkit::ShowMessage("01");
  DeleteIfExists({"MOSAIC.AUX", "POLUPO.AUX"});
  RunProgram("LATTEX.EXE", "");
  RunProgram("PELXVA.EXE", "");
  if (FileExists("POLUPO.AUX") && FileExists("MOSAIC.AUX")) {
    RunProgram("TELAVA.EXE", "");
  }
  return Step::kEnd;
}

}  // namespace vesprin
