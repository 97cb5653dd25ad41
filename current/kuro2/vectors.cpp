// The station vectors: the bell, the smeared points, and DESNA.AUX written
// pass by pass behind the kept vectors.
#include <algorithm>
#include <cstdint>

#include "common/records.h"
#include "common/station_files.h"
#include "current/kuro2/kuro2.h"

namespace kuro2 {
namespace {

using common::CheckedAdd;
using common::CheckedMul;
using common::CheckedSub;

void TooManyData(common::StageConsole& console) {
  console.Record("");
  console.Record(" Too many data");
}

}  // namespace

// The value peaks at 1 for zero offset and is even in x and y. Both widths must be nonzero, since
// each is squared and inverted. With widths 1, the offset (1, 0) gives 1 / (1 + 0 + 1) = 0.5.
float BellFunction(const common::BellParameters& bell, float x, float y) {
  const float inverse_i = 1.0f / (bell.width_i * bell.width_i);
  const float inverse_j = 1.0f / (bell.width_j * bell.width_j);
  const float sum = x * x * inverse_i + y * y * inverse_j + 1.0f;
  return 1.0f / sum;
}

// Adds to column c, never overwrites, so two calls with opposite signs leave the difference of two
// smeared points. On false, the knots handled before the failure keep their additions.
bool SmearPoint(StationRun& run, common::StageConsole& console, int32_t i0,
                int32_t j0, float sign, int32_t c) {
  // Only the part of the square that lies on the grid can receive anything,
  // so the offsets are limited to it (however large the radius).
  const int64_t radius = run.smear_radius;
  // The 64-bit arithmetic keeps 1 - i0 from overflowing. For i0 = 0, radius 3 and nx = 12, di runs
  // from max(-3, 1) = 1 to min(3, 12) = 3.
  const int64_t first_di = std::max(-radius, 1 - int64_t{i0});
  const int64_t last_di = std::min(radius, int64_t{run.dims.nx} - i0);
  const int64_t first_dj = std::max(-radius, 1 - int64_t{j0});
  const int64_t last_dj = std::min(radius, int64_t{run.dims.ny} - j0);
  // A square wholly off the grid has nothing to add, which counts as success.
  if (first_di > last_di || first_dj > last_dj) return true;
  // Both ends now lie within -radius..radius.
  for (auto di = static_cast<int32_t>(first_di); di <= last_di; ++di) {
    for (auto dj = static_cast<int32_t>(first_dj); dj <= last_dj; ++dj) {
      const int32_t ii = CheckedAdd(i0, di);
      const int32_t jj = CheckedAdd(j0, dj);
      const int32_t n = UnknownNumber(run, ii, jj);
      // A knot numbered 0 has no place in the column; its index would fall on the last value of
      // the column before.
      if (n == 0) continue;
      float sum = 0.0f;
      // The box sum depends on the offsets alone. At the point itself, unit widths give 1 + 4 *
      // 0.5 + 4 / 3 = 4.3333.
      for (int32_t a = -1; a <= 1; ++a) {
        for (int32_t b = -1; b <= 1; ++b) {
          sum += BellFunction(run.bell, static_cast<float>(di + a),
                              static_cast<float>(dj + b));
        }
      }
      // Columns lie end to end, nn values each: with nn = 25, unknown 3 of column 2 has index 28.
      const int32_t index = CheckedAdd(CheckedMul(c - 1, run.nn), n);
      if (index > kRhsStoreSize) {
        TooManyData(console);
        return false;
      }
      run.rhs(index) += sum * sign;
    }
  }
  return true;
}

// pass_size must be positive and even, because each station fills two columns and a pass has to
// advance v.
bool WriteRightHandSides(StationRun& run, common::StageConsole& console,
                         int32_t pass_size) {
  common::RecordWriter desna =
      common::RecordWriter::CreateOrReplace("DESNA.AUX");
  console.Record("");
  console.Record("");
  // The kept columns share the store with the passes, so they must be written before the first
  // pass clears it.
  for (int32_t l = 1; l <= run.kept; ++l) {
    const int32_t header = run.kept_headers(l);
    common::WriteVectorHeader(desna, std::span<const int32_t>(&header, 1));
    common::WriteVectorValues(desna, RhsColumn(run, l));
  }

  const int32_t vectors = CheckedMul(2, run.nst);
  int32_t v = 1;  // the next vector to build
  while (v <= vectors) {
    // Ten vectors with pass_size 4 are built in passes of 4, 4 and 2.
    const int32_t columns =
        std::min(CheckedAdd(CheckedSub(vectors, v), 1), pass_size);
    const int32_t pass_values = CheckedMul(columns, run.nn);
    // SmearPoint accumulates, so values left by the previous pass must go first.
    for (int32_t k = 1; k <= pass_values; ++k) run.rhs(k) = 0;
    int32_t c = 0;
    while (c < columns) {
      // v is odd here, the first vector of a station's pair: v = 7 belongs to station 4.
      const int32_t s = CheckedAdd(v, 1) / 2;
      console.Record(" Data on current for the station" +
                     common::FormatInteger(s, 3) + " are being prepared.");
      const int32_t i = run.stations(s).i;
      const int32_t j = run.stations(s).j;
      c = CheckedAdd(c, 1);
      if (!SmearPoint(run, console, CheckedAdd(i, 1), j, 1.0f, c) ||
          !SmearPoint(run, console, CheckedSub(i, 1), j, -1.0f, c)) {
        return false;
      }
      // The odd vector takes the difference along I, the even one along J.
      c = CheckedAdd(c, 1);
      if (!SmearPoint(run, console, i, CheckedAdd(j, 1), 1.0f, c) ||
          !SmearPoint(run, console, i, CheckedSub(j, 1), -1.0f, c)) {
        return false;
      }
      v = CheckedAdd(v, 2);
      // c grows by two, so an odd column count is noticed only after the pair has been built.
      if (c > columns) {
        TooManyData(console);
        return false;
      }
    }
    for (int32_t k = 1; k <= columns; ++k) {
      // v already points past this pass: with v = 9 and 4 columns, g runs from 5 to 8, which are
      // stations 3 and 4.
      const int32_t g = CheckedAdd(CheckedSub(CheckedSub(v, columns), 1), k);
      const common::Station& station = run.stations(CheckedAdd(g, 1) / 2);
      const int32_t header[3] = {g, station.i, station.j};
      common::WriteVectorHeader(desna, header);
      common::WriteVectorValues(desna, RhsColumn(run, k));
    }
  }
  desna.Close();
  return true;
}

// ReadStations of KURO4 reads this file back in the same order, counts first, and takes at most 20
// stations.
void WriteParam(const StationRun& run) {
  common::RecordWriter param =
      common::RecordWriter::CreateOrReplace("PARAM.AUX");
  common::WriteGroupCounts(param, run.groups);
  for (int32_t s = 1; s <= run.nst; ++s) {
    common::WriteStationRecord(param, run.stations(s));
  }
  param.Close();
}

}  // namespace kuro2
