// BANDSOLV's elimination kernel against LAPACK's banded Cholesky (spbsv,
// dpbsv) on the same assembled systems, the kernel also with a division for
// every quotient (kernel_division); also writes the input files of the
// largest case for timing the whole program (--prepare=DIR), and names the
// library that provides spbsv at run time (--lapack), since the benchmark's
// script picks the LAPACK of each run through the dynamic loader.
//
// The cases, all open water:
//   largest work: 7 x 130 knots, NRHS 48 (NN 378, band 256, NENT 114912),
//     the most kernel updates of any open-water grid with NX*NY <= 5000,
//     NENT <= 115000 and at most 10 group and 2*19 station vectors;
//   long narrow:  500 x 10 knots, NRHS 10 (NN 2976, band 22);
//   square:       36 x 36 knots, NRHS 10 (NN 1024, band 100).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/lapack_library.h"
#include "common/domain_grid.h"
#include "common/records.h"
#include "common/station_files.h"
#include "common/unknown_knots.h"
#include "current/bandsolv/band_matrix.h"

extern "C" {
void spbsv_(const char* uplo, const int* n, const int* kd, const int* nrhs,
            float* ab, const int* ldab, float* b, const int* ldb, int* info,
            size_t uplo_length);
void dpbsv_(const char* uplo, const int* n, const int* kd, const int* nrhs,
            double* ab, const int* ldab, double* b, const int* ldb, int* info,
            size_t uplo_length);
}

