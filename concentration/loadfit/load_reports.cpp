// The group loads and the load reports: INFORM5.AUX (the loads at the
// B-points), IZLAZ.AUX (the total inputs) and TEZINE.AUX (the field weights).
#include <optional>
#include <vector>

#include "common/records.h"
#include "concentration/loadfit/decomposition.h"
#include "platform/platform.h"

namespace loadfit {
namespace {

constexpr std::string_view kReportTitleFormat =
    "(/,/,\" DETERMINATION OF SOURCES AT Bi-POINTS\",/)";
constexpr std::string_view kReportHeadingFormat =
    "(/,\" Grid coordinates and values of the input from boundary "
    "points:\",/)";
constexpr std::string_view kReportColumnsFormat =
    "(/,18X,\"number of groups\",17X,\"values\",/)";
constexpr std::string_view kBPointLoadFormat =
    "(\" B-point:              \",I3,11X,2I4,E10.2,\" kg/day\")";
constexpr std::string_view kTotalInputFormat = "(4E15.6)";

// The load of group g: its coefficient times its field's input, kept in
// place of that input.
float GroupLoad(Decomposition& d, int32_t g) {
  float& input = d.field_input(d.GroupField(g));
  input = static_cast<float>(d.x(g) * static_cast<double>(input));
  return input;
}

void WriteBPointLoad(common::RecordWriter& inform5,
                     const common::BPointRecord& b, int32_t number,
                     float load) {
  inform5.Write(kBPointLoadFormat, {number, b.i, b.j, load});
}

// With fewer group fields than B-points: each group's load shared among its
// B-points by their values as read. Returns TOT.
float ShareGroupLoads(const LoadfitState& state, Decomposition& d,
                      common::RecordWriter& inform5,
                      common::StageConsole& console) {
  float tot = 0.0f;
  for (int32_t g = 1; g <= d.ng; ++g) {
    const float load = GroupLoad(d, g);
    tot = tot + load;
    int32_t count = 0;
    float sum = 0.0f;
    for (int32_t l = 1; l <= d.nb; ++l) {
      if (state.bpoints(l).group != g) continue;
      count = count + 1;
      sum = sum + state.bpoints(l).value;
    }
    if (count == 1) {
      for (int32_t l = 1; l <= d.nb; ++l) {
        if (state.bpoints(l).group == g) {
          WriteBPointLoad(inform5, state.bpoints(l), g, load);
        }
      }
    } else if (count > 1 && sum == 0.0f) {
      console.Write(
          "(\" The B-point values of group\",I3,\" add up to 0: its load is "
          "not shared.\")",
          {g});
    } else if (count > 1) {
      const float reciprocal = 1.0f / sum;
      for (int32_t l = 1; l <= d.nb; ++l) {
        const common::BPointRecord& b = state.bpoints(l);
        if (b.group == g) {
          WriteBPointLoad(inform5, b, g, b.value * load * reciprocal);
        }
      }
    }
  }
  return tot;
}

// TEZINE.AUX: NW, NG, C0, then the weights: the point-source weight first
// when the point-source field is not an outside field of REZUL0.AUX.
void WriteFieldWeights(const LoadfitState& state, Decomposition& d) {
  const bool with_point_sources =
      d.nps > 0 && !platform::CanOpenForReading("REZUL0.AUX");
  const int32_t nw = with_point_sources ? d.ng + 1 : d.ng;
  std::vector<double> weights;
  if (with_point_sources)
    weights.push_back(state.point_source_flag ? 1.0 : 0.0);
  for (int32_t g = 1; g <= d.ng; ++g) weights.push_back(d.x(g));
  common::RecordWriter tezine = common::RecordWriter::CreateNew("TEZINE.AUX");
  tezine.Write("(2I4,E11.4)", {nw, d.ng, state.params.c0});
  tezine.Write("(10E10.4)", {weights});
  tezine.Close();
}

}  // namespace

void WriteLoadReports(LoadfitState& state, Decomposition& d,
                      common::StageConsole& console) {
  common::RecordWriter inform5 = common::RecordWriter::CreateNew("INFORM5.AUX");
  // IZLAZ.AUX is created new before its first record, whichever that is.
  std::optional<common::RecordWriter> izlaz;
  if (d.nps > 0 && state.point_source_total > 1.0f) {
    inform5.Write(kPointSourceTotalFormat, {d.nps, state.point_source_total});
    izlaz = common::RecordWriter::CreateNew("IZLAZ.AUX");
    izlaz->Write(kTotalInputFormat, {d.field_input(1)});
  }
  if (!platform::CanOpenForReading("INFORM4.AUX")) {
    inform5.Write(kReportTitleFormat, {});
  }
  inform5.Write(kReportHeadingFormat, {});
  inform5.Write(kReportColumnsFormat, {});

  float tot = 0.0f;
  if (d.ng == d.nb) {
    for (int32_t k = 1; k <= d.nb; ++k) {
      const float load = GroupLoad(d, k);
      WriteBPointLoad(inform5, state.bpoints(k), k, load);
      tot = tot + load;
    }
  } else if (d.ng < d.nb) {
    tot = ShareGroupLoads(state, d, inform5, console);
  }

  if (!izlaz) izlaz = common::RecordWriter::CreateNew("IZLAZ.AUX");
  izlaz->Write(kTotalInputFormat, {tot});
  izlaz->Close();
  inform5.Close();
  WriteFieldWeights(state, d);
}

}  // namespace loadfit
