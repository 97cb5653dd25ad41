// The open-boundary phase of the grid stage: OPBOUN.AUX onto the domain mask,
// short runs as flow points, longer runs as REST.AUX segments.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/depth_field.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "common/stage_dialog.h"
#include "current/kuro0/grid_stage.h"
#include "platform/platform.h"

namespace kuro0 {

namespace {

using common::RecordReader;
using common::RecordWriter;
using common::StageConsole;

// One record of OPBOUN.AUX: the BoundaryLine with its flow.
struct BoundaryRecord {
  int32_t i0 = 0;  // first knot of the line
  int32_t j0 = 0;
  int32_t di = 0;  // direction in knots
  int32_t dj = 0;
  int32_t k = 0;               // step
  int32_t l = 0;               // number of steps
  float q = 0;                 // flow (its absolute value is used)
  float w = 0;                 // weight
  int32_t boundary_class = 0;  // CLASS; lowered by short runs
  int32_t ifl = 0;             // 0: Q in m3/s, 1: Q in cm/s
};

// The next record; false at the end of the file.
bool ReadBoundary(RecordReader& opboun, BoundaryRecord& b) {
  switch (opboun.TryReadFree(
      {b.i0, b.j0, b.di, b.dj, b.k, b.l, b.q, b.w, b.boundary_class, b.ifl})) {
    case common::ReadStatus::kOk:
      return true;
    case common::ReadStatus::kEndOfFile:
      return false;
    case common::ReadStatus::kMalformed:
      break;
  }
  throw common::RunTimeError(common::ErrorKind::kInvalidNumber,
                             "READ(" + opboun.name() + ")");
}

// The knot of step n of a line: (I0 + n*K*DI, J0 + n*K*DJ); nullopt when it
// lies off the grid (an overflowing coordinate is off the grid too).
std::optional<Knot> KnotOfStep(const GridStage& stage, const BoundaryRecord& b,
                               int64_t n) {
  const int64_t step = n * b.k;  // |n| and |K| fit 31 bits
  int64_t i = 0;
  int64_t j = 0;
  if (__builtin_mul_overflow(step, static_cast<int64_t>(b.di), &i) ||
      __builtin_add_overflow(i, static_cast<int64_t>(b.i0), &i) ||
      __builtin_mul_overflow(step, static_cast<int64_t>(b.dj), &j) ||
      __builtin_add_overflow(j, static_cast<int64_t>(b.j0), &j) ||
      !IsOnGrid(stage, i, j)) {
    return std::nullopt;
  }
  return Knot{static_cast<int32_t>(i), static_cast<int32_t>(j)};
}

int32_t CodeOfStep(const GridStage& stage, const BoundaryRecord& b, int64_t n) {
  const std::optional<Knot> knot = KnotOfStep(stage, b, n);
  return knot ? stage.grid.Code(knot->i, knot->j) : DomainCode::Outside;
}

bool IsBoundaryCode(int32_t code) {
  return code == DomainCode::ClosedBoundary || code == DomainCode::OpenBoundary;
}

// A range of steps, empty when first > last.
struct StepRange {
  int64_t first = 0;
  int64_t last = -1;
};

int64_t FloorDiv(int64_t x, int64_t d) {
  const int64_t q = x / d;
  return (x % d != 0 && (x < 0) != (d < 0)) ? q - 1 : q;
}
int64_t CeilDiv(int64_t x, int64_t d) { return -FloorDiv(-x, d); }

// Narrows `range` to the n with 1 <= start + n * step <= size.
void KeepOnAxis(StepRange& range, int64_t start, int64_t step, int64_t size) {
  if (step == 0) {
    if (start < 1 || start > size) range = {};
    return;
  }
  const int64_t low =
      step > 0 ? CeilDiv(1 - start, step) : CeilDiv(size - start, step);
  const int64_t high =
      step > 0 ? FloorDiv(size - start, step) : FloorDiv(1 - start, step);
  range.first = std::max(range.first, low);
  range.last = std::min(range.last, high);
}

// The steps n of first..last whose knot (I + n*SI, J + n*SJ) lies on the
// grid. They form one range, since the knots move by a constant step (all
// of them are one knot when the step is 0); the steps off the grid have the
// code Outside, so a scan may leave them out however long the line is.
StepRange OnGridSteps(const GridStage& stage, int64_t i, int64_t j, int64_t si,
                      int64_t sj, int64_t first, int64_t last) {
  StepRange range{first, last};
  KeepOnAxis(range, i, si, stage.grid.dims.nx);
  KeepOnAxis(range, j, sj, stage.grid.dims.ny);
  return range;
}

// The steps 0..L of the line that lie on the grid. |K| * |DI| fits 64 bits.
StepRange LineSteps(const GridStage& stage, const BoundaryRecord& b) {
  return OnGridSteps(stage, b.i0, b.j0, static_cast<int64_t>(b.k) * b.di,
                     static_cast<int64_t>(b.k) * b.dj, 0, b.l);
}

// A line of step 0 (K = 0, or DI = DJ = 0) stands on one knot L + 1 times.
bool StandsOnOneKnot(const BoundaryRecord& b) {
  return b.k == 0 || (b.di == 0 && b.dj == 0);
}

void SetRunCodes(GridStage& stage, const BoundaryRecord& b, int64_t first,
                 int64_t count, int32_t code) {
  // On a line of step 0 every knot of the run is the first one.
  if (StandsOnOneKnot(b)) count = std::min<int64_t>(count, 1);
  for (int64_t n = first; n < first + count; ++n) {
    const Knot knot = *KnotOfStep(stage, b, n);
    stage.grid.Code(knot.i, knot.j) = code;
  }
}

[[noreturn]] void FlowTooLarge(StageConsole& console) {
  const std::string blanks(46, ' ');
  common::FramedMessage(
      console, {blanks, " MARELTO  cannot process data successfully if ",
                " a flow can cause velocities to exceed 10m/s. ", blanks});
  common::PauseForEnter(console);
  EndStage();
}

// An IFL other than 0 and 1 gives no flux: the file is refused.
[[noreturn]] void RefuseFlowKind(StageConsole& console, int32_t record,
                                 int32_t ifl) {
  console.Record("");
  console.Write(
      "(\" The open boundary No. \",I3,\" has IFL =\",I4,"
      "\"; only 0 and 1 are accepted.\")",
      {record, ifl});
  console.Record("");
  EndStage();
}

// The totals of the first pass.
struct BoundaryTotals {
  int32_t records = 0;  // NB
  int32_t ifl_sum = 0;
  float total_flow = 0;  // TotalBoundaryFlow QT
};

BoundaryTotals CheckFlows(GridStage& stage, RecordReader& opboun) {
  BoundaryTotals totals;
  BoundaryRecord b;
  while (totals.records < kMaxBoundaries && ReadBoundary(opboun, b)) {
    b.q = std::fabs(b.q);
    if (b.ifl != 0 && b.ifl != 1) {
      RefuseFlowKind(stage.console, totals.records + 1, b.ifl);
    }
    if (b.ifl == 1 && b.q > 1000.0f) FlowTooLarge(stage.console);
    if (b.ifl == 0 && b.l != 0 &&
        b.q * 0.01f / (static_cast<float>(b.l) * stage.havg * stage.dx) >
            1000.0f) {
      FlowTooLarge(stage.console);
    }
    totals.ifl_sum += b.ifl;
    totals.records += 1;
    totals.total_flow += b.ifl == 0 ? b.q
                                    : static_cast<float>(b.l) * b.q *
                                          stage.havg * stage.dx * 10.0f;
  }
  return totals;
}

// TOPOGH.AUX: record 1 (two values, not used), then the depth rows.
std::vector<float> ReadDepthField(const GridStage& stage) {
  const common::GridDims& g = stage.grid.dims;
  RecordReader topogh = RecordReader::Open("TOPOGH.AUX");
  std::vector<float> depth(g.nxy + 1, 0.0f);
  common::ReadDepthField(topogh, g, std::span<float>(depth).subspan(1));
  return depth;
}

// The line is closed: every knot of it inside the domain becomes boundary.
void CloseLine(GridStage& stage, const BoundaryRecord& b) {
  StepRange steps = LineSteps(stage, b);
  if (StandsOnOneKnot(b)) steps.last = std::min(steps.last, steps.first);
  for (int64_t n = steps.first; n <= steps.last; ++n) {
    const std::optional<Knot> knot = KnotOfStep(stage, b, n);
    if (knot && stage.grid.Code(knot->i, knot->j) != DomainCode::Outside) {
      stage.grid.Code(knot->i, knot->j) = DomainCode::ClosedBoundary;
    }
  }
}

// The question for a boundary whose flow is below 0.1 % of the total.
void AskAboutNegligibleFlow(GridStage& stage, const BoundaryRecord& b,
                            int32_t record) {
  StageConsole& console = stage.console;
  console.Record("");
  console.Write(
      "(\" The open boundary No. \",I3,\" is ignored due to a neglecting\")",
      {record});
  console.Record(" flow in comparison to the flows of other open boundaries.");
  console.Record("");
  const char answer = common::AskYesNo(
      console, " Do you wish to continue the processing? (Y/N): ");
  console.Record("");
  console.Record("");
  if (common::IsNoAnswer(answer)) {
    RecordWriter lose = RecordWriter::CreateOrReplace("LOSE.AUX");
    lose.Write("(A1)", {std::string(1, answer)});
    lose.Close();
    EndStage();
  }
  CloseLine(stage, b);
}

void ReportTooFar(StageConsole& console, const BoundaryRecord& b) {
  // The line's last knot; a coordinate beyond 64 bits shows as asterisks.
  auto last = [&](int32_t start, int32_t direction) {
    int64_t value = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(b.l) * b.k,
                               static_cast<int64_t>(direction), &value) ||
        __builtin_add_overflow(value, static_cast<int64_t>(start), &value)) {
      return INT64_MAX;
    }
    return value;
  };
  const int64_t last_i = last(b.i0, b.di);
  const int64_t last_j = last(b.j0, b.dj);
  const std::string blanks(46, ' ');
  console.Record("");
  console.Record("");
  common::FramedMessage(
      console, {blanks,
                "   The open boundary from  " + common::FormatInteger(b.i0, 2) +
                    ", " + common::FormatInteger(b.j0, 2) + "  to " +
                    common::FormatInteger(last_i, 2) + ", " +
                    common::FormatInteger(last_j, 2) + "  ",
                "   is ignored because it is too far from the  ",
                "  numerical mesh. You can abort the processig ",
                "  after the mesh is illustated by pressing E. ", blanks});
  common::PauseForEnter(console);
}

