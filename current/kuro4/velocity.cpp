// Velocities of a stream-function field, the clean-up of the mask along the
// open boundary and the reflection of a field across it.
#include <cstdlib>

#include "common/domain_grid.h"
#include "current/kuro4/kuro4.h"

namespace kuro4 {

using common::DomainCode;

float HalfSign(int32_t n) {
  if (n < 0) return -0.5f;
  if (n == 0) return 0.0f;
  return 0.5f;
}

// A smoothed centred derivative over the 3x3 block; a neighbour off the grid
// is replaced by the one on the other side, so the derivative across the
// grid edge is 0.
void VelocityFromStreamFunction(State& state, int32_t i, int32_t j, float& u,
                                float& v, int32_t selector) {
  const common::GridDims& g = state.dims;
  const int32_t field = selector == 1 ? kStreamFunction : kPatternField;
  u = 0.0f;
  v = 0.0f;
  for (int32_t a = -1; a <= 1; ++a) {
    for (int32_t b = -1; b <= 1; ++b) {
      int32_t ia = common::CheckedAdd(i, a);
      int32_t jb = common::CheckedAdd(j, b);
      if (ia < 1) ia = common::CheckedAdd(i, 1);
      if (jb < 1) jb = common::CheckedAdd(j, 1);
      if (ia > g.nx) ia = common::CheckedSub(i, 1);
      if (jb > g.ny) jb = common::CheckedSub(j, 1);
      const float f = state.Field(field, ia, jb);
      u = u - f * HalfSign(b) * (2.0f - static_cast<float>(std::abs(a)));
      v = v + f * HalfSign(a) * (2.0f - static_cast<float>(std::abs(b)));
    }
  }
  u = 0.25f * u;
  v = 0.25f * v;
  float divisor = 1.0f;
  if (state.topography) {
    divisor = state.relative_depth(common::CheckedKnotIndex(g, i, j));
    if (divisor == 0.0f) throw ZeroDepthAtKnot{i, j};
  }
  u = u / divisor;
  v = v / divisor;
}

// An open-boundary knot between two open neighbours at a right angle, with no
// closed neighbour, becomes closed. Only the first two open neighbours in the
// Neighbours4 order are compared.
void ApplyCornerRule(State& state) {
  for (int32_t i = 2; i <= state.dims.nx - 1; ++i) {
    for (int32_t j = 2; j <= state.dims.ny - 1; ++j) {
      if (state.Mask(i, j) != DomainCode::OpenBoundary) continue;
      int32_t open = 0;
      int32_t a1 = 0, b1 = 0, a2 = 0, b2 = 0;
      bool closed = false;
      for (const auto& [a, b] : common::Neighbours4) {
        const int32_t code = state.Mask(i + a, j + b);
        if (code == DomainCode::ClosedBoundary) {
          closed = true;
          break;
        }
        if (code != DomainCode::OpenBoundary) continue;
        ++open;
        if (open == 1) {
          a1 = a;
          b1 = b;
        } else if (open == 2) {
          a2 = a;
          b2 = b;
        }
      }
      if (!closed && open >= 2 && a1 * a2 + b1 * b2 == 0) {
        state.Mask(i, j) = DomainCode::ClosedBoundary;
      }
    }
  }
}

// An open-boundary knot without a closed neighbour becomes water.
void ApplyCoastRule(State& state) {
  for (int32_t i = 2; i <= state.dims.nx - 1; ++i) {
    for (int32_t j = 2; j <= state.dims.ny - 1; ++j) {
      if (state.Mask(i, j) != DomainCode::OpenBoundary) continue;
      bool closed = false;
      for (const auto& [a, b] : common::Neighbours4) {
        if (state.Mask(i + a, j + b) == DomainCode::ClosedBoundary) {
          closed = true;
        }
      }
      if (!closed) state.Mask(i, j) = DomainCode::Water;
    }
  }
}

// At every open-boundary knot, each diagonal neighbour outside the domain
// mirrors the value on the opposite diagonal: f(I-a, J-b) = 2 f(I, J) -
// f(I+a, J+b), in place and in the order of the diagonals.
void ReflectAtOpenBoundary(State& state, int32_t k) {
  static constexpr int32_t kDiagonals[4][2] = {
      {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  for (int32_t i = 2; i <= state.dims.nx - 1; ++i) {
    for (int32_t j = 2; j <= state.dims.ny - 1; ++j) {
      if (state.Mask(i, j) != DomainCode::OpenBoundary) continue;
      for (const auto& d : kDiagonals) {
        const int32_t a = d[0];
        const int32_t b = d[1];
        if (state.Mask(i + a, j + b) != DomainCode::Outside) continue;
        state.Field(k, i - a, j - b) =
            2.0f * state.Field(k, i, j) - state.Field(k, i + a, j + b);
      }
    }
  }
}

void AddStreamVelocities(State& state, common::StageConsole& console) {
  state.progress.Show(console);
  ApplyCornerRule(state);
  state.progress.Show(console);
  ApplyCoastRule(state);
  state.progress.Show(console);
  ReflectAtOpenBoundary(state, kStreamFunction);
  state.progress.Show(console);
  for (int32_t i = 2; i <= state.dims.nx - 1; ++i) {
    for (int32_t j = 2; j <= state.dims.ny - 1; ++j) {
      if (state.Mask(i, j) != DomainCode::Water) continue;
      float u = 0, v = 0;
      VelocityFromStreamFunction(state, i, j, u, v, 1);
      state.Field(kFieldU, i, j) = state.Field(kFieldU, i, j) + u;
      state.Field(kFieldV, i, j) = state.Field(kFieldV, i, j) + v;
    }
  }
}

}  // namespace kuro4
