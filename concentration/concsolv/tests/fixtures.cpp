// Test fixtures of the concentration solver.
#include "concentration/concsolv/tests/fixtures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/computational_knots.h"
#include "common/current_field.h"
#include "common/group_solutions.h"
#include "common/records.h"

namespace concsolv::testing {

// Builds small basins, hands them to the solver as files or in memory, and computes reference
// solutions in double. A Basin is the common source: WriteZatox puts it on disk, MakeProblem turns
// it straight into a Problem, and SolveInDouble forms a dense matrix from it for
// SolveDenseInDouble. ReadZaga and PrintedRelativeError serve to compare the printed result with
// that reference. MakeProblem does not set the band, so SizeBand has to run on its result before
// the equations are assembled.
Basin WalledBasin(int32_t nx, int32_t ny) {
  Basin basin;
  basin.dims = {nx, ny, nx * ny};
  basin.codes.assign(nx * ny, common::KnotCode::Computational);
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      if (i == 1 || i == nx || j == 1 || j == ny) basin.Code(i, j) = 0;
    }
  }
  return basin;
}

Basin OpenEndedBasin(int32_t nx, int32_t ny) {
  Basin basin = WalledBasin(nx, ny);
  // The corners of the last row stay walls, since J runs from 2 to NY - 1.
  for (int32_t j = 2; j < ny; ++j) {
    basin.Code(nx, j) = common::KnotCode::OpenBoundary;
  }
  return basin;
}

common::GroupSourceRecord Source(int32_t i, int32_t j, float q, int32_t group) {
  common::GroupSourceRecord r;
  r.source_i = i;
  r.source_j = j;
  r.value = q;
  r.group = group;
  // ReadModelInput takes only the knot, the value and the group from a record, so the remaining
  // fields just need some value to be written.
  r.carried = {0.5, 0.25};
  r.bpoint_i = 1;
  r.bpoint_j = 1;
  return r;
}

void WriteZatox(const harness::WorkDir& dir, const Basin& basin) {
  // A file left by an earlier call in the same directory is removed before the new one is created.
  dir.Remove("ZATOX.AUX");
  common::RecordWriter w =
      common::RecordWriter::CreateNew(dir.PathOf("ZATOX.AUX"));
  common::WriteKnotCodeHeader(w, basin.dims, basin.h_km);
  common::WriteKnotCodeMask(w, basin.dims,
                            std::span<const int32_t>(basin.codes));
  common::WriteModelParameters(w, basin.parameters);
  common::ModelCounts counts;
  counts.size = static_cast<int32_t>(basin.counts.size());
  std::copy(basin.counts.begin(), basin.counts.end(), counts.values.begin());
  // The source count replaces whatever basin.counts holds in this place. An override lets the
  // count disagree with the records: two sources with an override of 5 announce five records and
  // write two.
  counts.values[1] =
      basin.ns_override.value_or(static_cast<int32_t>(basin.sources.size()));
  common::WriteModelCounts(w, counts);
  for (const common::GroupSourceRecord& r : basin.sources) {
    common::WriteGroupSourceRecord(w, r);
  }
  w.Close();
}

void WriteCurrents(const harness::WorkDir& dir, const common::GridDims& dims,
                   const std::vector<float>& u, const std::vector<float>& v) {
  // Both components must have NXY values, so that the second begins at NXY in the joined field.
  std::vector<float> fields(u);
  fields.insert(fields.end(), v.begin(), v.end());
  dir.Remove("DRAGA.AUX");
  common::RecordWriter w =
      common::RecordWriter::CreateNew(dir.PathOf("DRAGA.AUX"));
  common::WriteCurrentField(w, dims, fields.data());
  w.Close();
}

std::vector<int32_t> EquationNumbers(const Basin& basin, int32_t& ncomp) {
  std::vector<int32_t> numbers(basin.codes.size());
  ncomp = common::NumberComputationalKnots(
      basin.dims, std::span<const int32_t>(basin.codes), numbers);
  return numbers;
}

