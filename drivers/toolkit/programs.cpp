// Starting programs and the steps built on a start: the interpreter's group
// delete, messages, the domain file and its figure, the grid stage and the
// banded solver.
#include <iostream>
#include <string_view>
#include <vector>

#include "drivers/toolkit/toolkit.h"
#include "platform/platform.h"

namespace toolkit {
namespace {

struct GridCleanup {
  std::vector<std::string_view> deleted;  // in this order
  std::vector<std::string_view> lines;    // after the empty line
};

const GridCleanup& CleanupOf(Driver driver) {
  static const GridCleanup kMarelto = {
      {"ADJUST.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX", "USERF.AUX",
       "HYDROD.AUX"},
      {" Correct and/or change necessary records in the",
       " F-, G-, and Cn-data in the input (user`s) file",
       " and restart the same option with RETRYING."}};
  static const GridCleanup kVesprin = {
      {"ZATON.AUX", "ZATOM.AUX", "USERC.AUX", "CONCEN.AUX", "INFORM.AUX",
       "INFORM0.AUX", "INPUT.AUX", "AIRFLUX.AUX", "INFORM2.AUX", "AIRPUT.AUX",
       "TOCKE.AUX"},
      {" Correct and/or change necessary records in the",
       " B-, Qn-, and S-data in the input (user`s) file",
       " and restart the same option with RETRYING."}};
  static const GridCleanup kTracdrv = {
      {"ADJUST.AUX", "REST.AUX", "TRACON.AUX", "CORRECT.AUX", "USERF.AUX",
       "HYDROD.AUX"},
      {" Restart the same option with RETRAYING."}};
  switch (driver) {
    case Driver::kMarelto:
      return kMarelto;
    case Driver::kVesprin:
      return kVesprin;
    case Driver::kTracdrv:
      break;
  }
  return kTracdrv;
}

}  // namespace

void RunProgram(std::string_view path, std::string_view tail) {
  std::cout.flush();
  platform::RunProgram(path, tail);
}

void DeleteAllAux() {
  RunProgram("C:\\COMMAND.COM", "/C IF EXIST *.AUX DEL *.AUX");
}

void ShowMessage(std::string_view number) { RunProgram("RUHELA.EXE", number); }

void ShowSecondDrawingWhenMade() {
  if (!FileExists("CRTEZB.AUX")) return;
  RunProgram("PIKTOVAR.EXE", " ");
  RunProgram("PIKTA3.EXE", "");
  RunProgram("PIKTOVAR.EXE", "-D");
  RunProgram("PELIX1.EXE", "4");
}

void EnsureDomainFile() {
  if (!FileExists("DOMAIN.AUX")) RunProgram("POSITION.EXE", "");
  RequireFile("DOMAIN.AUX");
}

void DrawDomainFigureWhenMissing() {
  if (FileExists("CRTEZ.AUX")) return;
  RenameReplacing("DOMAIN.AUX", "LEGEND.AUX");
  RunProgram("KURO5.EXE", "");
  RenameReplacing("LEGEND.AUX", "DOMAIN.AUX");
}

void RunGridStage(Driver driver, GridVariant variant) {
  const char tail[] = {static_cast<char>(variant), '\0'};
  RunProgram("GRID.EXE", tail);
  if (FileExists("LOSE.AUX")) GridFailureCleanup(driver);
}

void GridFailureCleanup(Driver driver) {
  const GridCleanup& cleanup = CleanupOf(driver);
  for (std::string_view name : cleanup.deleted) DeleteIfExists(name);
  std::cout << "\n";
  for (std::string_view line : cleanup.lines) std::cout << line << "\n";
  EndDriver();
}

void RunBandSolverWhenDue() {
  if (!FileExists("RJESE.AUX") && FileExists("PARAM.AUX") &&
      FileExists("DESNA.AUX")) {
    RunProgram("BANDSOLV.EXE", "");
  }
}

}  // namespace toolkit