// What the second pass builds.
struct BoundaryOutput {
  std::optional<RecordWriter> rest;  // REST.AUX, from the first segment on
  int32_t segments = 0;              // NSEG
  const std::vector<float>* depth = nullptr;  // DepthField when read
};

// A run of at most 3 knots: one flow point at the knots' mean.
void AddRunFlowPoint(GridStage& stage, const BoundaryRecord& b, int64_t first,
                     int64_t count, int64_t last_found) {
  SetRunCodes(stage, b, first, count, DomainCode::ClosedBoundary);
  int64_t sum_i = 0;
  int64_t sum_j = 0;
  for (int64_t n = first; n < first + count; ++n) {
    const Knot knot = *KnotOfStep(stage, b, n);
    sum_i += knot.i;
    sum_j += knot.j;
  }
  if (stage.place_count + 1 > kMaxPoints) {
    stage.console.Record("");
    stage.console.Write(
        "(\" The number of G+C+F points must be at most :\",I3)", {kMaxPoints});
    EndStage();
  }
  DomainPoint& point = stage.points[stage.place_count++];
  point = DomainPoint{};
  point.type = PointType::FlowPoint;
  point.x = static_cast<float>(sum_i / count);
  point.y = static_cast<float>(sum_j / count);
  // A line of no steps takes the whole flow (no division by L = 0).
  if (last_found + 1 == b.l || b.l == 0) {
    point.u = b.q * b.w;
  } else {
    point.u = static_cast<float>(count) * b.q * b.w / static_cast<float>(b.l);
  }
  point.v = 0;
}

