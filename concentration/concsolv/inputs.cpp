// CONCSOLV's set-up: ZATOX.AUX, the numbering of the equations, the input
// checks, the currents as cell Peclet numbers and the size of the band.
#include <algorithm>
#include <cstdint>

#include "common/computational_knots.h"
#include "common/current_field.h"
#include "common/knot_code_grid.h"
#include "common/return_code.h"
#include "common/run_time_error.h"
#include "concentration/concsolv/concsolv.h"

namespace concsolv {

// Turns ZATOX.AUX and DRAGA.AUX into a Problem and measures the matrix band its equations need.
// ReadModelInput comes first, because it sets the grid, DK and H from which ReadCurrents forms its
// scale, and the equation numbers that SizeBand scans. Input that cannot be held, or has nothing
// to solve, ends the program through EndWithMessage, which shows one record and throws
// ProgramExit(0), so no statement after such a call runs.
void EndWithMessage(common::StageConsole& console, std::string_view record) {
  console.Record(record);
  throw common::ProgramExit(0);
}

Problem ReadModelInput(common::StageConsole& console) {
  Problem problem;
  common::RecordReader zatox = common::RecordReader::Open("ZATOX.AUX");
  common::GridDims& dims = problem.dims;
  common::ReadKnotCodeHeader(zatox, dims, problem.h);
  // A grid without rows or columns holds no knot; one larger than the
  // arrays is refused before its mask is read.
  if (dims.nx < 1 || dims.ny < 1) {
    // With NXY at 0 the scaling loop of ReadCurrents has nothing to do, and the scan of SizeBand
    // finds no interior knot.
    dims.nxy = 0;
  } else if (int64_t{dims.nx} * dims.ny > common::MaxKnots) {
    // The product is taken in 64 bits, so two large dimensions cannot wrap round to a small count
    // and pass the test.
    EndWithMessage(console, kArraysTooSmall);
  }
  problem.codes.assign(common::MaxKnots, 0);
  problem.numbers.assign(common::MaxKnots, 0);
  common::ReadKnotCodeMask(zatox, dims, std::span<int8_t>(problem.codes));
  problem.ncomp = common::NumberComputationalKnots(
      dims, std::span<const int8_t>(problem.codes), problem.numbers);
  if (problem.ncomp > kMaxComputationalKnots) {
    EndWithMessage(console, kArraysTooSmall);
  }

  const common::ModelParameters parameters =
      common::ReadModelParameters(zatox, 4);
  problem.dk = parameters.dk;
  problem.decay = parameters.decay;
  const common::ModelCounts counts = common::ReadModelCounts(zatox, 4);
  if (counts.values[0] > 0) common::StopWithReturnCode(1, console);
  if (counts.values[2] > 0) common::StopWithReturnCode(2, console);
  if (counts.values[3] > 0) common::StopWithReturnCode(3, console);

  // A zero or negative count reads no source records.
  const int32_t ns = counts.values[1];
  if (ns > kMaxSourceRecords) EndWithMessage(console, kArraysTooSmall);
  for (int32_t k = 1; k <= ns; ++k) {
    const common::GroupSourceRecord record =
        common::ReadGroupSourceRecord(zatox, 6);
    problem.sources.push_back(
        {record.source_i, record.source_j, record.value, record.group});
  }

  // NG is the highest group number, not the number of different groups: records of groups 1 and 4
  // give 4. It starts at 1 because AddDistributedInput adds to group 1 even without source
  // records.
  problem.ng = 1;
  for (const SourceEntry& source : problem.sources) {
    // A group outside 1..5 has no right-hand side to go to.
    if (source.group < 1 || source.group > kMaxGroups) {
      EndWithMessage(console, kArraysTooSmall);
    }
    problem.ng = std::max(problem.ng, source.group);
  }
  problem.h = problem.h * 100000.0f;  // km to cm
  // DK divides the Peclet numbers and the decay term.
  if (!(problem.dk > 0.0f)) {
    // The negated comparison also refuses a NaN, which "DK <= 0" would let through.
    EndWithMessage(console, " The diffusion coefficient must be positive.");
  }
  return problem;
}

void ReadCurrents(Problem& problem) {
  problem.velocity.assign(2 * common::MaxKnots, 0.0f);
  if (!common::ReadCurrentField("DRAGA.AUX", problem.dims,
                                problem.velocity.data())) {
    return;  // zero currents
  }
  // The factor is H / (2 DK): with H = 1.0E5 cm and DK = 1.0E6 it is 0.05, so a current of 20
  // becomes P = 1.
  const float to_peclet = problem.h * 0.5f / problem.dk;
  for (int32_t k = 0; k < 2 * problem.dims.nxy; ++k) {
    problem.velocity[k] = problem.velocity[k] * to_peclet;
  }
}

void SizeBand(Problem& problem, common::StageConsole& console) {
  const common::GridDims& dims = problem.dims;
  int32_t dmax = 0;
  int32_t dmin = 0;
  for (int32_t i = 2; i <= dims.nx - 1; ++i) {
    for (int32_t j = 2; j <= dims.ny - 1; ++j) {
      const int32_t r = problem.Number(i, j);
      if (r == 0) continue;
      for (const auto& [di, dj] : common::Neighbours4) {
        const int32_t n = problem.Number(i + di, j + dj);
        if (n == 0) continue;
        dmax = std::max(dmax, n - r);
        dmin = std::min(dmin, n - r);
      }
    }
  }
  // The store has room for BW places on each side of the diagonal, so the farthest neighbour above
  // and below must be equally far away.
  if (dmax + dmin != 0) common::StopWithReturnCode(1, console);
  problem.bw = -dmin;
  problem.ld = problem.bw + 1;
  problem.nb = dmax + problem.bw + 1;
  if (problem.ncomp == 0) {
    EndWithMessage(console, " There is no computational knot.");
  }
  // NCOMP is not zero here, as the test above has ended that run. Dividing the store size instead
  // of multiplying NB by NCOMP keeps the test free of overflow.
  if (problem.nb > kBandStoreSize / problem.ncomp ||
      problem.nb > kRowBufferSize) {
    EndWithMessage(console, kArraysTooSmall);
  }
}

}  // namespace concsolv
