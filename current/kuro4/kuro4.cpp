// KURO4's run: the steps from the inputs to the products, and its ends.
#include "current/kuro4/kuro4.h"

#include <memory>
#include <optional>

#include "common/checked.h"
#include "common/records.h"
#include "common/station_files.h"
#include "platform/platform.h"

namespace kuro4 {
namespace {

// Switches the cursor on again on every way out of the stage: the closing
// steps, a run-time error and the stop with a return code.
class CursorGuard {
 public:
  explicit CursorGuard(common::StageConsole& console) : console_(console) {}
  ~CursorGuard() {
    console_.Flush();
    platform::CursorOn();
  }
  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;

 private:
  common::StageConsole& console_;
};

// Everything after PARAM.AUX has been read, up to the products; returning
// goes to the closing steps.
void Compute(State& state, common::StageConsole& console) {
  ReadDomain(state);
  ApplyMeasurementEdits(state);
  const int32_t nrhs = common::CheckedAdd(
      common::GroupVectorCount(state.counts), common::CheckedMul(2, state.nst));

  console.Write("(/)", {});
  console.Write("(/)", {});
  console.Flush();
  platform::CursorOff();

  if (ReadStartField(state, console)) {
    if (nrhs == 0) {
      WriteResults(state, console);
      return;
    }
  } else {
    if (nrhs == 0) return;
    for (int32_t k = 1; k <= 2 * state.dims.nxy; ++k) state.fields(k) = 0.0f;
  }

  NumberUnknowns(state);
  switch (ReadDepths(state, console)) {
    case DepthOutcome::kReady:
      break;
    case DepthOutcome::kNoMeanDepth:
      return;
    case DepthOutcome::kZeroMeanDepth:
      console.Record(
          " The mean depth in SLOJ.AUX is 0: no current field is formed.");
      return;
  }

  std::optional<common::RecordReader> rjese =
      common::RecordReader::OpenIfReadable("RJESE.AUX");
  if (!rjese) return;
  if (!BuildStreamFunction(state, *rjese, console)) return;
  ApplyMemoryRule(state, console);
  AddStreamVelocities(state, console);
  if (state.nst != 0 && !FitStations(state, *rjese, console)) return;
  WriteResults(state, console);
}

}  // namespace

int Run(std::string_view /*tail*/, common::StageConsole& console) {
  auto state = std::make_unique<State>();
  CursorGuard cursor(console);
  if (ReadStations(*state)) {
    try {
      Compute(*state, console);
    } catch (const ZeroDepthAtKnot& at) {
      console.Write(
          "(\" The depth at the knot\",2I5,\" is 0: no current field is "
          "formed.\")",
          {at.i, at.j});
    }
  }
  // Closing steps.
  state->progress.SetSwitch(0);
  state->progress.Show(console);
  return 0;
}

}  // namespace kuro4
