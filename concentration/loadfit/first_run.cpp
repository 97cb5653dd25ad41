// LOADFIT's first run: reading ZATOM.AUX and its early checks, the question,
// the optimised field, the base copy ZATON.BAU and the group check; then the
// first batch and the inflow groups.
#include "concentration/loadfit/first_run.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "common/batch_files.h"
#include "common/concentration_field.h"
#include "common/knot_code_grid.h"
#include "common/run_time_error.h"
#include "common/stage_dialog.h"
#include "platform/platform.h"

namespace loadfit {

void Text70(common::StageConsole& console, std::string text) {
  console.Record(PaddedText(std::move(text), kMessageWidth));
}

namespace {

// Step 1: header, mask, parameters and counts of ZATOM.AUX.
void ReadModelInput(FirstRun& run, common::RecordReader& zatom) {
  LoadfitState& state = run.state;
  common::ReadKnotCodeHeader(zatom, state.dims, state.h);
  state.dims.nxy = common::CheckedMul(state.dims.nx, state.dims.ny);
  common::ReadKnotCodeMask(zatom, state.dims, state.CodeSpan());
  state.params = common::ReadModelParameters(zatom);
  const common::ModelCounts counts = common::ReadModelCounts(zatom, 5);
  run.n1 = counts.values[0];
  run.n2 = counts.values[1];
  run.n4 = counts.values[3];
  run.n5 = counts.values[4];
  // A negative number of point sources names no record to read or write.
  if (run.n2 < 0)
    common::ThrowIndexOutOfBounds("PSOURCE", run.n2,
                                  std::source_location::current());
}

// Steps 4 to 6: the highest group and the inflows; false to end quietly.
bool CountGroups(FirstRun& run, common::RecordReader& zatom) {
  run.maxg = 0;
  if (run.n1 > 1) {
    for (int32_t k = 0; k < run.n1; ++k) {
      const common::BPointRecord b =
          common::ReadBPointRecord(zatom, /*with_carried=*/false);
      run.maxg = std::max(run.maxg, b.group);
    }
  }
  if (run.maxg <= 1) return false;
  run.nfp = 0;
  if (platform::FileExists("FLOFLX.AUX")) {
    common::RecordReader floflx = common::RecordReader::Open("FLOFLX.AUX");
    for (const common::FlowPointRecord& point :
         common::ReadFlowPoints(floflx)) {
      if (point.IsInflow()) ++run.nfp;
    }
  }
  run.ngb = run.maxg - run.nfp;
  return run.ngb > 1;
}

// Step 7: true when the user answers yes.
bool AskToGoOn(common::StageConsole& console) {
  console.Record("");
  console.Record("");
  Text70(console,
         " The decomposition of the concentration field is a time-consuming");
  Text70(console,
         " process. The user is advised, therefore,  to execute this option");
  Text70(console,
         " after the half-life of considered  substance had been optimized.");
  console.Record("");
  console.Record("");
  const char answer = common::AskYesNo(
      console, " Do you wish the decomposition to be computed? (Y/N): ");
  console.Record("");
  console.Record("");
  return answer == 'Y' || answer == 'y';
}

// Step 8: REZUL.AUX into field 1 and its decay rate; false when it cannot be
// opened.
bool ReadOptimisedField(LoadfitState& state) {
  std::optional<common::RecordReader> rezul =
      common::RecordReader::OpenIfReadable("REZUL.AUX");
  if (!rezul) return false;
  common::ConcentrationHeader header;
  const std::span<float> field(state.fields.data(),
                               static_cast<size_t>(common::MaxKnots));
  const common::ReadStatus status = common::TryReadConcentrationBlock(
      *rezul, state.dims, common::HeaderValues::kThree, header, field);
  if (status != common::ReadStatus::kOk) {
    throw common::RunTimeError(status == common::ReadStatus::kEndOfFile
                                   ? common::ErrorKind::kEndOfFile
                                   : common::ErrorKind::kInvalidNumber,
                               "READ(REZUL.AUX)");
  }
  state.params.decay = header.decay;
  return true;
}

// The lines of ZATOM.AUX after its count record, which ZATON.BAU keeps
// whole: a line with text beyond column 80, or more than 300 lines, could not
// be kept so, and every later reader would misread the records. Returns the
// one-line refusal, or an empty text when the lines fit.
std::string CheckCopiedLines(const std::vector<std::string>& lines) {
  if (static_cast<int64_t>(lines.size()) > kMaxCopiedLines) {
    return " ZATOM.AUX holds more than 300 records after its counts.";
  }
  for (const std::string& line : lines) {
    if (line.size() > static_cast<size_t>(common::kCopiedLineWidth) &&
        line.find_first_not_of(' ', common::kCopiedLineWidth) !=
            std::string::npos) {
      return " A record of ZATOM.AUX after its counts is longer than 80 "
             "characters.";
    }
  }
  return {};
}

// Steps 9 to 11: ZATON.BAU from the mask without source knots, the optimised
// decay rate and the records of ZATOM.AUX after its counts. False (after a
// one-line message, nothing written) when those records cannot be copied.
bool WriteBaseCopy(FirstRun& run) {
  LoadfitState& state = run.state;
  for (int32_t k = 1; k <= state.dims.nxy; ++k) {
    if (state.codes(k) == common::KnotCode::SourceKnot) {
      state.codes(k) = common::KnotCode::ClosedBoundary;
    }
  }
  common::RecordReader zatom = common::RecordReader::Open("ZATOM.AUX");
  common::GridDims dims;
  float h = 0;
  common::ReadKnotCodeHeader(zatom, dims, h);
  common::SkipKnotCodeMask(zatom, state.dims);
  (void)common::ReadModelParameters(zatom);
  const common::ModelCounts counts = common::ReadModelCounts(zatom, 5);
  std::vector<std::string> rest;
  std::string line;
  while (zatom.ReadLine(line)) rest.push_back(line);
  const std::string refusal = CheckCopiedLines(rest);
  if (!refusal.empty()) {
    run.console.Record(refusal);
    return false;
  }

  common::RecordWriter bau = common::RecordWriter::CreateNew("ZATON.BAU");
  run.created.Add("ZATON.BAU");
  common::WriteKnotCodeHeader(bau, state.dims, state.h);
  common::WriteKnotCodeMask(bau, state.dims, state.CodeSpan());
  common::WriteModelParameters(bau, state.params);
  common::ModelCounts bau_counts;
  bau_counts.values = {counts.values[0], counts.values[1], counts.values[4],
                       counts.values[4], counts.values[4], 0};
  bau_counts.size = 5;
  common::WriteModelCounts(bau, bau_counts);
  for (const std::string& kept : rest) common::WriteCopiedLine(bau, kept);
  bau.Close();
  return true;
}

// Step 14: the distinct positive groups among 1 to 14.
int32_t CountDistinctGroups(const LoadfitState& state) {
  int32_t ngr = 0;
  for (int32_t g = 1; g <= kMaxGroups; ++g) {
    for (int32_t k = 1; k <= state.nbpoints; ++k) {
      if (state.bpoints(k).group == g) {
        ++ngr;
        break;
      }
    }
  }
  return ngr;
}

// Steps 1 to 24, the inflow groups after them; ends by returning.
int FirstRunSteps(FirstRun& run) {
  LoadfitState& state = run.state;
  common::StageConsole& console = run.console;
  {
    common::RecordReader zatom = common::RecordReader::Open("ZATOM.AUX");
    ReadModelInput(run, zatom);
    if (run.n1 > kMaxBPoints) {
      console.Record("");
      console.Record(" The number of B-points is larger than" +
                     common::FormatInteger(kMaxBPoints, 3));
      return 0;
    }
    if (run.n4 > 0) return 0;
    if (!CountGroups(run, zatom)) return 0;
  }
  if (!AskToGoOn(console)) return 0;
  if (!ReadOptimisedField(state)) return 0;
  if (!WriteBaseCopy(run)) return 0;

  // Step 12: ZATOX.AUX begins as a copy of ZATON.BAU's first records.
  common::RecordReader bau = common::RecordReader::Open("ZATON.BAU");
  common::RecordWriter zatox = common::RecordWriter::CreateNew("ZATOX.AUX");
  run.created.Add("ZATOX.AUX");
  const int32_t head_lines =
      common::CheckedAdd(common::MaskRecordCount(state.dims), 2);
  for (int32_t n = 0; n < head_lines; ++n) {
    common::WriteCopiedLine(zatox, bau.ReadLineOrThrow());
  }
  (void)bau.ReadLineOrThrow();  // the count record

  // Step 13.
  state.nbpoints = run.n1;
  for (int32_t k = 1; k <= run.n1; ++k) {
    state.bpoints(k) = common::ReadBPointRecord(bau);
  }

  // Steps 14 to 16: the groups must be exactly 1 to MAXG, at most 14.
  if (CountDistinctGroups(state) != run.maxg) {
    zatox.CloseAndDelete();
    run.created.DeleteAll();
    WriteCannotBeCarriedOut(console);
    return 0;
  }
  console.Record("");
  console.Record(" The number of groups of Bi-points is equal" +
                 common::FormatInteger(run.ngb, 2) + ".");

  if (!WriteFirstBatch(run, bau, zatox)) return 0;
  zatox.Close();
  if (run.nfp == 0) return 0;
  WriteInflowGroups(run);
  return 0;
}

}  // namespace

void WriteCannotBeCarriedOut(common::StageConsole& console) {
  console.Record("");
  console.Record("");
  Text70(console,
         " The decomposition of input at Bi-points cannot be carried out");
  Text70(console,
         " because the number of various groups of B-points is larger than 9");
}

int RunFirstRun(LoadfitState& state, common::StageConsole& console) {
  FirstRun run(state, console);
  try {
    return FirstRunSteps(run);
  } catch (const common::RunTimeError&) {
    // A run that cannot finish leaves none of its files: a ZATON.BAU left
    // behind would send the next run into a batch of a cycle never begun.
    run.created.DeleteAll();
    throw;
  }
}

}  // namespace loadfit
