// UNITFLD's preparation: the batch of ZATOX.AUX, the piers of OPIER.AUX, the
// equation numbers and the header of ZAGA.AUX.
#include <optional>
#include <string>

#include "common/computational_knots.h"
#include "common/knot_code_grid.h"
#include "common/pier_list.h"
#include "common/run_time_error.h"
#include "concentration/unitfld/unitfld.h"

namespace unitfld {

using common::CheckedFieldIndex;
using common::CheckedKnotIndex;
using common::RecordReader;

int32_t& Code(UnitFieldRun& run, int32_t i, int32_t j,
              std::source_location where) {
  return run.knots(CheckedKnotIndex(run.dims, i, j, where), where);
}

int32_t Number(UnitFieldRun& run, int32_t i, int32_t j,
               std::source_location where) {
  return run.knots(CheckedFieldIndex(run.dims, 2, i, j, where), where);
}

float& Cf(UnitFieldRun& run, int32_t i, int32_t j, std::source_location where) {
  return run.field(CheckedKnotIndex(run.dims, i, j, where), where);
}

std::span<int32_t> CodeField(UnitFieldRun& run) {
  return {run.knots.data(), static_cast<size_t>(run.dims.nxy)};
}

std::span<float> ValueField(UnitFieldRun& run) {
  return {run.field.data(), static_cast<size_t>(run.dims.nxy)};
}

namespace {

// True when the file has no record with anything but blanks: an empty file,
// which a free-format read passes over to its end. The reader is left at the
// file's start.
bool HoldsOnlyBlanks(RecordReader& reader) {
  std::string line;
  bool blank = true;
  while (blank && reader.ReadLine(line)) {
    blank = line.find_first_not_of(" \t\r") == std::string::npos;
  }
  reader.Rewind();
  return blank;
}

}  // namespace

void ReadBatch(UnitFieldRun& run) {
  RecordReader zatox = RecordReader::Open("ZATOX.AUX");
  float h = 0.0f;
  common::ReadKnotCodeHeader(zatox, run.dims, h, /*with_spacing=*/false);
  // A grid without rows or columns holds no knot.
  run.dims.nxy = run.dims.nx < 1 || run.dims.ny < 1
                     ? 0
                     : common::CheckedMul(run.dims.nx, run.dims.ny);
  // Field 2 must fit behind field 1 in the knot array.
  if (run.dims.nxy > common::MaxKnots) {
    common::ThrowIndexOutOfBounds("KNOT", 2 * int64_t{run.dims.nxy},
                                  std::source_location::current());
  }
  common::ReadKnotCodeMask(zatox, run.dims, CodeField(run));
  run.bg = common::ReadModelParameters(zatox, 3).c0;
  const common::ModelCounts counts = common::ReadModelCounts(zatox, 6);
  run.ns = counts.values[1];
  run.n3 = counts.values[4];
  run.ngx = counts.values[5];
  for (int32_t k = 1; k <= run.n3; ++k) {
    (void)common::ReadGroupSourceRecord(zatox, 3);
  }
  run.first_source = run.n3 != 0 ? 2 : 1;
  run.last_source = run.first_source - 1;
  const int32_t records = common::CheckedSub(run.ns, run.n3);
  for (int32_t k = 1; k <= records; ++k) {
    const common::GroupSourceRecord record =
        common::ReadGroupSourceRecord(zatox, 9);
    run.last_source = common::CheckedAdd(run.last_source, 1);
    run.sources(run.last_source) = {record.source_i, record.source_j,
                                    record.group,    record.bpoint_i,
                                    record.bpoint_j, record.ratio};
  }
}

void MarkPiers(UnitFieldRun& run) {
  for (const common::PierKnot& pier : common::ReadPierList()) {
    int32_t& code =
        run.knots(common::OnGridKnotIndex(run.dims, pier.i, pier.j, "PIER"));
    if (code == common::KnotCode::ClosedBoundary) code = kPierKnot;
  }
}

void NumberKnots(UnitFieldRun& run) {
  const size_t nxy = static_cast<size_t>(run.dims.nxy);
  run.ncomp = common::NumberComputationalKnots(
      run.dims, std::span<const int32_t>(run.knots.data(), nxy),
      std::span<int32_t>(run.knots.data() + nxy, nxy));
}

std::optional<RecordReader> OpenSolutions(UnitFieldRun& run) {
  RecordReader zaga = RecordReader::Open("ZAGA.AUX");
  if (HoldsOnlyBlanks(zaga)) return std::nullopt;
  common::ReadGroupSolutionsHeader(zaga, run.solutions);
  return zaga;
}

}  // namespace unitfld
