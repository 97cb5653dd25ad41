// Test fixtures of the banded solver.
#include "current/bandsolv/tests/fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "common/records.h"
#include "common/unknown_knots.h"

namespace bandsolv::testing {

// Builds the grids and station files that the solver's tests feed in, and an independent reference
// to judge the results by. A test makes a grid, writes its files into one work directory, runs the
// program and reads the vectors back. The numbering ties these steps together: its nn sizes the
// right-hand sides and tells the reader how many values follow each header, and its numbers place
// the rows of the double solve. Grid and pier rule must therefore be the same throughout. The
// error measures divide the largest deviation by the largest reference value, for comparison with
// the tolerance.
common::DomainGrid OpenWater(int32_t nx, int32_t ny, int32_t border) {
  common::DomainGrid grid;
  grid.dims = {nx, ny, nx * ny};
  grid.x1 = static_cast<float>(nx - 1);
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      const bool inside =
          i > border && j > border && i <= nx - border && j <= ny - border;
      grid.Code(i, j) = inside ? 1 : 0;
    }
  }
  return grid;
}

void WriteAdjust(const harness::WorkDir& dir, common::DomainGrid grid,
                 const std::vector<common::Station>& stations) {
  // The grid is a copy, so the caller's stays unchanged. Its own counts and points are dropped,
  // because the first count must equal the number of points written below.
  grid.counts.fill(0);
  grid.counts[0] = static_cast<int32_t>(stations.size());
  grid.points.clear();
  for (const common::Station& s : stations) {
    common::DomainPoint p;
    p.i = s.i;
    p.j = s.j;
    p.u = s.u;
    p.v = s.v;
    grid.points.push_back(p);
  }
  dir.Remove("ADJUST.AUX");
  common::WriteDomainGrid(dir.PathOf("ADJUST.AUX"), grid);
}

void WriteParam(const harness::WorkDir& dir, const common::GroupCounts& counts,
                const std::vector<common::Station>& stations) {
  common::RecordWriter w =
      common::RecordWriter::CreateOrReplace(dir.PathOf("PARAM.AUX"));
  common::WriteGroupCounts(w, counts);
  for (const common::Station& s : stations) common::WriteStationRecord(w, s);
  w.Close();
}

std::vector<common::Station> SomeStations(int32_t n) {
  std::vector<common::Station> stations;
  for (int32_t k = 0; k < n; ++k) {
    stations.push_back({3 + k, 3 + k, 1.5f * static_cast<float>(k),
                        -0.5f * static_cast<float>(k)});
  }
  return stations;
}

void WriteDesna(const harness::WorkDir& dir,
                const std::vector<std::vector<float>>& vectors) {
  common::RecordWriter w =
      common::RecordWriter::CreateOrReplace(dir.PathOf("DESNA.AUX"));
  for (size_t l = 0; l < vectors.size(); ++l) {
    // Headers start at 1, and the solutions are numbered on from there: 7 vectors here give
    // headers 8 to 14 in RJESE.AUX.
    const int32_t header = static_cast<int32_t>(l + 1);
    common::WriteVectorHeader(w, std::span<const int32_t>(&header, 1));
    common::WriteVectorValues(w, vectors[l]);
  }
  w.Close();
}

std::vector<std::vector<float>> SomeRightHandSides(int32_t nrhs, int32_t nn) {
  std::vector<std::vector<float>> rhs(nrhs, std::vector<float>(nn));
  for (int32_t l = 0; l < nrhs; ++l) {
    for (int32_t k = 0; k < nn; ++k) {
      // Values that E10.4 holds exactly enough: a few smooth and a few sharp.
      const int32_t h = (k * 7 + l * 13) % 23;
      // h runs from 0 to 22, so the smooth part lies between -1.375 and 1.375 in steps of 0.125.
      // The spike of 4 sits at another row in each vector: for l = 0, k = 0 the value is -1.375 +
      // 4 = 2.625. A vector with l >= nn has no spike.
      rhs[l][k] = static_cast<float>(h - 11) * 0.125f + (k == l ? 4.0f : 0.0f);
    }
  }
  return rhs;
}

VectorFile ReadVectors(const harness::WorkDir& dir, const std::string& name,
                       int32_t nn) {
  common::RecordReader reader =
      common::RecordReader::FromText(dir.Read(name), name);
  VectorFile file;
  while (true) {
    int32_t header = 0;
    const common::ReadStatus status =
        common::TryReadVectorHeader(reader, header);
    if (status == common::ReadStatus::kEndOfFile) break;
    // Only a clean end of file finishes the loop; a malformed header fails the test with the
    // file's name.
    if (status != common::ReadStatus::kOk) throw std::runtime_error(name);
    std::vector<float> values(nn);
    common::ReadVectorValues(reader, values);
    file.headers.push_back(header);
    file.values.push_back(values);
  }
  return file;
}

Numbering NumberGrid(const common::DomainGrid& grid, bool pier_rule) {
  Numbering n;
  // Sized before the call, which fills the numbers in place through a span.
  n.numbers.assign(grid.dims.nxy, 0);
  n.nn = common::NumberUnknownKnots(
      grid.dims, std::span<const int32_t>(grid.code.data() + 1, grid.dims.nxy),
      n.numbers, pier_rule);
  return n;
}