namespace {

struct Case {
  int32_t nx, ny, nrhs;
};
constexpr Case kLargestWork{7, 130, 48};
constexpr Case kLongNarrow{500, 10, 10};
constexpr Case kSquare{36, 36, 10};

// The assembled system of a case, with right-hand sides that differ.
struct System {
  bandsolv::BandLayout layout;
  std::vector<float> store;
  common::GridDims dims;
  std::vector<int32_t> mask;
};

float RightHandSide(int32_t k, int32_t m) {
  return static_cast<float>((k * 7 + m * 13) % 23 - 11) * 0.125f;
}

System Assemble(const Case& c) {
  System s;
  s.dims = {c.nx, c.ny, c.nx * c.ny};
  s.mask.assign(s.dims.nxy, 1);
  std::vector<int32_t> numbers(s.dims.nxy);
  const int32_t nn = common::NumberUnknownKnots(s.dims, s.mask, numbers, false);
  s.layout = {.nn = nn,
              .band_width = bandsolv::ComputeBandWidth(s.dims, numbers),
              .nrhs = c.nrhs};
  if (s.layout.Entries() > bandsolv::kBandStoreSize) {
    throw std::logic_error("case does not fit BandStore");
  }
  s.store.assign(bandsolv::kBandStoreSize, 0.0f);
  bandsolv::AssembleBand(s.dims, numbers, s.layout, s.store);
  const int32_t w = s.layout.RowWidth();
  for (int32_t k = 0; k < nn; ++k) {
    for (int32_t m = 0; m < c.nrhs; ++m) {
      s.store[k * w + s.layout.band_width + m] = RightHandSide(k, m);
    }
  }
  return s;
}

void BM_Kernel(benchmark::State& state, Case c, bandsolv::QuotientPath path) {
  const System s = Assemble(c);
  std::vector<float> work(s.store.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(work.data(), s.store.data(), work.size() * sizeof(float));
    state.ResumeTiming();
    if (bandsolv::EliminateBand(s.layout, work, nullptr, path) != 0) {
      state.SkipWithError("bad pivot");
    }
    benchmark::DoNotOptimize(work.data());
  }
}

// LAPACK's lower band storage AB(1 + i - j, j) with LDAB = band width is the
// band part of our rows; the right-hand sides become the columns of B.
template <class T, class Solve>
void BM_Lapack(benchmark::State& state, Case c, Solve solve) {
  const System s = Assemble(c);
  const int n = s.layout.nn;
  const int ldab = s.layout.band_width;
  const int kd = ldab - 1;
  const int nrhs = s.layout.nrhs;
  const int w = s.layout.RowWidth();
  std::vector<T> ab(static_cast<size_t>(n) * ldab);
  std::vector<T> b(static_cast<size_t>(n) * nrhs);
  for (int k = 0; k < n; ++k) {
    for (int col = 0; col < ldab; ++col)
      ab[k * ldab + col] = s.store[k * w + col];
    for (int m = 0; m < nrhs; ++m) b[m * n + k] = s.store[k * w + ldab + m];
  }
  std::vector<T> ab_work(ab.size());
  std::vector<T> b_work(b.size());
  for (auto _ : state) {
    state.PauseTiming();
    ab_work = ab;
    b_work = b;
    state.ResumeTiming();
    int info = 0;
    solve("L", &n, &kd, &nrhs, ab_work.data(), &ldab, b_work.data(), &n, &info,
          1);
    if (info != 0) state.SkipWithError("LAPACK info not 0");
    benchmark::DoNotOptimize(b_work.data());
  }
}

void Register(const char* name, Case c) {
  benchmark::RegisterBenchmark((std::string("kernel/") + name).c_str(),
                               BM_Kernel, c, bandsolv::QuotientPath::kFast)
      ->Unit(benchmark::kMicrosecond);
  // The same kernel dividing for every quotient.
  benchmark::RegisterBenchmark((std::string("kernel_division/") + name).c_str(),
                               BM_Kernel, c, bandsolv::QuotientPath::kDivision)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((std::string("spbsv/") + name).c_str(),
                               BM_Lapack<float, decltype(&spbsv_)>, c, spbsv_)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark((std::string("dpbsv/") + name).c_str(),
                               BM_Lapack<double, decltype(&dpbsv_)>, c, dpbsv_)
      ->Unit(benchmark::kMicrosecond);
}

// ADJUST.AUX, PARAM.AUX and DESNA.AUX of the largest case in `dir`.
void Prepare(const std::string& dir) {
  const Case c = kLargestWork;
  const System s = Assemble(c);
  auto grid = std::make_unique<common::DomainGrid>();
  grid->dims = s.dims;
  grid->x1 = 10.0f;
  for (int32_t k = 1; k <= s.dims.nxy; ++k) grid->code[k] = 1;
  common::WriteDomainGrid(dir + "/ADJUST.AUX", *grid);
  // Ten group vectors and 19 stations: NRHS = 48.
  common::RecordWriter param =
      common::RecordWriter::CreateOrReplace(dir + "/PARAM.AUX");
  common::WriteGroupCounts(param, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  for (int32_t st = 0; st < 19; ++st) {
    common::WriteStationRecord(param, {4, 3 + st, 1.0f, -1.0f});
  }
  param.Close();
  common::RecordWriter desna =
      common::RecordWriter::CreateOrReplace(dir + "/DESNA.AUX");
  std::vector<float> values(s.layout.nn);
  for (int32_t m = 0; m < c.nrhs; ++m) {
    const int32_t header = m + 1;
    common::WriteVectorHeader(desna, std::span<const int32_t>(&header, 1));
    for (int32_t k = 0; k < s.layout.nn; ++k) values[k] = RightHandSide(k, m);
    common::WriteVectorValues(desna, values);
  }
  desna.Close();
}

}  // namespace

int main(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--lapack") {
      std::printf("%s\n", bench::LapackLibrary("spbsv_").c_str());
      return 0;
    }
    if (arg.starts_with("--prepare=")) {
      Prepare(std::string(arg.substr(10)));
      return 0;
    }
  }
  Register("largest_work_7x130", kLargestWork);
  Register("long_narrow_500x10", kLongNarrow);
  Register("square_36x36", kSquare);
  benchmark::AddCustomContext("lapack", bench::LapackLibrary("spbsv_"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
