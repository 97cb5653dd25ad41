// CONCSOLV's products: ZAGA.AUX after a solve, LOSE.AUX on a failed run.
#include "common/group_solutions.h"
#include "concentration/concsolv/concsolv.h"

namespace concsolv {

void WriteGroupSolutionsFile(const Problem& problem, const BandSystem& system) {
  common::RecordWriter zaga = common::RecordWriter::CreateNew("ZAGA.AUX");
  common::WriteGroupSolutionsHeader(zaga,
                                    {problem.dk, problem.decay, system.ng});
  for (int32_t g = 1; g <= system.ng; ++g) {
    common::WriteGroupSolution(zaga, system.Group(g));
  }
  zaga.Close();
}

void WriteAbortMarker(std::optional<std::pair<int32_t, int32_t>> knot,
                      std::string_view reason) {
  if (!knot && reason.empty()) {
    // Nothing to say: LOSE.AUX is created when missing, an existing one
    // stays as it is.
    common::RecordWriter::Append("LOSE.AUX").Close();
    return;
  }
  common::RecordWriter lose = common::RecordWriter::CreateOrReplace("LOSE.AUX");
  if (knot) {
    lose.Write("(\" The knot\",2I3,\" must be an interior one.\")",
               {knot->first, knot->second});
  } else {
    lose.WriteLine(reason);
  }
  lose.Close();
}

}  // namespace concsolv
