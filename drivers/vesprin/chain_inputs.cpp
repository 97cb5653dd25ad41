// VESPRIN's chain up to the concentration input: the domain file and water
// mask of each option, the base field, the drawing of the existing currents,
// the two input loops that prepare ZATON.AUX and the input failure.
#include "drivers/toolkit/station_stage.h"
#include "drivers/toolkit/toolkit.h"
#include "drivers/vesprin/chain.h"

namespace vesprin {
namespace {

using toolkit::DeleteIfExists;
using toolkit::FileExists;
using toolkit::RunProgram;

// The water mask for the existing currents: IZVOR.AUX from TOVEN, or else
// from POMOC.AUX through VENDUS; STRETCH runs unless OPIER.AUX exists.
void PrepareMaskForExistingCurrents() {
  if (!FileExists("IZVOR.AUX")) {
    DeleteIfExists("PIER.AUX");
    RunProgram("TOVEN.EXE", "");
  }
  if (!FileExists("IZVOR.AUX")) {
    if (!FileExists("POMOC.AUX")) {
      DeleteIfExists({"OTOK.AUX", "TRACON.AUX", "GRANICA.AUX"});
      toolkit::StopWithInputError();
    }
    RunProgram("VENDUS.EXE", "1");
    toolkit::RequireFile("IZVOR.AUX");
  }
  if (!FileExists("OPIER.AUX")) RunProgram("STRETCH.EXE", "");
}

// Runs the stages of an input loop again while they leave LOSE1.AUX.
template <typename Stages>
void RepeatWhileAsked(Stages stages) {
  do {
    DeleteIfExists("LOSE1.AUX");
    stages();
  } while (FileExists("LOSE1.AUX"));
}

}  // namespace

Step ZeroCurrentInput() {
  toolkit::WriteInputFileList();
  toolkit::EnsureDomainFile();
  return Step::kZeroCurrentMask;
}

Step ZeroCurrentMask() {
  for (;;) {
    if (FileExists("IZVOR.AUX")) {
      toolkit::RunStationStage(toolkit::StationMember::kVesprin);
      return Step::kCommonPart;
    }
    RunProgram("TOVEN.EXE", "");
    if (!FileExists("PIER.AUX")) RunProgram("STRETCH.EXE", "");
    RunProgram("PELPHE.EXE", "");
    if (FileExists("IZVOR.AUX")) continue;
    // No water mask: the basin's inputs go; a corrected domain file left by
    // the mask stages starts the mask over.
    DeleteIfExists({"OTOK.AUX", "TRACON.AUX", "GRANICA.AUX", "USERC.AUX",
                    "CONCEN.AUX", "PIER.AUX", "POMOC.AUX", "OPBOUN.AUX",
                    "OPIER.AUX", "USERM.AUX", "GEOMET.AUX"});
    if (!FileExists("NOVI.AUX")) toolkit::StopWithInputError();
    toolkit::RenameReplacing("NOVI.AUX", "DOMAIN.AUX");
  }
}

Step ExistingCurrentInput() {
  toolkit::EnsureDomainFile();
  PrepareMaskForExistingCurrents();
  return Step::kCommonPart;
}

Step CommonPart(const ChainOptions& options) {
  if (!FileExists("TEMEL1.AUX")) RunProgram("TELAMO0.EXE", "");
  if (FileExists("DRAGA.AUX") && !options.retry_mode) {
    RunProgram("KURO5.EXE", "");
    if (FileExists("CRTEZ.AUX")) {
      DeleteIfExists("NOVI.AUX");
      RunProgram("PIKTA1.EXE", "-s");
    }
  }
  if (FileExists("ZATON.AUX")) return Step::kFinalPart;
  return Step::kInputPreparation;
}

Step InputPreparation() {
  DeleteIfExists({"ZATOM.AUX", "INFORM0.AUX", "INFORM2.AUX"});
  RepeatWhileAsked([] {
    RunProgram("VENDUS.EXE", "2");
    DeleteIfExists({"AIRFLUX.AUX", "PRODAT.AUX"});
    RunProgram("PELIX0.EXE", "");
  });
  if (FileExists("ZATON.AUX")) {
    // The drawing of the currents goes here as after the second loop, so
    // that the final part draws the concentration results, not the currents.
    DeleteIfExists("CRTEZ.AUX");
    return Step::kConcentrationGrid;
  }
  toolkit::DrawDomainFigureWhenMissing();
  RepeatWhileAsked([] { RunProgram("PELXFI.EXE", ""); });
  DeleteIfExists("CRTEZ.AUX");
  if (FileExists("ZATON.AUX")) return Step::kConcentrationGrid;
  return Step::kInputFailure;
}

Step InputFailure() {
  DeleteIfExists({"ZATON.AUX", "ZATOM.AUX", "USERC.AUX", "CONCEN.AUX",
                  "INFORM.AUX", "INFORM0.AUX", "INFORM2.AUX", "AIRFLUX.AUX"});
  toolkit::StopWithInputError();
}

}  // namespace vesprin