// The file is read twice, once as raw lines for checks of the layout and once as values. The
// header gives DK, the decay and NG but no number of equations, so the caller must pass NCOMP.
Zaga ReadZaga(const harness::WorkDir& dir, int32_t ncomp) {
  Zaga zaga;
  common::RecordReader in = common::RecordReader::Open(dir.PathOf("ZAGA.AUX"));
  std::string line;
  while (in.ReadLine(line)) zaga.lines.push_back(line);
  in.Rewind();
  common::GroupSolutionsHeader header;
  common::ReadGroupSolutionsHeader(in, header);
  zaga.dk = header.dk;
  zaga.decay = header.decay;
  zaga.ng = header.ng;
  for (int32_t g = 0; g < header.ng; ++g) {
    std::vector<float> values(ncomp);
    common::ReadGroupSolution(in, values);
    zaga.groups.push_back(values);
  }
  return zaga;
}

// Follows ReadModelInput and ReadCurrents without files and without their checks. The loop runs
// over u, so v must be at least as long, and an empty u leaves all currents zero. The basin must
// fit into MaxKnots.
Problem MakeProblem(const Basin& basin, const std::vector<float>& u,
                    const std::vector<float>& v) {
  Problem p;
  p.dims = basin.dims;
  p.codes.assign(common::MaxKnots, 0);
  std::copy(basin.codes.begin(), basin.codes.end(), p.codes.begin());
  p.numbers.assign(common::MaxKnots, 0);
  p.ncomp = common::NumberComputationalKnots(
      p.dims, std::span<const int8_t>(p.codes), p.numbers);
  p.dk = basin.parameters.dk;
  p.decay = basin.parameters.decay;
  p.h = basin.h_km * 100000.0f;
  p.velocity.assign(2 * common::MaxKnots, 0.0f);
  const float to_peclet = p.h * 0.5f / p.dk;
  for (size_t k = 0; k < u.size(); ++k) {
    p.velocity[k] = u[k] * to_peclet;
    p.velocity[p.dims.nxy + k] = v[k] * to_peclet;
  }
  for (const common::GroupSourceRecord& r : basin.sources) {
    p.sources.push_back({r.source_i, r.source_j, r.value, r.group});
    p.ng = std::max(p.ng, r.group);
  }
  return p;
}

namespace {

// The fitted coefficients in double: (E, W, A) of one axis.
struct Exact {
  double e, w, a;
};
Exact ExactCoefficients(double p, double r) {
  const double s = std::sqrt(r + p * p);
  // For S near 0 the quotients below approach 0 / 0; their limits are 1, 1 and 2.
  if (s < 1e-9) return {1.0, 1.0, 2.0};
  // A c(i) = W c(i-1) + E c(i+1) for c = exp(lambda x), lambda = P +- S.
  const double q = std::exp(-2 * s);
  return {2 * s * std::exp(-s - p) / (1 - q), 2 * s * std::exp(p - s) / (1 - q),
          2 * s * (1 + q) / (1 - q)};
}

}  // namespace

// Gaussian elimination with row exchanges on a matrix stored row by row, reducing all right-hand
// sides along with it. Matrix and right-hand sides are taken by value, so the caller's copies stay
// intact. The matrix must not be singular, because the pivots are used as divisors.
std::vector<std::vector<double>> SolveDenseInDouble(
    int32_t n, std::vector<double> m, std::vector<std::vector<double>> x) {
  auto at = [&](int32_t row, int32_t col) -> double& {
    return m[static_cast<size_t>(row - 1) * n + col - 1];
  };
  for (int32_t c = 1; c <= n; ++c) {
    // The largest remaining value of the column becomes the pivot, which keeps the factors f at or
    // below 1 in size and limits rounding errors.
    int32_t best = c;
    for (int32_t row = c + 1; row <= n; ++row) {
      if (std::abs(at(row, c)) > std::abs(at(best, c))) best = row;
    }
    if (best != c) {
      for (int32_t col = 1; col <= n; ++col)
        std::swap(at(c, col), at(best, col));
      // The right-hand sides must follow the row exchange, or their values would belong to other
      // equations.
      for (auto& b : x) std::swap(b[c - 1], b[best - 1]);
    }
    for (int32_t row = c + 1; row <= n; ++row) {
      const double f = at(row, c) / at(c, c);
      if (f == 0) continue;
      for (int32_t col = c; col <= n; ++col) at(row, col) -= f * at(c, col);
      for (auto& b : x) b[row - 1] -= f * b[c - 1];
    }
  }
  for (auto& b : x) {
    // Back substitution runs upwards, as each row needs the unknowns to its right already solved.
    for (int32_t row = n; row >= 1; --row) {
      double s = b[row - 1];
      for (int32_t col = row + 1; col <= n; ++col)
        s -= at(row, col) * b[col - 1];
      b[row - 1] = s / at(row, row);
    }
  }
  return x;
}

