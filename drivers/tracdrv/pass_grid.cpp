// The start of a TRACDRV pass: the pattern dialogue and the rebuilt grid.
#include <iostream>
#include <optional>

#include "drivers/toolkit/toolkit.h"
#include "drivers/tracdrv/steps.h"
#include "platform/platform.h"

namespace tracdrv {
namespace {

using toolkit::DeleteIfExists;
using toolkit::FileExists;
using toolkit::RunProgram;

// The second failed rebuild in a row would repeat the same pass for ever:
// the driver stops as after an abort.
constexpr int kMostFailedRebuilds = 2;

Step StopAfterFailedRebuilds() {
  toolkit::CreateDriverFile("LOSE.AUX");
  return Step::kEnd;
}

}  // namespace

Step PassStart() {
  if (!FileExists("DOMAIN.AUX")) {
    toolkit::ShowMessage("02");
    return Step::kEnd;
  }
  if (!FileExists("POMOC.AUX")) {
    toolkit::ShowMessage("12");
    return Step::kEnd;
  }
  return FileExists("ADJUST.AUX") ? Step::kPatternDialogue : Step::kGridRebuild;
}

Step PatternDialogue() {
  const std::optional<int> exit_code =
      platform::RunProgramForExitCode("MODRA1.EXE", "");
  for (const char* flag :
       {"LOSE.AUX", "DALJE.AUX", "DALJE0.AUX", "DALJE4.AUX"}) {
    if (FileExists(flag)) return Step::kEnd;
  }
  if (FileExists("KONSTR.AUX")) {
    // The estimation is complete: its closing step restores the set-aside
    // files.
    RunProgram("PATCLOSE.EXE", "");
    return Step::kEnd;
  }
  // A dialogue that did not run, or failed, decided nothing: another pass
  // would only ask it again.
  if (!exit_code) {
    std::cout << " MODRA1 could not be started; the tracer option ends.\n";
    return Step::kEnd;
  }
  if (*exit_code != 0) {
    std::cout << " MODRA1 ended in failure; the tracer option ends.\n";
    return Step::kEnd;
  }
  // Without ADJUST.AUX MODRA1 has set the grid aside for the next pattern.
  return FileExists("ADJUST.AUX") ? Step::kBaseField : Step::kGridRebuild;
}

Step GridRebuild(PassState& state) {
  RunProgram("VENDUS.EXE", "1");
  if (!FileExists("IZVOR.AUX")) {
    if (++state.failed_rebuilds >= kMostFailedRebuilds) {
      return StopAfterFailedRebuilds();
    }
    return Step::kLoopTest;
  }
  if (FileExists("ADJUST.AUX")) {
    state.failed_rebuilds = 0;
    return Step::kBaseField;
  }
  return Step::kDomainGrid;
}

Step DomainGrid(PassState& state) {
  DeleteIfExists({"TRACON.AUX", "REST.AUX", "FLOFLX.AUX", "LOSE.AUX"});
  RunProgram("KURO0.EXE", "01");
  if (!FileExists("ADJUST.AUX")) {
    state.kuro0_aborted = FileExists("LOSE.AUX");
    ++state.failed_rebuilds;
    return Step::kGridFailure;
  }
  state.kuro0_aborted = false;
  state.failed_rebuilds = 0;
  return Step::kGridStage;
}

Step GridStage() {
  // A GRID failure ends the driver: a new pass would only rebuild the same
  // grid on the old solutions.
  toolkit::RunGridStage(toolkit::Driver::kTracdrv,
                        toolkit::GridVariant::kCurrent);
  DeleteIfExists("OMIT.AUX");
  RunProgram("OMITTER.EXE", "");
  if (FileExists("OMIT.AUX")) {
    DeleteIfExists("OMIT.AUX");
    toolkit::RunGridStage(toolkit::Driver::kTracdrv,
                          toolkit::GridVariant::kCurrent);
  }
  if (!FileExists("NOVI.AUX")) return Step::kBaseField;
  DeleteIfExists({"IZVOR.AUX", "POMOC.AUX", "GRANICA.AUX", "OTOK.AUX",
                  "PIER.AUX", "OPIER.AUX", "SLOJ.AUX", "TOPOGH.AUX",
                  "PRODAT.AUX", "MEASUR.AUX"});
  return Step::kGridFailure;
}

Step GridFailure(const PassState& state) {
  DeleteIfExists(
      {"ADJUST.AUX", "REST.AUX", "OPBOUN.AUX", "TRACON.AUX", "CORRECT.AUX"});
  const bool new_domain = FileExists("NOVI.AUX");
  if (new_domain) {
    DeleteIfExists("DOMAIN.AUX");
    RunProgram("\\COMMAND.COM", "/C REN NOVI.AUX DOMAIN.AUX");
    toolkit::ShowMessage("12");
  }
  // Instead of starting the rebuild over: a KURO0 the user aborted ends the
  // driver with its LOSE.AUX, which holds the answer; a second failure in a
  // row ends it as after an abort.
  if (state.kuro0_aborted) return Step::kEnd;
  if (state.failed_rebuilds >= kMostFailedRebuilds) {
    return StopAfterFailedRebuilds();
  }
  return new_domain ? Step::kLoopTest : Step::kGridRebuild;
}

}  // namespace tracdrv
