// The representer fit of the station measurements: memory rule, misfits,
// fit matrix, its solution and the weighted representers added to U and V.
#include <algorithm>
#include <array>

#include "common/complete_pivoting.h"
#include "common/domain_grid.h"
#include "common/records.h"
#include "common/solution_file.h"
#include "current/kuro4/kuro4.h"

namespace kuro4 {
namespace {

// Value n of representer q in the RepresenterStore.
float& Representer(State& state, int32_t q, int32_t n) {
  // Representers lie end to end, nunk values each: with nunk = 100, value 7 of representer 3 is at
  // 207. The layout holds only while nunk stays unchanged between reading and use.
  return state.representers(common::CheckedAdd(
      common::CheckedMul(common::CheckedSub(q, 1), state.nunk), n));
}

bool CarriesUnknown(State& state, const StationEntry& station) {
  return state.Unknown(station.i, station.j) != 0;
}

// Representer q over the 7x7 window around the station in the PatternField:
// the representer's value at a knot with an unknown, 0 at the others.
void CopyWindow(State& state, int32_t q, const StationEntry& station) {
  // Only the window is refreshed; PatternField knots outside it keep what an earlier step left
  // there.
  for (int32_t a = -3; a <= 3; ++a) {
    for (int32_t b = -3; b <= 3; ++b) {
      const int32_t i = common::CheckedAdd(station.i, a);
      const int32_t j = common::CheckedAdd(station.j, b);
      // A station within three knots of the edge has part of its window off the grid.
      if (!common::OnGrid(state.dims, i, j)) continue;
      const int32_t n = state.Unknown(i, j);
      state.Field(kPatternField, i, j) =
          n != 0 ? Representer(state, q, n) : 0.0f;
    }
  }
}

}  // namespace

// At most 60000 representer values and 15 stations (30 observations).
void ApplyMemoryRule(State& state, common::StageConsole& console) {
  // Must run before FitStations, whose arrays and store rely on the lowered count. Stations at the
  // end of the list are dropped, and WriteResults no longer lists them.
  int32_t kept = state.nst;
  const int32_t n2 = common::CheckedMul(2, state.nst);
  if (common::CheckedMul(n2, state.nunk) > kRepresenterSize) {
    // The divisor cannot be 0, since the product above exceeded the store. With 12 stations and
    // nunk = 3000, 72000 values are too many, and 60000 / 6000 keeps 10.
    kept = kRepresenterSize / common::CheckedMul(2, state.nunk);
  }
  kept = std::min(kept, kStationsInFit);
  if (kept == state.nst) return;
  state.nst = kept;
  console.Write(
      "(/,\" The number of velocity measuring points is reduced to: \",I2)",
      {state.nst});
  console.Write("(\" because of the memory requirements.\",/)", {});
}

// Finds weights for the representers so that their summed velocities cancel the misfits at the
// stations, then adds the weighted velocities to U and V. Observation 2s - 1 is U at station s and
// 2s is V. rjese must already stand behind the group solutions, which BuildStreamFunction
// consumes. On false, U and V are unchanged.
bool FitStations(State& state, common::RecordReader& rjese,
                 common::StageConsole& console) {
  const int32_t n2 = common::CheckedMul(2, state.nst);
  std::array<double, kObservations> fit_vector{};
  std::array<int32_t, kObservations> flags{};
  std::array<double, kObservations * kObservations> fit_matrix{};
  // 1-based checked access to the fit arrays.
  auto beta = [&](int32_t q) -> double& {
    // An index of 0 wraps to a huge size_t, so at() throws for it as well as for one past the end.
    return fit_vector.at(static_cast<size_t>(q - 1));
  };
  auto flag = [&](int32_t q) -> int32_t& {
    return flags.at(static_cast<size_t>(q - 1));
  };
  // The matrix is packed by n2, not by kObservations, because the solver receives one contiguous
  // n2 * n2 block.
  auto element = [&](int32_t r, int32_t q) -> double& {
    return fit_matrix.at(
        static_cast<size_t>(common::MatrixIndex(n2, r, q) - 1));
  };

  // Solutions are read in sequence, so those of stations without an unknown are read too, though
  // they get no weight.
  for (int32_t q = 1; q <= n2; ++q) {
    state.progress.Show(console);
    beta(q) = 0.0;
    flag(q) = 0;
    // The raw span below bypasses the index check, so the column's last value is checked first.
    if (state.nunk > 0) (void)Representer(state, q, state.nunk);
    common::ReadSolution(
        rjese, std::span<float>(state.nunk > 0 ? &Representer(state, q, 1)
                                               : state.representers.data(),
                                static_cast<size_t>(state.nunk)));
  }

  // Misfits: the single-precision difference, kept in double precision.
  for (int32_t s = 1; s <= state.nst; ++s) {
    const StationEntry& station = state.stations(s);
    if (!CarriesUnknown(state, station)) continue;
    // U and V already hold the start field and the stream velocities, so the fit corrects only
    // what remains.
    const float du = station.u - state.Field(kFieldU, station.i, station.j);
    const float dv = station.v - state.Field(kFieldV, station.i, station.j);
    beta(2 * s - 1) = du;
    beta(2 * s) = dv;
    flag(2 * s - 1) = 1;
    flag(2 * s) = 1;
  }

  // An observation left out gets a row with 1 on the diagonal and 0 on the right-hand side. Its
  // weight becomes 0 and the matrix does not turn singular because of it.
  for (int32_t i = 1; i <= n2; ++i) {
    if (flag(i) == 0) element(i, i) = 1.0;
  }
  for (int32_t q = 1; q <= n2; ++q) {
    state.progress.Show(console);
    for (int32_t s = 1; s <= state.nst; ++s) {
      const StationEntry& station = state.stations(s);
      if (flag(q) == 0 || !CarriesUnknown(state, station)) continue;
      CopyWindow(state, q, station);
      float u = 0, v = 0;
      // Column q collects the velocity that representer q alone produces at each station. A zero
      // relative depth throws ZeroDepthAtKnot out of the fit.
      VelocityFromStreamFunction(state, station.i, station.j, u, v, 2);
      element(2 * s - 1, q) = element(2 * s - 1, q) + u;
      element(2 * s, q) = element(2 * s, q) + v;
    }
  }

  state.progress.Show(console);
  // The solution replaces the misfits in fit_vector, so beta(q) is the weight of representer q
  // from here on.
  const int32_t status = common::SolveCompletePivoting(
      std::span<double>(fit_vector.data(), static_cast<size_t>(n2)),
      std::span<double>(fit_matrix.data(), static_cast<size_t>(n2 * n2)), n2, 1,
      state.eps);
  // LOSE.AUX is left empty; returning false makes Compute skip WriteResults, so DRAGA.AUX is not
  // written.
  if (status < 0) {
    console.Record(" Resolution error because of too close mesuring stations.");
    common::RecordWriter lose = common::RecordWriter::CreateNew("LOSE.AUX");
    lose.Close();
    return false;
  }

  const common::GridDims& g = state.dims;
  for (int32_t q = 1; q <= n2; ++q) {
    // Observations left out have weight 0 and would only cost a pass over the grid.
    if (flag(q) != 1) continue;
    for (int32_t i = 1; i <= g.nx; ++i) {
      for (int32_t j = 1; j <= g.ny; ++j) {
        const int32_t n = state.Unknown(i, j);
        state.Field(kPatternField, i, j) =
            n != 0
                ? static_cast<float>(
                      static_cast<double>(Representer(state, q, n)) * beta(q))
                : 0.0f;
      }
    }
    // The reflection has to follow the fill, which sets knots without an unknown to 0, and precede
    // the velocities taken from the field.
    ReflectAtOpenBoundary(state, kPatternField);
    // The outermost rows and columns get no increment, nor do inner knots whose mask is not Water.
    for (int32_t i = 2; i <= g.nx - 1; ++i) {
      state.progress.Show(console);
      for (int32_t j = 2; j <= g.ny - 1; ++j) {
        if (state.Mask(i, j) != common::DomainCode::Water) continue;
        float u = 0, v = 0;
        VelocityFromStreamFunction(state, i, j, u, v, 2);
        state.Field(kFieldU, i, j) = state.Field(kFieldU, i, j) + u;
        state.Field(kFieldV, i, j) = state.Field(kFieldV, i, j) + v;
      }
    }
  }
  return true;
}

}  // namespace kuro4