// The depth ratio of a velocity-given segment, the depths taken at unit
// steps from the run's first knot (0 for a knot off the grid).
float DepthRatio(const GridStage& stage, const std::vector<float>& depth,
                 const Knot& start, const BoundaryRecord& b, int64_t count) {
  auto depth_at = [&](int64_t k) {
    const int64_t i = start.i + (k - 1) * b.di;
    const int64_t j = start.j + (k - 1) * b.dj;
    if (!IsOnGrid(stage, i, j)) return 0.0f;
    return depth[common::KnotIndex(stage.grid.dims, static_cast<int32_t>(i),
                                   static_cast<int32_t>(j))];
  };
  float sum = depth_at(1) / 2.0f;
  if (b.di == 0 && b.dj == 0) {
    // Every knot is the first one: the sum of its depths stops changing once
    // adding one more no longer changes it.
    const float depth = depth_at(1);
    for (int64_t k = 2; k <= count - 1; ++k) {
      const float next = sum + depth;
      const bool settled = next == sum || std::isnan(next);
      sum = next;
      if (settled) break;
    }
  } else {
    // Only the knots on the grid add a depth; the others add 0, which
    // changes nothing but the sign of a zero sum.
    const StepRange on =
        OnGridSteps(stage, start.i, start.j, b.di, b.dj, 1, count - 2);
    for (int64_t k = on.first + 1; k <= on.last + 1; ++k) sum += depth_at(k);
    if (on.first > 1 || on.last < count - 2) sum += 0.0f;
  }
  sum += depth_at(count) / 2.0f;
  return sum / (static_cast<float>(count - 1) * stage.havg);
}

