// GRID "2", PELIX3 and PELIX4: the concentration grid step that turns
// ZATON.AUX into one solver run of CONCSOLV, the scale table SCALE.AUX, and
// the result stage that completes the optimised field REZUL.AUX with UNITFLD,
// writes the point-source inputs ULAZ.AUX and runs the source-load cycle.
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/batch_files.h"
#include "common/group_solutions.h"
#include "common/knot_code_grid.h"
#include "common/records.h"
#include "outside/concentration_model.h"
#include "outside/standins.h"
#include "outside/working_files.h"
#include "platform/platform.h"

namespace outside {
namespace {

// The number of scale records of SCALE.AUX; ULAZ.AUX announces the same
// number, since CONCSOLV reads that many records of SCALE.AUX.
constexpr int32_t kScaleRecords = 1;
// The values of the scale record: CONCSOLV takes the next-to-last one as the
// scale factor of the distributed input, so the input stands unscaled.
constexpr float kScaleRecord[] = {1.0f, 1.0f};
// The input (kg/day) that ULAZ.AUX gives each point source of positive type:
// a factor of 1 leaves the source's value in the model input as it stands.
constexpr float kPointSourceInput = 1.0f;

// The ZATOX.AUX of one solver run in a single group: the point sources
// first (led by the record that stands for INPUT.AUX), then every B-point of
// a positive group as a source at its first computational neighbour with its
// own value, its own knot as the outlet and ratio 0. A B-point without a
// computational neighbour has no record. Returns the number of B-point
// records.
int32_t WriteSingleGroupBatch(const ConcentrationModel& model,
                              bool with_distributed_input) {
  std::vector<common::GroupSourceRecord> point_sources;
  if (with_distributed_input) {
    point_sources.push_back({1, 1, 0.0f, 1, {0.0, 0.0}, 1, 1, 0.0f});
  }
  for (const common::PointSourceRecord& source : model.point_sources) {
    point_sources.push_back(
        {source.i, source.j, source.value, 1, {0.0, 0.0}, 1, 1, 0.0f});
  }
  std::vector<common::GroupSourceRecord> bpoints;
  for (const common::BPointRecord& bpoint : model.bpoints) {
    if (bpoint.group <= 0) continue;
    const auto knot = FirstComputationalNeighbour(model, bpoint.i, bpoint.j);
    if (!knot) continue;
    bpoints.push_back({knot->first, knot->second, bpoint.value, 1,
                       bpoint.carried, bpoint.i, bpoint.j, 0.0f});
  }

  // Source knots (4) become closed boundary (2): the solver refuses a
  // computational knot next to a source knot.
  std::vector<int32_t> codes = model.codes;
  for (int32_t& code : codes) {
    if (code == common::KnotCode::SourceKnot) {
      code = common::KnotCode::ClosedBoundary;
    }
  }
  const int32_t nf = static_cast<int32_t>(point_sources.size());
  const int32_t nr = nf + static_cast<int32_t>(bpoints.size());
  common::RecordWriter zatox =
      common::RecordWriter::CreateOrReplace("ZATOX.AUX");
  common::WriteKnotCodeHeader(zatox, model.dims, model.h);
  common::WriteKnotCodeMask(zatox, model.dims, std::span<const int32_t>(codes));
  common::WriteModelParameters(zatox, model.parameters);
  common::WriteModelCounts(zatox, {{0, nr, 0, 0, nf, 1}, 6});
  for (const auto& record : point_sources) {
    common::WriteGroupSourceRecord(zatox, record);
  }
  for (const auto& record : bpoints) {
    common::WriteGroupSourceRecord(zatox, record);
  }
  zatox.Close();
  return static_cast<int32_t>(bpoints.size());
}

// The grid step ends with LOSE.AUX holding the reason.
int FailConcentrationGrid(common::StageConsole& console,
                          const std::string& reason) {
  common::RecordWriter lose = common::RecordWriter::CreateOrReplace("LOSE.AUX");
  lose.WriteLine(" " + reason);
  lose.Close();
  Say(console, "GRID", "2", reason + " LOSE.AUX written.");
  return 0;
}

int ConcentrationGrid(common::StageConsole& console) {
  for (const char* name : {"LOSE.AUX", "ZAGA.AUX", "ZATOX.AUX"}) {
    platform::DeleteFile(name);
  }
  auto model = std::make_unique<ConcentrationModel>();
  if (auto fault = ReadModelFile("ZATON.AUX", *model)) {
    return FailConcentrationGrid(
        console, "No concentration input to solve: " + *fault + ".");
  }
  const bool with_distributed_input = platform::FileExists("INPUT.AUX");
  const int32_t bpoints = WriteSingleGroupBatch(*model, with_distributed_input);
  Say(console, "GRID", "2",
      "ZATOX.AUX made from ZATON.AUX (" +
          Number(static_cast<int64_t>(model->point_sources.size())) +
          " point sources" +
          (with_distributed_input ? ", the distributed input INPUT.AUX" : "") +
          ", " + Number(bpoints) + " B-points); CONCSOLV started.");
  console.Finish();
  platform::RunProgram("CONCSOLV.EXE", "");
  return 0;
}

// ULAZ.AUX: one input per point source of positive type of ZATOM.AUX, the
// file whose point sources LOADFIT reads the inputs for. Returns the number
// of inputs, or nullopt when ZATOM.AUX cannot be read (ULAZ.AUX then holds
// none).
std::optional<int32_t> WritePointSourceInputs() {
  std::optional<int32_t> count;
  std::vector<float> inputs;
  auto zatom = std::make_unique<ConcentrationModel>();
  if (!ReadModelFile("ZATOM.AUX", *zatom)) {
    for (const common::PointSourceRecord& source : zatom->point_sources) {
      if (source.type > 0) inputs.push_back(kPointSourceInput);
    }
    count = static_cast<int32_t>(inputs.size());
  }
  platform::DeleteFile("ULAZ.AUX");
  common::WriteInputFactorList(
      "ULAZ.AUX", {static_cast<int32_t>(inputs.size()), kScaleRecords}, inputs);
  return count;
}

}  // namespace

int Grid(std::string_view tail, common::StageConsole& console) {
  if (tail == "2") return ConcentrationGrid(console);
  Say(console, "GRID", tail, "the grid data are accepted.");
  return 0;
}

int Pelix3(common::StageConsole& console) {
  common::RecordWriter scale =
      common::RecordWriter::CreateOrReplace("SCALE.AUX");
  common::WriteScaleCount(scale, static_cast<int32_t>(std::size(kScaleRecord)));
  for (int32_t k = 0; k < kScaleRecords; ++k) {
    common::WriteScaleRecord(scale, kScaleRecord);
  }
  scale.Close();
  Say(console, "PELIX3", "",
      "SCALE.AUX written: the distributed input is taken unscaled.");
  return 0;
}

int Pelix4(common::StageConsole& console) {
  for (const char* name : {"REZUL1.AUX", "REZUL2.AUX", "REZUL3.AUX"}) {
    platform::DeleteFile(name);
  }
  console.Finish();
  platform::RunProgram("UNITFLD.EXE", "");
  if (!platform::RenameOver("REZUL1.AUX", "REZUL.AUX")) {
    Say(console, "PELIX4", "",
        "UNITFLD left no REZUL1.AUX, so there is no optimised field "
        "REZUL.AUX and no source-load cycle.");
    return 0;
  }
  const std::optional<int32_t> inputs = WritePointSourceInputs();
  std::string said = "REZUL.AUX holds the optimised field; ULAZ.AUX ";
  if (!inputs) {
    said += "holds no inputs: ZATOM.AUX cannot be read.";
  } else if (*inputs == 0) {
    said += "holds no inputs: no point source is of positive type.";
  } else {
    said += "gives each of the " + Number(*inputs) +
            " point sources of positive type an input of " +
            Fixed(kPointSourceInput, 1) + " kg/day.";
  }
  Say(console, "PELIX4", "", said);
  return RunSourceLoadCycle(console);
}

}  // namespace outside
