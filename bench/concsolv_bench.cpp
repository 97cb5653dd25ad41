// CONCSOLV's band elimination against LAPACK's general band solver (sgbsv,
// dgbsv) on the systems the program itself assembles from ZATOX.AUX and
// DRAGA.AUX; also writes the input files of a case for timing the whole
// program (--prepare=DIR --case=NAME), lists the cases (--cases) and names
// the library that provides sgbsv_ at run time (--lapack), since the
// benchmark's script picks the LAPACK of each run through the dynamic loader.
//
// The cases, each with zero currents and with strong currents, five source
// groups, DK 1000 cm2/s, DECAY 1E-5 1/s, H 0.1 km, the open boundary along
// the first grid row:
//   band99:  20 rows of 49 knots and one of 30 (NCOMP 1010, NB 99, 99990
//            band values): the widest band the checks accept, at its most
//            knots;
//   band65:  46 rows of 32 knots and one of 28 (NCOMP 1500, NB 65): the most
//            knots, at the widest band that then fits;
//   square:  36 x 36 open water (NCOMP 1296, NB 73).
// The strong currents give cell Peclet numbers up to about 90, so every
// regime of the fitted coefficients occurs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/lapack_library.h"
#include "common/current_field.h"
#include "common/knot_code_grid.h"
#include "common/records.h"
#include "concentration/concsolv/concsolv.h"

extern "C" {
void sgbsv_(const int* n, const int* kl, const int* ku, const int* nrhs,
            float* ab, const int* ldab, int* ipiv, float* b, const int* ldb,
            int* info);
void dgbsv_(const int* n, const int* kl, const int* ku, const int* nrhs,
            double* ab, const int* ldab, int* ipiv, double* b, const int* ldb,
            int* info);
}

namespace {

struct Case {
  const char* name;
  int32_t rows;   // full rows of computational knots along I
  int32_t width;  // knots in a full row (along J)
  int32_t rest;   // knots of the last, partial row (0: none)
  bool currents;
};
constexpr Case kCases[] = {
    {"band99_zero", 20, 49, 30, false}, {"band99_strong", 20, 49, 30, true},
    {"band65_zero", 46, 32, 28, false}, {"band65_strong", 46, 32, 28, true},
    {"square_zero", 36, 36, 0, false},  {"square_strong", 36, 36, 0, true},
};

const Case& FindCase(std::string_view name) {
  for (const Case& c : kCases) {
    if (name == c.name) return c;
  }
  throw std::invalid_argument("no case " + std::string(name));
}

// Writes ZATOX.AUX and, for strong currents, DRAGA.AUX of a case into `dir`.
void WriteCase(const Case& c, const std::string& dir) {
  const int32_t nx = c.rows + (c.rest > 0 ? 1 : 0) + 2;
  const int32_t ny = c.width + 2;
  const common::GridDims dims{nx, ny, nx * ny};
  std::vector<int32_t> codes(dims.nxy, common::KnotCode::Land);
  auto code = [&](int32_t i, int32_t j) -> int32_t& {
    return codes[common::KnotIndex(dims, i, j) - 1];
  };
  for (int32_t i = 2; i <= c.rows + 1; ++i) {
    for (int32_t j = 2; j <= c.width + 1; ++j) code(i, j) = 1;
  }
  for (int32_t j = 2; j <= c.rest + 1; ++j) code(c.rows + 2, j) = 1;
  for (int32_t j = 2; j <= c.width + 1; ++j) {
    code(1, j) = common::KnotCode::OpenBoundary;
  }

  common::RecordWriter zatox =
      common::RecordWriter::CreateOrReplace(dir + "/ZATOX.AUX");
  common::WriteKnotCodeHeader(zatox, dims, 0.1f);
  common::WriteKnotCodeMask(zatox, dims, std::span<const int32_t>(codes));
  common::WriteModelParameters(zatox, {1000.0f, 1.0e-5f, 0.0f, 10.0f});
  common::ModelCounts counts;
  counts.size = 6;
  counts.values = {0, 5, 0, 0, 0, 5};
  common::WriteModelCounts(zatox, counts);
  for (int32_t g = 1; g <= 5; ++g) {
    common::GroupSourceRecord source;
    source.source_i = 2 + g * c.rows / 6;
    source.source_j = 2 + g * c.width / 6;
    source.value = static_cast<float>(g);
    source.group = g;
    source.bpoint_i = 1;
    source.bpoint_j = 1;
    common::WriteGroupSourceRecord(zatox, source);
  }
  zatox.Close();

  const std::string draga = dir + "/DRAGA.AUX";
  std::filesystem::remove(draga);
  if (!c.currents) return;
  // Up to about 18 cm/s: u*H/(2*DK) up to about 90.
  std::vector<float> fields(2 * dims.nxy);
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      const int32_t k = common::KnotIndex(dims, i, j) - 1;
      fields[k] = 12.0f * std::sin(0.3f * j) - 6.0f;
      fields[dims.nxy + k] = 9.0f * std::cos(0.25f * i + 0.1f * j);
    }
  }
  common::RecordWriter out = common::RecordWriter::CreateNew(draga);
  common::WriteCurrentField(out, dims, fields.data());
  out.Close();
}