std::vector<std::vector<double>> SolveInDouble(
    const common::DomainGrid& grid, const Numbering& numbering,
    const std::vector<std::vector<float>>& rhs) {
  // Indexed by the knot distance 0 to 3 along one axis. Dividing in double keeps single-precision
  // rounding of the fractions out of the reference.
  const double a[4] = {8.0 / 5.0, 119.0 / 120.0, 7.0 / 30.0, 1.0 / 120.0};
  const double b[4] = {4.0 / 3.0, 1.0 / 6.0, -2.0 / 3.0, -1.0 / 6.0};
  const double d[4] = {4.0, -1.0, -2.0, 1.0};
  const int32_t nn = numbering.nn;
  std::vector<double> m(static_cast<size_t>(nn) * nn, 0.0);
  const common::GridDims& g = grid.dims;
  for (int32_t i = 1; i <= g.nx; ++i) {
    for (int32_t j = 1; j <= g.ny; ++j) {
      const int32_t k = numbering.numbers[common::KnotIndex(g, i, j) - 1];
      // A knot without an unknown has no row, and below it gives no column either, which amounts
      // to a value of zero there.
      if (k == 0) continue;
      for (int32_t di = -3; di <= 3; ++di) {
        for (int32_t dj = -3; dj <= 3; ++dj) {
          // Must come before the lookup, since a neighbour up to 3 knots away can lie off the grid
          // and has no index.
          if (!common::OnGrid(g, i + di, j + dj)) continue;
          const int32_t l =
              numbering.numbers[common::KnotIndex(g, i + di, j + dj) - 1];
          if (l == 0) continue;
          const int p = std::abs(di);
          const int q = std::abs(dj);
          // At distance (0, 0) this is 2 * 16/9 + 2 * (8/5 * 4) = 16.3556, the diagonal entry.
          // Swapping p and q changes nothing, so the matrix is symmetric, as the Cholesky factor
          // requires.
          m[static_cast<size_t>(k - 1) * nn + (l - 1)] =
              2.0 * b[p] * b[q] + a[p] * d[q] + a[q] * d[p];
        }
      }
    }
  }
  // Cholesky factor L (lower, row-major, in place).
  for (int32_t c = 0; c < nn; ++c) {
    // Columns left of c are already final. Only entries on or below the diagonal are read or
    // overwritten; those above keep their assembled values and must not be taken for the factor.
    double diag = m[static_cast<size_t>(c) * nn + c];
    for (int32_t k = 0; k < c; ++k) {
      diag -= m[static_cast<size_t>(c) * nn + k] *
              m[static_cast<size_t>(c) * nn + k];
    }
    // Written as a negation so that a NaN stops here too, before the square root.
    if (!(diag > 0)) throw std::runtime_error("not positive definite");
    const double l_cc = std::sqrt(diag);
    m[static_cast<size_t>(c) * nn + c] = l_cc;
    for (int32_t r = c + 1; r < nn; ++r) {
      double sum = m[static_cast<size_t>(r) * nn + c];
      for (int32_t k = 0; k < c; ++k) {
        sum -= m[static_cast<size_t>(r) * nn + k] *
               m[static_cast<size_t>(c) * nn + k];
      }
      m[static_cast<size_t>(r) * nn + c] = sum / l_cc;
    }
  }
  std::vector<std::vector<double>> x;
  for (const std::vector<float>& f : rhs) {
    std::vector<double> y(f.begin(), f.end());
    for (int32_t r = 0; r < nn; ++r) {
      for (int32_t k = 0; k < r; ++k) {
        // Forward substitution L y = f, in place: entries before r are already solved.
        y[r] -= m[static_cast<size_t>(r) * nn + k] * y[k];
      }
      y[r] /= m[static_cast<size_t>(r) * nn + r];
    }
    for (int32_t r = nn - 1; r >= 0; --r) {
      for (int32_t k = r + 1; k < nn; ++k) {
        // Back substitution with the transpose of L, hence the swapped indices k and r. Going
        // downwards leaves the final solution in every y[k] with k > r.
        y[r] -= m[static_cast<size_t>(k) * nn + r] * y[k];
      }
      y[r] /= m[static_cast<size_t>(r) * nn + r];
    }
    x.push_back(y);
  }
  return x;
}

double RelativeError(const std::vector<float>& x,
                     const std::vector<double>& reference) {
  double err = 0;
  double scale = 0;
  for (size_t k = 0; k < x.size(); ++k) {
    err = std::max(err, std::abs(static_cast<double>(x[k]) - reference[k]));
    scale = std::max(scale, std::abs(reference[k]));
  }
  return scale == 0 ? err : err / scale;
}

double PrintedRelativeError(const std::vector<float>& printed,
                            const std::vector<double>& reference) {
  double err = 0;
  double scale = 0;
  for (size_t k = 0; k < printed.size(); ++k) {
    const double x = printed[k];
    const double larger = std::max(std::abs(x), std::abs(reference[k]));
    // A mantissa .dddd with the exponent of the larger value.
    const double unit =
        larger == 0 ? 0
                    : std::pow(10.0, std::floor(std::log10(larger)) + 1 - 4);
    // A difference within the half unit turns negative and leaves err alone. The factor 1 + 1e-6
    // keeps a value rounded from an exact tie from counting as an error.
    err = std::max(err, std::abs(x - reference[k]) - 0.5 * unit * (1 + 1e-6));
    scale = std::max(scale, std::abs(reference[k]));
  }
  err = std::max(err, 0.0);
  return scale == 0 ? err : err / scale;
}

// For 25 unknowns this gives 1e-6 + 1e-5 = 1.1e-5.
double SolveTolerance(int32_t nn) { return 1e-6 + 4e-7 * nn; }

}  // namespace bandsolv::testing