// A run of 4 (not shortened) or more knots: one REST.AUX segment.
void AddSegment(GridStage& stage, BoundaryRecord& b, int64_t first,
                int64_t count, BoundaryOutput& out) {
  if (count < 6 && b.boundary_class > 1) b.boundary_class = 1;
  if (count < 8 && b.boundary_class > 2) b.boundary_class = 2;
  if (out.segments == 0) out.rest = RecordWriter::CreateNew("REST.AUX");
  const Knot start = *KnotOfStep(stage, b, first);
  float flux = 0;
  if (b.ifl == 1) {
    flux = static_cast<float>((count - 1) * (count - 1)) * b.q /
           static_cast<float>(b.l);
    if (out.depth != nullptr) {
      flux = flux * DepthRatio(stage, *out.depth, start, b, count);
    }
  } else {
    flux = static_cast<float>(count) * b.q * 0.1f /
           (static_cast<float>(b.l) * stage.havg * stage.dx);
  }
  if (b.boundary_class == 3) flux = 0.25f * flux;
  flux = b.w * flux;
  out.rest->Write("(6I4,2E13.4,I4)", {start.i, start.j, b.di, b.dj, b.k,
                                      static_cast<int32_t>(count - 1), flux,
                                      b.w, b.boundary_class});
  ++out.segments;
  SetRunCodes(stage, b, first, count, DomainCode::OpenBoundary);
}

// A BoundaryRun of steps first..last (all of code 2 or 3).
void HandleRun(GridStage& stage, BoundaryRecord& b, int64_t first, int64_t last,
               BoundaryOutput& out) {
  int64_t count = last - first + 1;
  if (count == 4) {
    const Knot r1 = *KnotOfStep(stage, b, first);
    const Knot r2 = *KnotOfStep(stage, b, first + 1);
    const Knot r3 = *KnotOfStep(stage, b, first + 2);
    const Knot r4 = *KnotOfStep(stage, b, first + 3);
    const int32_t before = CodeAt(stage, 2 * static_cast<int64_t>(r1.i) - r2.i,
                                  2 * static_cast<int64_t>(r1.j) - r2.j);
    const int32_t after = CodeAt(stage, 2 * static_cast<int64_t>(r4.i) - r3.i,
                                 2 * static_cast<int64_t>(r4.j) - r3.j);
    if (before == DomainCode::Outside || after == DomainCode::Outside) {
      count = 3;
    }
  }
  if (count <= 3) {
    AddRunFlowPoint(stage, b, first, count, last);
  } else {
    AddSegment(stage, b, first, count, out);
  }
}

// Scans one line for its runs; reports a line that meets no boundary knot.
void PlaceBoundaryLine(GridStage& stage, BoundaryRecord& b,
                       BoundaryOutput& out) {
  bool found = false;
  const StepRange steps = LineSteps(stage, b);
  int64_t n = steps.first;
  while (n <= steps.last) {
    if (!IsBoundaryCode(CodeOfStep(stage, b, n))) {
      if (StandsOnOneKnot(b)) break;  // no step of the line is different
      ++n;
      continue;
    }
    found = true;
    int64_t last = n;
    if (StandsOnOneKnot(b)) {
      last = steps.last;  // one run of every step
    } else {
      while (last + 1 <= steps.last &&
             IsBoundaryCode(CodeOfStep(stage, b, last + 1))) {
        ++last;
      }
    }
    HandleRun(stage, b, n, last, out);
    n = last + 2;  // the step right after a run cannot start one
  }
  if (!found) ReportTooFar(stage.console, b);
}

}  // namespace

void PlaceOpenBoundaries(GridStage& stage) {
  std::optional<RecordReader> opboun =
      RecordReader::OpenIfReadable("OPBOUN.AUX");
  if (!opboun) return;
  const BoundaryTotals totals = CheckFlows(stage, *opboun);
  opboun->Rewind();
  std::vector<float> depth;
  BoundaryOutput out;
  if (totals.ifl_sum > 0 && platform::CanOpenForReading("TOPOGH.AUX")) {
    depth = ReadDepthField(stage);
    out.depth = &depth;
  }
  const float negligible = totals.total_flow * 0.001f;
  for (int32_t record = 1; record <= totals.records; ++record) {
    BoundaryRecord b;
    if (!ReadBoundary(*opboun, b)) break;
    b.q = std::fabs(b.q);
    if (b.ifl == 0 && b.q < negligible) {
      AskAboutNegligibleFlow(stage, b, record);
      continue;
    }
    PlaceBoundaryLine(stage, b, out);
  }
  if (out.rest) out.rest->Close();
  stage.console.Record("");
  stage.console.Record("");
  ShowBoundarySummary(stage, totals.records, out.segments);
}

}  // namespace kuro0
