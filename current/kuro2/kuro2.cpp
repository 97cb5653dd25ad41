// KURO2's run: inputs, the capacity decision, DESNA.AUX, PARAM.AUX.
#include "current/kuro2/kuro2.h"

#include <cmath>
#include <memory>

#include "common/records.h"

namespace kuro2 {
namespace {

void Message(common::StageConsole& console, std::string_view text) {
  console.Record("");
  console.Record(text);
}

// A bell half-width whose square is 0 (or not a number) makes the bell
// undefined.
bool UsableBellWidth(float width) {
  const float square = width * width;
  return square > 0.0f && std::isfinite(1.0f / square);
}

bool GroupCountsValid(const common::GroupCounts& groups, int32_t total) {
  for (int32_t g : groups) {
    if (g < 0) return false;
  }
  return total <= kMaxKeptVectors;
}

}  // namespace

int Run(std::string_view /*tail*/, common::StageConsole& console) {
  const std::optional<common::BellParameters> bell = ReadBell();
  if (!bell) return 0;
  if (!UsableBellWidth(bell->width_i) || !UsableBellWidth(bell->width_j)) {
    Message(console, " Invalid bell width in TEMEL1.AUX.");
    return 0;
  }
  auto run = std::make_unique<StationRun>();
  run->bell = *bell;
  // Before any file is touched: a reach beyond 32 bits is a run-time error.
  run->smear_radius = common::SmearRadius(bell->smear_reach);
  ReadDomain(*run);
  NumberUnknowns(*run);

  if (run->nn == 0) {
    Message(console, " The grid has no unknown knots.");
    return 0;
  }
  const int32_t pass_capacity = kRhsStoreSize / run->nn;
  // A pass holds whole stations only, so its size is even.
  const int32_t pass_size = pass_capacity - pass_capacity % 2;
  if (pass_capacity < run->nst || (run->nst > 0 && pass_size == 0)) {
    Message(console, " Too many data");
    Message(console, " You must limit the number of data on currents to " +
                         common::FormatInteger(pass_capacity, 2));
    return 0;
  }
  if (run->nst == 0) return 0;

  // The counts say how many vectors in front of the station vectors belong
  // to the groups; only those are kept, so a rerun replaces its own station
  // vectors instead of keeping them.
  ReadGroupCounts(*run);
  const int32_t wanted = common::GroupVectorCount(run->groups);
  if (!GroupCountsValid(run->groups, wanted)) {
    Message(console, " Invalide file PARAM.AUX.");
    return 0;
  }
  ReadKeptVectors(*run, wanted);
  if (!WriteRightHandSides(*run, console, pass_size)) return 0;
  WriteParam(*run);
  return 0;
}

}  // namespace kuro2
