// MARELTO's start-up: the cleared status files, the basin-file listing, the
// menu and the choice of where the chain begins.
#include "common/run_time_error.h"
#include "drivers/marelto/chain.h"
#include "drivers/marelto/marelto.h"
#include "drivers/toolkit/selection_menu.h"
#include "drivers/toolkit/toolkit.h"

namespace marelto {
namespace {

const toolkit::SelectionMenu kMenu = {
    .items = {"     1) Wind-driven current field.",
              "     2) Residual current field.",
              "     3) Curent field from data on tracer.", "     0) Exit."},
    .prompt = " Enter 1,2,3, or 0: ",
    .keys = "0123",
};

// Where a retry re-enters: the first phase whose products are missing.
Step RetryEntry() {
  // The latest product is looked for first: with ADJUST.AUX and IZVOR.AUX both present the chain
  // goes on at the base field, not at the grid.
  if (toolkit::FileExists("ADJUST.AUX")) return Step::kBaseField;
  if (toolkit::FileExists("IZVOR.AUX")) return Step::kGrid;
  if (toolkit::FileExists("POMOC.AUX")) return Step::kWaterMask;
  return Step::kStartOfChain;
}

}  // namespace

void WritePackageWord() { toolkit::CreateDriverFile("PACKAGE.AUX", "MARELTO"); }

void WriteWindDrivenFlag() { toolkit::CreateDriverFile("WDCMODEL.AUX", "1"); }

int Run() {
  using toolkit::DeleteIfExists;
  WritePackageWord();
  DeleteIfExists({"CRTEZ.AUX", "DOPUN2.AUX", "CRTEZB.AUX", "LEGEND.AUX"});
  toolkit::RunProgram("PELIX1.EXE", "3");
  // LOSE.AUX must go before PROBIX runs, or one left by an earlier run would end the retry below.
  DeleteIfExists({"NOVI.BAU", "IZVRSI.BAT", "LOSE.AUX", "OPTION.AUX",
                  "SADA.AUX", "ANALYSIS.AUX", "OPIS.AUX", "INFORM.AUX"});
  toolkit::WriteInputFileList();

  const toolkit::MenuChoice choice = toolkit::ShowSelectionMenu(kMenu);
  if (choice.retry_mode) {
    toolkit::RunProgram("PROBIX.EXE", "");
    if (toolkit::FileExists("LOSE.AUX")) return 0;
  }
  // This comes before the wipe below, so a fresh tracer run keeps the working files it finds.
  if (choice.option == '3') {
    TracerHandover();
    return 0;
  }

  const ChainOptions options{.option = choice.option};
  Step entry = Step::kStartOfChain;
  if (!choice.retry_mode) {
    toolkit::DeleteAllAux();
    // The wipe took the SADA.AUX and PACKAGE.AUX written above, so both are made again.
    toolkit::WriteInputFileList();
    WritePackageWord();
  } else {
    entry = RetryEntry();
  }
  // This stands after the wipe, which would take the flag too. A retry that enters later leaves
  // WDCMODEL.AUX as it is.
  if (entry == Step::kStartOfChain && options.WindDriven()) {
    WriteWindDrivenFlag();
  }
  RunChain(options, entry);
  return 0;
}

}  // namespace marelto
