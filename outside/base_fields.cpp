// TELAMO0 and TELAMO3: the base fields TEMEL1.AUX (the bell parameters, then
// a zero base stream function) and TEMEL2.AUX (an integer, then zero rows);
// KURO1: PARAM.AUX with no base-field or island groups.
#include <vector>

#include "common/records.h"
#include "common/station_files.h"
#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {
namespace {

// The bell of the station right-hand sides: half-widths of two grid
// intervals along I and J, smeared over a square of half-side 3 knots.
constexpr common::BellParameters kBell{
    .width_i = 2.0f, .width_j = 2.0f, .smear_reach = 1.0f};

// For I = 1 to NX one row of NY zeros in (10E10.4), each on a new record.
void WriteZeroRows(common::RecordWriter& writer, const common::GridDims& dims) {
  const std::vector<float> row(static_cast<size_t>(dims.ny), 0.0f);
  for (int32_t i = 1; i <= dims.nx; ++i) writer.Write("(10E10.4)", {row});
}

}  // namespace

int Telamo0(common::StageConsole& console) {
  constexpr std::string_view kName = "TELAMO0";
  const auto dims = ReadGridSize("ADJUST.AUX");
  if (!dims) {
    Say(console, kName, "", "ADJUST.AUX gives no grid; no TEMEL1.AUX.");
    return 0;
  }
  auto temel1 = common::RecordWriter::CreateOrReplace("TEMEL1.AUX");
  common::WriteBellParameters(temel1, kBell);
  WriteZeroRows(temel1, *dims);
  temel1.Close();
  Say(console, kName, "",
      "TEMEL1.AUX holds the bell parameters and a zero base field.");
  return 0;
}

int Telamo3(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "TELAMO3";
  const auto dims = ReadGridSize("ADJUST.AUX");
  if (!dims) {
    Say(console, kName, tail, "ADJUST.AUX gives no grid; no TEMEL2.AUX.");
    return 0;
  }
  auto temel2 = common::RecordWriter::CreateOrReplace("TEMEL2.AUX");
  temel2.WriteFree({int32_t{0}});
  WriteZeroRows(temel2, *dims);
  temel2.Close();
  Say(console, kName, tail, "TEMEL2.AUX holds a zero field.");
  return 0;
}

// With every count 0 the right-hand sides are the stations' alone, so
// DESNA.AUX is left to KURO2.
int Kuro1(common::StageConsole& console) {
  auto param = common::RecordWriter::CreateOrReplace("PARAM.AUX");
  common::WriteGroupCounts(param, common::GroupCounts{});
  param.Close();
  Say(console, "KURO1", "",
      "PARAM.AUX holds ten zero group counts (no base field, no islands).");
  return 0;
}

}  // namespace outside
