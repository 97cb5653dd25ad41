// MARELTO's chain up to the base fields: domain file, water mask, stations,
// domain grid, the base stream-function fields and the two restarts.
#include "drivers/marelto/phases.h"
#include "drivers/toolkit/station_stage.h"
#include "drivers/toolkit/toolkit.h"
#include "platform/platform.h"

namespace marelto {
namespace {

using toolkit::DeleteIfExists;
using toolkit::FileExists;
using toolkit::RunProgram;

// IZVOR.AUX from TOVEN unless POMOC.AUX stands for it; STRETCH on a mask.
void PrepareWaterMask() {
  if (!FileExists("IZVOR.AUX")) {
    DeleteIfExists({"PIER.AUX", "OPIER.AUX"});
    if (!FileExists("POMOC.AUX")) {
      DeleteIfExists({"OTOK.AUX", "GRANICA.AUX"});
      RunProgram("TOVEN.EXE", "");
    }
  }
  if (FileExists("IZVOR.AUX")) RunProgram("STRETCH.EXE", "");
  if (!FileExists("IZVOR.AUX") && !FileExists("POMOC.AUX")) {
    toolkit::StopWithInputError();
  }
}

}  // namespace

Step StartOfChain() {
  toolkit::EnsureDomainFile();
  return Step::kWaterMask;
}

Step WaterMaskAndStations() {
  PrepareWaterMask();
  toolkit::RunStationStage(toolkit::StationMember::kMarelto);
  toolkit::RequireFile("SLOJ.AUX");
  if (FileExists("LOSE.AUX")) return Step::kEnd;
  if (FileExists("POMOC.AUX")) {
    DeleteIfExists("IZVOR.AUX");
    RunProgram("VENDUS.EXE", "1");
    RunProgram("STRETCH.EXE", "");
  }
  if (FileExists("ADJUST.AUX")) return Step::kBaseField;
  if (!FileExists("IZVOR.AUX")) return Step::kDomainRestart;
  return Step::kGrid;
}

Step GridStep() {
  // KURO0 creates both new and fails on stale copies.
  DeleteIfExists({"REST.AUX", "TRACON.AUX"});
  RunProgram("KURO0.EXE", "00");
  if (!FileExists("ADJUST.AUX")) return Step::kDomainRestart;
  toolkit::RunGridStage(toolkit::Driver::kMarelto,
                        toolkit::GridVariant::kCurrent);
  DeleteIfExists("OMIT.AUX");
  RunProgram("OMITTER.EXE", "");
  if (FileExists("NOVI.AUX")) return Step::kDomainRestart;
  if (FileExists("OMIT.AUX")) {
    toolkit::RunGridStage(toolkit::Driver::kMarelto,
                          toolkit::GridVariant::kCurrent);
  }
  return Step::kBaseField;
}

Step BaseFieldStep(const ChainOptions& options) {
  if (!FileExists("TEMEL1.AUX")) {
    platform::ClearScreen();
    RunProgram("TELAMO0.EXE", "");
    toolkit::RequireFile("TEMEL1.AUX");
    RunProgram("TELAMO1.EXE", "");
    RunProgram("TELAMO2.EXE", "");
    if (FileExists("OPIS.AUX")) return Step::kEnd;
    if (FileExists("LOSE.AUX")) return Step::kDomainRestart;
  }
  if (!FileExists("TEMEL2.AUX")) {
    RunProgram("TELAMO3.EXE", "00");
    if (FileExists("OPIS.AUX")) return Step::kEnd;
    if (FileExists("NOVI.BAU")) {
      // A new domain file: every working file goes, and the files of the
      // fresh-run set-up are written again, since KURO0 needs SADA.AUX.
      toolkit::DeleteAllAux();
      toolkit::WriteInputFileList();
      WritePackageWord();
      if (options.WindDriven()) WriteWindDrivenFlag();
      toolkit::RenameReplacing("NOVI.BAU", "DOMAIN.AUX");
      return Step::kWaterMask;
    }
  }
  return Step::kRightHandSide;
}

Step DomainRestart() {
  DeleteIfExists({"IZVOR.AUX", "POMOC.AUX", "OPBOUN.AUX", "ADJUST.AUX",
                  "REST.AUX", "OTOK.AUX", "TRACON.AUX", "GRANICA.AUX",
                  "SLOJ.AUX", "PRODAT.AUX", "PIER.AUX", "TOPOGH.AUX",
                  "MEASUR.AUX", "OPIER.AUX", "TEMEL1.AUX", "CORRECT.AUX",
                  "USERF.AUX", "HYDROD.AUX"});
  toolkit::RequireFile("NOVI.AUX");
  toolkit::RenameReplacing("NOVI.AUX", "DOMAIN.AUX");
  return Step::kWaterMask;
}

}  // namespace marelto
