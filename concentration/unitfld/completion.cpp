// UNITFLD's completion of one group's field over the whole grid: spreading,
// boundary fill, traces, isolated fill, outlets, background and range.
#include <algorithm>
#include <optional>

#include "common/batch_files.h"
#include "common/concentration_field.h"
#include "common/inward_neighbour.h"
#include "common/knot_code_grid.h"
#include "concentration/unitfld/unitfld.h"
#include "platform/platform.h"

namespace unitfld {

using common::CheckedAdd;
using common::CheckedMul;
using common::KnotCode;
using common::RecordReader;

namespace {

// The mean of CF over the 4-neighbours on the grid whose code passes `use`;
// nullopt when none does.
template <class Use>
std::optional<float> NeighbourMean(UnitFieldRun& run, int32_t i, int32_t j,
                                   Use use) {
  float sum = 0.0f;
  int32_t count = 0;
  for (const auto& [di, dj] : common::Neighbours4) {
    const int32_t ni = CheckedAdd(i, di);
    const int32_t nj = CheckedAdd(j, dj);
    // The grid test comes first, so neither Code nor Cf is asked for a knot outside the grid; edge
    // and corner knots simply have fewer candidates.
    if (!common::OnGrid(run.dims, ni, nj) || !use(Code(run, ni, nj))) continue;
    sum += Cf(run, ni, nj);
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum / static_cast<float>(count);
}

// The knot N steps along a line; off the grid: run-time error.
Knot LineKnot(const UnitFieldRun& run, const common::BoundaryLineRecord& line,
              int32_t n) {
  // N = 0 gives the line's own start. From (1, 3) with DI = 1, DJ = 0 and STEP 2, N = 1 gives (3,
  // 3).
  const int32_t reach = CheckedMul(n, line.step);
  const int32_t i = CheckedAdd(line.i0, CheckedMul(reach, line.di));
  const int32_t j = CheckedAdd(line.j0, CheckedMul(reach, line.dj));
  // Called for its check alone; the index it returns is not needed.
  common::OnGridKnotIndex(run.dims, i, j, "TRACE");
  return {i, j};
}

}  // namespace

void ReadGroupVector(UnitFieldRun& run, RecordReader& zaga) {
  // The limit is tested before the span is formed, because a larger count would let the read run
  // past the end of the vector.
  if (run.ncomp > kMaxVector) {
    common::ThrowIndexOutOfBounds("VEC", run.ncomp,
                                  std::source_location::current());
  }
  common::ReadGroupSolution(
      zaga,
      std::span<float>(run.vector.data(), static_cast<size_t>(run.ncomp)));
}

// Every knot is overwritten, so no value of the previous group survives. The knot codes are not
// reset.
void SpreadVector(UnitFieldRun& run) {
  for (int32_t i = 1; i <= run.dims.nx; ++i) {
    for (int32_t j = 1; j <= run.dims.ny; ++j) {
      const int32_t number = Number(run, i, j);
      Cf(run, i, j) = number != 0 ? run.vector(number) : 0.0f;
    }
  }
}

// Only computational knots are read and only other knots are written, so the order of the visit
// cannot change the result.
void FillBoundaryKnots(UnitFieldRun& run, ProgressDots& progress) {
  for (int32_t i = 1; i <= run.dims.nx; ++i) {
    progress.Show();
    for (int32_t j = 1; j <= run.dims.ny; ++j) {
      int32_t& code = Code(run, i, j);
      if (code <= KnotCode::Computational || code == KnotCode::OpenBoundary) {
        continue;
      }
      const std::optional<float> mean = NeighbourMean(
          run, i, j, [](int32_t c) { return c == KnotCode::Computational; });
      if (mean) {
        Cf(run, i, j) = *mean;
      } else {
        // CF stays as it was, and the new code marks the knot for FillIsolatedKnots. It remains in
        // later groups, where this fill visits the knot again and reaches the same result.
        code = kIsolatedBoundary;
      }
    }
  }
}

// The damping values overwrite the group's solution in run.vector, so SpreadVector must have used
// that solution first. Both files are reopened in each call and thus read from their start for
// each group.
void ApplyTraces(UnitFieldRun& run, ProgressDots& progress) {
  if (!platform::FileExists("TRAGOVI.AUX")) return;
  RecordReader opboval = RecordReader::Open("OPBOVAL.AUX");
  RecordReader tragovi = RecordReader::Open("TRAGOVI.AUX");
  for (int32_t record = 1; record <= kMaxTraceRecords; ++record) {
    progress.Show();
    common::BoundaryLineRecord line;
    if (!common::ReadBoundaryLine(opboval, line)) break;
    // A skipped record still counts towards kMaxTraceRecords but takes no record from TRAGOVI.AUX.
    if (line.kind != common::BoundaryLineKind::Trace) continue;
    const int32_t knots = CheckedAdd(line.n, 1);
    if (knots > kMaxVector) {
      common::ThrowIndexOutOfBounds("VEC", knots,
                                    std::source_location::current());
    }
    // A negative N would turn into a huge size; it is held at an empty span, and the loop below
    // then does nothing.
    common::ReadTraceDamping(
        tragovi, std::span<float>(run.vector.data(),
                                  static_cast<size_t>(std::max(knots, 0))));
    for (int32_t n = 0; n <= line.n; ++n) {
      const Knot knot = LineKnot(run, line, n);
      const common::InwardKnot inward = common::InwardNeighbour(
          run.dims, knot.i, knot.j, line.di, line.dj,
          [&run](int32_t i, int32_t j) { return Code(run, i, j); });
      // The inward knot may be one damped earlier on this line, so the order matters: 16 with
      // dampings 1, 1 and 3 gives 8, 4 and 1.
      Cf(run, knot.i, knot.j) =
          Cf(run, inward.i, inward.j) / (1.0f + run.vector(n + 1));
    }
  }
}

std::optional<Knot> FillIsolatedKnots(UnitFieldRun& run,
                                      ProgressDots& progress) {
  for (int32_t i = 1; i <= run.dims.nx; ++i) {
    progress.Show();
    for (int32_t j = 1; j <= run.dims.ny; ++j) {
      if (Code(run, i, j) != kIsolatedBoundary) continue;
      const std::optional<float> mean = NeighbourMean(
          run, i, j, [](int32_t c) { return c != KnotCode::Land && c <= 9; });
      // The search stops at the first such knot in grid order, and later isolated knots stay
      // unfilled.
      if (!mean) return Knot{i, j};
      Cf(run, i, j) = *mean;
    }
  }
  return std::nullopt;
}

void SetOutlets(UnitFieldRun& run, int32_t group) {
  for (int32_t k = run.first_source; k <= run.last_source; ++k) {
    const SourceEntry& source = run.sources(k);
    if (source.group != group) continue;
    // Entries are handled in table order on the live field, so an outlet set by one entry can be
    // the injection knot of a later one. Background must not be in the field yet, or it would be
    // scaled by 1 + R too.
    const float injected = run.field(
        common::OnGridKnotIndex(run.dims, source.is, source.js, "SOURCE"));
    run.field(common::OnGridKnotIndex(run.dims, source.io, source.jo,
                                      "OUTLET")) = (1.0f + source.r) * injected;
  }
}

void AddBackground(UnitFieldRun& run) {
  for (int32_t k = 1; k <= run.dims.nxy; ++k) run.field(k) += run.bg;
}

void FindRange(UnitFieldRun& run) {
  // With nothing but land these starting values remain, leaving cmin above cmax.
  run.cmin = 1.0e20f;
  run.cmax = -1.0e20f;
  for (int32_t k = 1; k <= run.dims.nxy; ++k) {
    if (run.knots(k) == KnotCode::Land) continue;
    const float cf = run.field(k);
    // Two separate tests, since the first value met has to set both limits.
    if (cf <= run.cmin) run.cmin = cf;
    if (cf >= run.cmax) run.cmax = cf;
  }
}

}  // namespace unitfld
