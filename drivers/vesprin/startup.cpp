// VESPRIN's start-up: the cleared status files, the basin-file listing, the
// menu and the preparation of the working directory for each option.
#include "drivers/toolkit/selection_menu.h"
#include "drivers/toolkit/toolkit.h"
#include "drivers/vesprin/chain.h"
#include "drivers/vesprin/vesprin.h"

namespace vesprin {
namespace {

using toolkit::DeleteIfExists;
using toolkit::FileExists;

const toolkit::SelectionMenu kMenu = {
    .items = {"     1) Concentration field for the existing currents.",
              "     2) Concentration field with zero currents.",
              "     0) Exit."},
    .prompt = " Enter 1,2, or 0: ",
    .keys = "012",
};

void WritePackageWord() { toolkit::CreateDriverFile("PACKAGE.AUX", "VESPRIN"); }

// Shows the message, leaves an empty LOSE.AUX and ends the driver.
[[noreturn]] void StopWithMessage(const char* number) {
  toolkit::ShowMessage(number);
  toolkit::CreateDriverFile("LOSE.AUX");
  toolkit::EndDriver();
}

// Option 2: a fresh run wipes every .AUX file, the current field included; a
// retry must find no current field, since it computes without one.
Step PrepareZeroCurrents(bool retry_mode) {
  if (!retry_mode) toolkit::DeleteAllAux();
  WritePackageWord();
  DeleteIfExists("REZUL0.AUX");
  if (retry_mode && FileExists("DRAGA.AUX")) StopWithMessage("06");
  return Step::kZeroCurrentInput;
}

// Option 1: a fresh run drops the concentration chain's working files and
// keeps the current package's, and needs the current field; a retry deletes
// nothing.
Step PrepareExistingCurrents(bool retry_mode) {
  DeleteIfExists("REZUL0.AUX");
  if (retry_mode) return Step::kExistingCurrentInput;
  DeleteIfExists({"ZATON.AUX", "ZATOM.AUX", "OPBOVAL.AUX", "ZAGA.AUX",
                  "REZUL.AUX", "AIRFLUX.AUX", "REZUL1.AUX", "REZUL2.AUX",
                  "REZUL3.AUX", "SCALE.AUX", "TOCKE.AUX", "TRAGOVI.AUX",
                  "ULAZ.AUX", "SUBFLX.AUX", "INPUT.AUX", "AIRPUT.AUX"});
  toolkit::RunProgram("C:\\COMMAND.COM",
                      "/C IF EXIST INFORM*.AUX DEL INFORM*.AUX");
  if (!FileExists("DRAGA.AUX")) StopWithMessage("03");
  return Step::kExistingCurrentInput;
}

}  // namespace

int Run() {
  WritePackageWord();
  DeleteIfExists({"CRTEZ.AUX", "CRTEZB.AUX", "LEGEND.AUX", "DOPUN2.AUX"});
  toolkit::RunProgram("PELIX1.EXE", "3");
  DeleteIfExists({"NOVI.BAU", "ZATOM.BAU", "IZVRSI.BAT", "LOSE.AUX",
                  "OPTION.AUX", "SADA.AUX", "ANALYSIS.AUX", "OPIS.AUX",
                  "INFORM.AUX"});
  toolkit::WriteInputFileList();

  const toolkit::MenuChoice choice = toolkit::ShowSelectionMenu(kMenu);
  if (choice.retry_mode) {
    toolkit::RunProgram("PROBIX.EXE", "");
    if (FileExists("LOSE.AUX")) return 0;
  }
  const Step entry = choice.option == '2'
                         ? PrepareZeroCurrents(choice.retry_mode)
                         : PrepareExistingCurrents(choice.retry_mode);
  RunChain({.retry_mode = choice.retry_mode}, entry);
  return 0;
}

}  // namespace vesprin