// The system CONCSOLV assembles for a case: its files written to a scratch
// directory and read back by the program's own set-up and assembly.
concsolv::BandSystem Assemble(const Case& c) {
  char scratch[] = "/tmp/concsolv-bench-XXXXXX";
  if (mkdtemp(scratch) == nullptr) throw std::runtime_error("mkdtemp");
  WriteCase(c, scratch);
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(scratch);
  std::ostringstream shown;
  common::TextLineSource typed("");
  common::StageConsole console(shown, typed);
  concsolv::Problem problem = concsolv::ReadModelInput(console);
  concsolv::ReadCurrents(problem);
  concsolv::SizeBand(problem, console);
  concsolv::BandSystem system;
  if (concsolv::AssembleEquations(problem, system, console) !=
          concsolv::AssemblyOutcome::kBuilt ||
      concsolv::PlaceSources(problem, system).bad_knot) {
    throw std::logic_error(std::string("case ") + c.name + " does not build");
  }
  std::filesystem::current_path(back);
  std::filesystem::remove_all(scratch);
  return system;
}

// The counters of every benchmark (the CSV report wants the same in each):
// the system's size and how far a solution is from ours, relative to its
// largest value.
void SetCounters(benchmark::State& state, const concsolv::BandSystem& system,
                 double rel_diff) {
  state.counters["ncomp"] = system.ncomp;
  state.counters["nb"] = system.nb;
  state.counters["rel_diff"] = rel_diff;
}

// Times `solve` alone: the copy of the system before each solve is not
// counted.
template <class Setup, class Solve>
void TimeSolves(benchmark::State& state, Setup setup, Solve solve) {
  for (auto _ : state) {
    setup();
    const auto start = std::chrono::steady_clock::now();
    solve();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_Kernel(benchmark::State& state, const Case& c) {
  const concsolv::BandSystem system = Assemble(c);
  concsolv::BandSystem work = system;
  TimeSolves(
      state,
      [&] {
        work.a = system.a;
        work.b = system.b;
      },
      [&] {
        if (concsolv::EliminateBand(work)) state.SkipWithError("no solution");
        benchmark::DoNotOptimize(work.b.data());
      });
  SetCounters(state, system, 0.0);
}

// LAPACK's band storage for ?gbsv: A(i, j) at AB(KL + KU + 1 + i - j, j),
// LDAB = 2*KL + KU + 1 (the first KL rows hold the fill-in of the row
// interchanges). The right-hand sides are already the columns of B.
template <class T, class Solve>
void BM_Gbsv(benchmark::State& state, const Case& c, Solve solve) {
  const concsolv::BandSystem system = Assemble(c);
  const int n = system.ncomp;
  const int kl = system.bw;
  const int ku = system.bw;
  const int ldab = 2 * kl + ku + 1;
  const int nrhs = system.ng;
  std::vector<T> ab(static_cast<size_t>(n) * ldab, T{0});
  std::vector<T> b(system.b.begin(), system.b.end());
  concsolv::BandSystem band = system;
  for (int r = 1; r <= n; ++r) {
    for (int col = std::max(1, r - kl); col <= std::min(n, r + ku); ++col) {
      ab[static_cast<size_t>(col - 1) * ldab + kl + ku + r - col] =
          band.A(r, col);
    }
  }
  std::vector<T> ab_work(ab.size());
  std::vector<T> b_work(b.size());
  std::vector<int> ipiv(n);
  TimeSolves(
      state,
      [&] {
        ab_work = ab;
        b_work = b;
      },
      [&] {
        int info = 0;
        solve(&n, &kl, &ku, &nrhs, ab_work.data(), &ldab, ipiv.data(),
              b_work.data(), &n, &info);
        if (info != 0) state.SkipWithError("LAPACK info not 0");
        benchmark::DoNotOptimize(b_work.data());
      });
  // How far LAPACK's solution is from ours: a check that both solved the
  // same system.
  concsolv::BandSystem ours = system;
  if (concsolv::EliminateBand(ours)) state.SkipWithError("no solution");
  double largest = 0;
  double worst = 0;
  for (size_t k = 0; k < b_work.size(); ++k) {
    largest = std::max(largest, std::abs(static_cast<double>(b_work[k])));
    worst = std::max(worst, std::abs(static_cast<double>(b_work[k]) -
                                     static_cast<double>(ours.b[k])));
  }
  SetCounters(state, system, largest > 0 ? worst / largest : worst);
}

void Register(const Case& c) {
  const std::string name = c.name;
  benchmark::RegisterBenchmark(("kernel/" + name).c_str(), BM_Kernel, c)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("sgbsv/" + name).c_str(),
                               BM_Gbsv<float, decltype(&sgbsv_)>, c, sgbsv_)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("dgbsv/" + name).c_str(),
                               BM_Gbsv<double, decltype(&dgbsv_)>, c, dgbsv_)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  std::string prepare;
  std::string case_name;
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--lapack") {
      std::printf("%s\n", bench::LapackLibrary("sgbsv_").c_str());
      return 0;
    }
    if (arg == "--cases") {
      for (const Case& c : kCases) std::printf("%s\n", c.name);
      return 0;
    }
    if (arg.starts_with("--prepare=")) prepare = arg.substr(10);
    if (arg.starts_with("--case=")) case_name = arg.substr(7);
  }
  if (!prepare.empty()) {
    WriteCase(FindCase(case_name), prepare);
    return 0;
  }
  benchmark::AddCustomContext("lapack", bench::LapackLibrary("sgbsv_"));
  for (const Case& c : kCases) Register(c);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
