// BCONDRV's steps: the domain drawing, the patch programs LUMPEX, TOLVIK and
// NUBEX, the check of the concentration input and the grid step GRID "2".
// Every end is silent; the messages come from the programs it starts.
#include "drivers/bcondrv/bcondrv.h"

#include "drivers/toolkit/toolkit.h"
#include "platform/platform.h"

namespace bcondrv {
namespace {

using toolkit::DeleteIfExists;
using toolkit::FileExists;
using toolkit::RequireFile;
using toolkit::RunProgram;

// The monochrome Hercules adapter needs its support program before the
// graphics programs run.
void PrepareGraphicsAdapter() {
  if (platform::InstalledGraphicsAdapter() ==
      platform::GraphicsAdapter::kHerculesMonochrome) {
    RunProgram("MSHERC.COM", "");
  }
}

// LUMPEX, and TOLVIK with NUBEX when LUMPEX left no CONFLX.AUX, leave the
// patch centre CENTRE.AUX and CONFLX.AUX. A CONFLX.AUX from LUMPEX comes with
// the centre as MRLJA.AUX; without one CENTRE.AUX stays missing.
void PlacePatch() {
  RunProgram("LUMPEX.EXE", "");
  DeleteIfExists("CRTEZ.AUX");
  if (FileExists("CONFLX.AUX")) {
    toolkit::RenameReplacing("MRLJA.AUX", "CENTRE.AUX");
    return;
  }
  RunProgram("TOLVIK.EXE", "");
  RunProgram("NUBEX.EXE", "2");
  RequireFile("CENTRE.AUX");
  RequireFile("CONFLX.AUX");
}

}  // namespace

int Run() {
  RequireFile("BOUNCON.AUX");
  DeleteIfExists({"CENTRE.AUX", "CONFLX.AUX"});
  toolkit::DrawDomainFigureWhenMissing();
  PrepareGraphicsAdapter();
  PlacePatch();

  // A LOSE.AUX of an earlier run is not cleared and ends the step here too.
  RunProgram("TOLVIK.EXE", "");
  if (FileExists("LOSE.AUX")) return 0;
  RequireFile("ZATON.AUX");
  RunProgram("PELIX1.EXE", "0");
  if (FileExists("LOSE.AUX") || FileExists("ANALYSIS.AUX")) return 0;

  RunProgram("GRID.EXE", "2");
  if (FileExists("LOSE.AUX")) {
    // The grid step failed: the patch and the concentration input go, and
    // the step stays pending.
    DeleteIfExists({"ADJUST.AUX", "CENTRE.AUX", "INFORM3.AUX", "CONFLX.AUX",
                    "ZATON.AUX", "AIRFLUX.AUX", "ZATOM.AUX", "INFORM0.AUX",
                    "INFORM2.AUX"});
    return 0;
  }
  DeleteIfExists("BOUNCON.AUX");
  return 0;
}

}  // namespace bcondrv
