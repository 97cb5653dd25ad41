// CONCSOLV's equations: the exponentially fitted coefficients of each axis,
// the band rows of the computational knots with their walls, the diagonal
// report and the sources as right-hand sides.
#include <algorithm>
#include <array>
#include <cmath>

#include "common/knot_code_grid.h"
#include "common/return_code.h"
#include "concentration/concsolv/concsolv.h"
#include "platform/platform.h"

namespace concsolv {

Coefficients FittedCoefficients(float p, float r) {
  const float t = r + p * p;
  const float s = std::sqrt(t);
  Coefficients c;
  if (s <= 0.001f) {
    // The series of the exact form near S = 0.
    const float d = 1.0f + t / 6.0f;
    c.a = 2.0f * (1.0f + t / 2.0f) / d;
    c.w = (1.0f + p + p * p / 2.0f) / d;
    c.e = (1.0f - p + p * p / 2.0f) / d;
  } else if (s <= 11.0f) {
    const float q = std::exp(-2.0f * s);
    c.a = 2.0f * s * (1.0f + q) / (1.0f - q);
    c.w = 2.0f * s * std::exp(p - s) / (1.0f - q);
    c.e = 2.0f * s * std::exp(-s - p) / (1.0f - q);
  } else {
    // Upwind limit: exp(-R/(|P| + S)) is exp(|P| - S) without cancellation;
    // the downstream coefficient, of order exp(-|P| - S), is dropped.
    const float x = std::exp(-r / (std::abs(p) + s));
    c.a = 2.0f * s;
    c.w = p >= 0.0f ? 2.0f * s * x : 0.0f;
    c.e = p >= 0.0f ? 0.0f : 2.0f * s * x;
  }
  return c;
}

AssemblyOutcome AssembleEquations(const Problem& problem, BandSystem& system,
                                  common::StageConsole& console) {
  const common::GridDims& dims = problem.dims;
  const float rh = problem.decay * (problem.h * problem.h) * 0.5f / problem.dk;
  system.ncomp = problem.ncomp;
  system.bw = problem.bw;
  system.ld = problem.ld;
  system.nb = problem.nb;
  system.ng = problem.ng;
  system.a.assign(static_cast<size_t>(problem.nb) * problem.ncomp, 0.0f);
  system.b.assign(static_cast<size_t>(problem.ncomp) * problem.ng, 0.0f);

  std::array<float, kRowBufferSize> row{};
  int32_t assembled = 0;
  for (int32_t i = 2; i <= dims.nx - 1; ++i) {
    for (int32_t j = 2; j <= dims.ny - 1; ++j) {
      const int32_t r = problem.Number(i, j);
      if (r == 0) continue;
      row.fill(0.0f);
      const int32_t k = common::KnotIndex(dims, i, j) - 1;
      const Coefficients x = FittedCoefficients(problem.velocity[k], rh);
      const Coefficients y =
          FittedCoefficients(problem.velocity[dims.nxy + k], rh);
      // The neighbours in the order of Neighbours4 and their coefficients.
      const std::array<float, 4> weights = {x.w, y.w, y.e, x.e};
      float wall = 0.0f;
      for (size_t n = 0; n < common::Neighbours4.size(); ++n) {
        const auto [di, dj] = common::Neighbours4[n];
        const int32_t code = problem.Code(i + di, j + dj);
        if (code == common::KnotCode::Computational) {
          row[problem.Number(i + di, j + dj) - r + problem.ld - 1] =
              -weights[n];
        } else if (code == common::KnotCode::SourceKnot) {
          common::StopWithReturnCode(4, console);
        } else if (code == common::KnotCode::Land ||
                   code == common::KnotCode::ClosedBoundary || code < 0) {
          wall = wall + weights[n];  // zero gradient
        }
        // OpenBoundary and codes 5 and above: held at zero, nothing to add.
      }
      float& diagonal = row[problem.ld - 1];
      // Without a wall, subtracting the zero left in `wall` changes no bit.
      diagonal = (x.a + y.a) - wall;
      std::copy_n(row.begin(), problem.nb,
                  system.a.begin() + static_cast<size_t>(problem.nb) * (r - 1));
      ++assembled;
    }
  }
  if (assembled != problem.ncomp) {
    console.Record(" Inappropriate numerical mesh");
    return AssemblyOutcome::kMeshOnFrame;
  }
  return AssemblyOutcome::kBuilt;
}

void ReportSmallDiagonals(BandSystem& system, common::StageConsole& console) {
  for (int32_t r = 1; r <= system.ncomp; ++r) {
    const float diagonal = system.A(r, r);
    // A blank carriage control keeps every digit of the equation number.
    if (!(diagonal > 1.0e-10f)) {
      console.Write("(1X,I4,E10.2)", {r, diagonal});
    }
  }
}

SourcePlacement PlaceSources(const Problem& problem, BandSystem& system) {
  SourcePlacement placement;
  for (size_t k = 0; k < problem.sources.size(); ++k) {
    const SourceEntry& source = problem.sources[k];
    const int32_t r = problem.Number(source.i, source.j);
    if (r != 0) {
      system.B(r, source.group) = source.q;
    } else if (k == 0 && platform::FileExists("INPUT.AUX")) {
      placement.distributed = true;
    } else {
      placement.bad_knot = {source.i, source.j};
      return placement;
    }
  }
  return placement;
}

}  // namespace concsolv
