// VURO1 and VURO4, the wind-driven counterparts of the right-hand-side and
// current-field stages: their least valid products, since no wind model is
// part of the suite.
#include <vector>

#include "common/current_field.h"
#include "common/records.h"
#include "common/station_files.h"
#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {

// "00" (wind-driven option): PARAMS.AUX with ten zero group counts and a
// RJESE.AUX without solutions. Any other tail ("01" at the end of a run)
// leaves nothing.
int Vuro1(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "VURO1";
  if (tail != "00") {
    Say(console, kName, tail, "no further field prepared.");
    return 0;
  }
  auto params = common::RecordWriter::CreateOrReplace("PARAMS.AUX");
  common::WriteGroupCounts(params, common::GroupCounts{});
  params.Close();
  auto solutions = common::RecordWriter::CreateOrReplace("RJESE.AUX");
  solutions.Close();
  Say(console, kName, tail,
      "PARAMS.AUX (zero counts) and RJESE.AUX (no solutions) written.");
  return 0;
}

// DRAGA.AUX holding a field at rest on the grid of ADJUST.AUX, or LOSE.AUX
// when there is no grid to put it on.
int Vuro4(common::StageConsole& console) {
  constexpr std::string_view kName = "VURO4";
  const auto dims = ReadGridSize("ADJUST.AUX");
  if (!dims) {
    auto lose = common::RecordWriter::CreateOrReplace("LOSE.AUX");
    lose.WriteLine(" ADJUST.AUX gives no grid");
    lose.Close();
    Say(console, kName, "", "ADJUST.AUX gives no grid; LOSE.AUX left.");
    return 0;
  }
  const std::vector<float> fields(static_cast<size_t>(2 * dims->nxy), 0.0f);
  auto field = common::RecordWriter::CreateOrReplace("DRAGA.AUX");
  common::WriteCurrentField(field, *dims, fields.data());
  field.Close();
  Say(console, kName, "", "DRAGA.AUX holds a current field at rest.");
  return 0;
}

}  // namespace outside