// Builds the same equations as the solver, but dense and in double, from currents not yet scaled
// to Peclet numbers. Each right-hand side holds one value per equation, in the order of
// EquationNumbers. An empty u or v means no current along that axis.
std::vector<std::vector<double>> SolveInDouble(
    const Basin& basin, const std::vector<float>& u,
    const std::vector<float>& v, const std::vector<std::vector<double>>& rhs) {
  int32_t n = 0;
  const std::vector<int32_t> numbers = EquationNumbers(basin, n);
  const common::GridDims& d = basin.dims;
  const double h = static_cast<double>(basin.h_km) * 100000.0;
  const double dk = basin.parameters.dk;
  const double r = basin.parameters.decay * h * h / (2 * dk);
  std::vector<double> m(static_cast<size_t>(n) * n, 0.0);
  auto at = [&](int32_t row, int32_t col) -> double& {
    return m[static_cast<size_t>(row - 1) * n + col - 1];
  };
  for (int32_t i = 2; i < d.nx; ++i) {
    for (int32_t j = 2; j < d.ny; ++j) {
      const int32_t k = common::KnotIndex(d, i, j) - 1;
      const int32_t row = numbers[k];
      if (row == 0) continue;
      const double px = u.empty() ? 0.0 : u[k] * h / (2 * dk);
      const double py = v.empty() ? 0.0 : v[k] * h / (2 * dk);
      const Exact x = ExactCoefficients(px, r);
      const Exact y = ExactCoefficients(py, r);
      at(row, row) = x.a + y.a;
      // W belongs to the neighbour with the lower index and E to the one with the higher index, on
      // both axes.
      const std::pair<std::pair<int32_t, int32_t>, double> around[] = {
          {{i - 1, j}, x.w},
          {{i + 1, j}, x.e},
          {{i, j - 1}, y.w},
          {{i, j + 1}, y.e}};
      for (const auto& [knot, w] : around) {
        const int32_t kn = common::KnotIndex(d, knot.first, knot.second) - 1;
        const int32_t code = basin.codes[kn];
        if (code == 1) {
          at(row, numbers[kn]) = -w;
        } else if (code == 0 || code == 2 || code < 0) {
          // A wall neighbour is taken to have the knot's own concentration, so its coefficient
          // moves to the diagonal: without current and decay, two walls turn 4 into 2. Other codes
          // add nothing, which holds that neighbour at zero.
          at(row, row) -= w;
        }
      }
    }
  }
  return SolveDenseInDouble(n, std::move(m), rhs);
}

// Takes the largest error beyond what printing explains, relative to the largest reference value.
// If every reference is zero, the error is returned as it is.
double PrintedRelativeError(const std::vector<float>& printed,
                            const std::vector<double>& reference) {
  double largest = 0;
  for (double r : reference) largest = std::max(largest, std::abs(r));
  double worst = 0;
  for (size_t k = 0; k < printed.size(); ++k) {
    // A reference of 0.02345 prints as .2345E-01. Its fourth digit is worth 1.0E-5, so 5.0E-6 is
    // allowed, with a little slack for the comparison itself.
    const double off = std::abs(printed[k] - reference[k]);
    // Half a unit of the fourth digit of .dddd E+ee.
    const double rounding =
        reference[k] == 0
            ? 0
            : 0.5 *
                  std::pow(
                      10.0,
                      std::floor(std::log10(std::abs(reference[k]))) + 1 - 4) *
                  1.0001;
    worst = std::max(worst, std::max(0.0, off - rounding));
  }
  return largest > 0 ? worst / largest : worst;
}

// Splits console text into lines as a user would see them at the end: "abc\rde" counts as "de",
// since the carriage return starts the line over.
std::vector<std::string> ShownLines(const std::string& console) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= console.size()) {
    size_t end = console.find('\n', start);
    if (end == std::string::npos) end = console.size();
    std::string line = console.substr(start, end - start);
    const size_t cr = line.rfind('\r');
    if (cr != std::string::npos) line = line.substr(cr + 1);
    lines.push_back(line);
    start = end + 1;
  }
  // A final line break leaves one empty entry behind it, which is dropped; blank lines before it
  // are kept. Empty text gives no lines at all.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace concsolv::testing
