// The mass balance of a unit-load field: the input (kg/day) that balances
// what decays in the water, what crosses the open boundaries and what leaves
// through the outflow points.
#include <algorithm>
#include <span>

#include "common/batch_files.h"
#include "common/inward_neighbour.h"
#include "common/knot_code_grid.h"
#include "concentration/loadfit/decomposition.h"

namespace loadfit {
namespace {

using common::KnotCode;

// What leaves through the outflow points (Q < 0): the largest of 0 and the
// concentrations at the boundary knots (code above 1) of the 3x3 block around
// the point, times the discharge. A block knot off the grid is no boundary
// knot; a flow point off the grid is a run-time error. A point without a
// boundary knot near it adds nothing, with a warning.
float Outflow(LoadfitState& state,
              std::span<const common::FlowPointRecord> flows,
              common::StageConsole& console) {
  const common::ModelParameters& p = state.params;
  float out = 0.0f;
  for (const common::FlowPointRecord& f : flows) {
    if (f.q >= 0.0f) continue;
    RequireOnGrid(state.dims, f.i, f.j);
    bool near_boundary = false;
    float cm = 0.0f;
    for (int32_t a = -1; a <= 1; ++a) {
      for (int32_t b = -1; b <= 1; ++b) {
        const int32_t i = f.i + a;
        const int32_t j = f.j + b;
        if (!common::OnGrid(state.dims, i, j)) continue;
        if (state.Code(i, j) <= KnotCode::Computational) continue;
        near_boundary = true;
        cm = std::max(cm, state.Field(kConcentrationField, i, j));
      }
    }
    if (!near_boundary) {
      console.Write("(/,\" A flow-point (F-point) is far from the boundary.\")",
                    {});
      console.Write("(\" This may cause an error in the mass balance.\")", {});
      continue;
    }
    out = out + (cm - p.c0) * f.q * state.h * p.dref * 0.864f;
  }
  return out;
}

// The excess concentration decaying over every cell whose four corners are
// water, weighted by the relative depth at the first corner when depths were
// read, over a day.
float DecaySum(LoadfitState& state, const Decomposition& d, float decay) {
  const common::GridDims& g = state.dims;
  const float c0 = state.params.c0;
  const auto c = [&](int32_t i, int32_t j) {
    return state.Field(kConcentrationField, i, j);
  };
  float s = 0.0f;
  for (int32_t i = 1; i <= g.nx - 1; ++i) {
    for (int32_t j = 1; j <= g.ny - 1; ++j) {
      if (state.Code(i, j) == KnotCode::Land ||
          state.Code(i, j + 1) == KnotCode::Land ||
          state.Code(i + 1, j) == KnotCode::Land ||
          state.Code(i + 1, j + 1) == KnotCode::Land) {
        continue;
      }
      const float cell =
          0.25f * (c(i, j) + c(i, j + 1) + c(i + 1, j) + c(i + 1, j + 1)) - c0;
      s = d.depth_flag ? s + state.Field(kRelativeDepth, i, j) * cell
                       : s + cell;
    }
  }
  return s * (state.h * state.h * decay * 86400.0f);
}

// What crosses one open-boundary line: diffusion toward the inward knot
// (kind 2) or advection by the current across the line (kind 1), at the
// line's knots whose code is above 1. A line knot or an inward knot off the
// grid is a run-time error.
float BoundaryTerm(LoadfitState& state,
                   const common::BoundaryLineRecord& line) {
  const common::ModelParameters& p = state.params;
  float b = 0.0f;
  for (int32_t m = 0; m <= line.n; ++m) {
    const int32_t mstep = common::CheckedMul(m, line.step);
    const int32_t i =
        common::CheckedAdd(line.i0, common::CheckedMul(mstep, line.di));
    const int32_t j =
        common::CheckedAdd(line.j0, common::CheckedMul(mstep, line.dj));
    if (state.Code(i, j) <= KnotCode::Computational) continue;
    const float cb = state.Field(kConcentrationField, i, j);
    const common::InwardKnot in = common::InwardNeighbour(
        state.dims, i, j, line.di, line.dj,
        [&](int32_t ii, int32_t jj) { return state.Code(ii, jj); });
    if (line.kind == common::BoundaryLineKind::Diffusive) {
      b = b -
          p.dk * 8.64E-6f * (cb - state.Field(kConcentrationField, in.i, in.j));
    } else {
      const float across = line.dj == 0 ? state.Field(kCurrentV, i, j)
                                        : state.Field(kCurrentU, i, j);
      const float g = (cb - p.c0) * across;
      b = b + g * (state.h * 0.864f) * static_cast<float>(in.sign);
    }
  }
  return b;
}

}  // namespace

float FieldMassBalance(LoadfitState& state, const Decomposition& d,
                       std::span<const common::FlowPointRecord> flows,
                       float decay, common::StageConsole& console) {
  const float out = Outflow(state, flows, console);
  float s = DecaySum(state, d, decay);
  for (int32_t n = 1; n <= d.nlines; ++n)
    s = s + BoundaryTerm(state, d.lines(n));
  return s * state.params.dref - out;
}

}  // namespace loadfit
