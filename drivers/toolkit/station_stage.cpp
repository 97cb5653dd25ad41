// The station step of the package drivers.
#include "drivers/toolkit/station_stage.h"

#include <iostream>

#include "drivers/toolkit/toolkit.h"

namespace toolkit {
namespace {

// MARELTO makes the water mask with PELPHE when it is still missing; without
// one the basin's inputs are dropped and the user corrects them.
void EnsureWaterMask() {
  if (FileExists("IZVOR.AUX")) return;
  RunProgram("PELPHE.EXE", "01");
  if (FileExists("IZVOR.AUX")) return;
  DeleteIfExists({"OTOK.AUX", "TRACON.AUX", "GRANICA.AUX", "USERC.AUX",
                  "CONCEN.AUX", "PIER.AUX", "POMOC.AUX", "OPBOUN.AUX",
                  "OPIER.AUX", "USERM.AUX", "GEOMET.AUX"});
  StopWithInputError();
}

// A station run without a mean depth: the H-data correction text.
void ShowHDataCorrection() {
  std::cout << " \n"
            << " Correct and/or change necessary records in\n"
            << " the H-data in the input (user s) file and\n"
            << " restart the same option with  RETRAYING.\n"
            << " \n";
}

// Drops the station files and ends the driver; after a rejected station run
// (LOSE.AUX, which stays) the water-mask inputs go too.
[[noreturn]] void DropStationFiles(StationMember member) {
  if (member == StationMember::kVesprin) {
    DeleteIfExists({"GEOMET.AUX", "USERM.AUX", "MEASUR.AUX", "PRODAT.AUX",
                    "TOCKE.AUX", "SLOJ.AUX"});
  } else {
    DeleteIfExists(
        {"GEOMET.AUX", "USERM.AUX", "MEASUR.AUX", "PRODAT.AUX", "SLOJ.AUX"});
  }
  if (FileExists("LOSE.AUX")) {
    DeleteIfExists({"IZVOR.AUX", "POMOC.AUX", "OPBOUN.AUX", "GRANICA.AUX",
                    "OTOK.AUX", "PIER.AUX", "OPIER.AUX"});
  }
  EndDriver();
}

// Runs PELXAR on the profile data while it rejects them; false when no
// profile data are left to draw.
bool RunProfileProgram(StationMember member) {
  for (;;) {
    DeleteIfExists({"TOCKE.AUX", "CRTEZ.AUX", "LEGEND.AUX", "POINT.AUX"});
    if (!FileExists("SLOJ.AUX")) {
      ShowHDataCorrection();
      DropStationFiles(member);
    }
    if (!FileExists("PRODAT.AUX")) return false;
    DeleteIfExists({"REZUL.AUX", "LEGEND.AUX"});
    RunProgram("PELXAR.EXE", "");
    if (!FileExists("LOSE.AUX")) return true;
    // Rejected: without PRODAT.AUX the next round returns.
    DeleteIfExists({"PRODAT.AUX", "LOSE.AUX"});
  }
}

// Shows the topography field PELXAR left in REZUL.AUX.
void DrawTopography(StationMember member) {
  if (member == StationMember::kVesprin) {
    ShowMessage("02");
  } else {
    std::cout << " \n"
              << " An illustration of the topography of bottom is displayed\n"
              << " \n";
  }
  DeleteIfExists({"CRTEZ.AUX", "CRTEZB.AUX", "DOPUN2.AUX", "POINT.AUX"});
  RunProgram("PELIXP.EXE", "");
  RunProgram("PIKTA2.EXE", "");
  RunProgram("PELIXB.EXE", "");
  ShowSecondDrawingWhenMade();
}

}  // namespace

void RunStationStage(StationMember member) {
  if (FileExists("SLOJ.AUX")) return;
  if (member == StationMember::kMarelto) EnsureWaterMask();

  DeleteIfExists({"REZUL.AUX", "LEGEND.AUX"});
  RunProgram("VENTIK.EXE", "");
  if (FileExists("LOSE.AUX")) DropStationFiles(member);
  if (!FileExists("SLOJ.AUX")) {
    ShowHDataCorrection();
    DropStationFiles(member);
  }
  if (!FileExists("MEASUR.AUX")) return;
  if (FileExists("CRTEZ.AUX")) RunProgram("PIKTA2.EXE", "");

  if (!RunProfileProgram(member)) return;
  if (FileExists("REZUL.AUX")) DrawTopography(member);
  DeleteIfExists({"TOCKE.AUX", "DOPUN2.AUX", "CRTEZB.AUX", "CRTEZ.AUX",
                  "LEGEND.AUX", "POINT.AUX", "REZUL.AUX"});
}

}  // namespace toolkit
