// The products: DRAGA.AUX, the list of accepted data on the console with its
// pauses, and the station positions DOPUN1.AUX.
#include "common/current_field.h"
#include "common/records.h"
#include "common/stage_dialog.h"
#include "current/kuro4/kuro4.h"

namespace kuro4 {
namespace {

constexpr std::string_view kPositionFormat = "(2F6.2,2E12.4)";

void WriteListHeads(common::StageConsole& console) {
  console.Write("(/)", {});
  console.Write("(1X,\"Accepted data on currents:\",/)", {});
  console.Write("(11X,\"Vx\",6X,\"Vy\",/)", {});
}

void WriteCurrentFieldFile(State& state, common::StageConsole& console) {
  common::RecordWriter draga = common::RecordWriter::CreateNew("DRAGA.AUX");
  for (int32_t i = 1; i <= state.dims.nx; ++i) {
    state.progress.Show(console);
    common::WriteCurrentFieldRow(draga, state.FieldRow(kFieldU, i),
                                 state.FieldRow(kFieldV, i));
  }
  draga.Close();
}

// Stations on the first row or column (every disabled station sits on
// (1, 1)) are not listed; a pause follows the 10th and the 20th line.
void WriteStationList(State& state, common::StageConsole& console) {
  int32_t listed = 0;
  for (int32_t s = 1; s <= state.nst; ++s) {
    const StationEntry& station = state.stations(s);
    if (station.i == 1 || station.j == 1) continue;
    if (listed == 0) WriteListHeads(console);
    console.Write("(I5,2F8.2)", {s, station.u, station.v});
    listed = common::CheckedAdd(listed, 1);
    if (listed == 10 || listed == 20) {
      console.Write("(10E8.2)", {});
      common::PauseForEnter(console);
      WriteListHeads(console);
    }
  }
  console.Write("(/)", {});
}

// Record 1 holds 0.3; then x = I - 1, y = J - 1 of every station whose knot
// carries an unknown.
void WriteStationPositions(State& state) {
  common::RecordWriter dopun1 = common::RecordWriter::CreateNew("DOPUN1.AUX");
  dopun1.Write(kPositionFormat, {0.3f});
  for (int32_t s = 1; s <= state.nst; ++s) {
    const StationEntry& station = state.stations(s);
    if (state.Unknown(station.i, station.j) == 0) continue;
    dopun1.Write(kPositionFormat,
                 {static_cast<float>(common::CheckedSub(station.i, 1)),
                  static_cast<float>(common::CheckedSub(station.j, 1))});
  }
  dopun1.Close();
}

}  // namespace

void WriteResults(State& state, common::StageConsole& console) {
  WriteCurrentFieldFile(state, console);
  state.progress.SetSwitch(0);
  state.progress.Show(console);
  if (state.nst == 0) return;
  WriteStationList(state, console);
  WriteStationPositions(state);
}

}  // namespace kuro4
