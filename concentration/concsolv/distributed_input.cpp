// CONCSOLV's distributed input: the field of INPUT.AUX added to group 1,
// scaled by the factor of SCALE.AUX when INPUT.AUX's first record asks for
// it, with the pause that lets the user run a command first.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/batch_files.h"
#include "common/group_solutions.h"
#include "concentration/concsolv/concsolv.h"
#include "platform/platform.h"

namespace concsolv {
namespace {

// The pause of the scaled input: the prompt on a line of its own and one
// typed line; a line of two or more characters, once trailing blanks and
// tabs are gone, runs through the command interpreter.
void PauseForCommand(common::StageConsole& console) {
  console.Record(
      " Pause - Please enter a blank line (to continue) or a DOS command.");
  std::string line = console.ReadLine();
  line.erase(line.find_last_not_of(" \t") + 1);
  if (line.size() >= 2) {
    console.Finish();
    platform::RunShellCommand(line);
  }
}

// Reads the scale table and shows it; the scale factor is the next-to-last
// value of the last scale record. With no scale record, or records of fewer
// than two values, no value is the factor and it stays 0. Nullopt when
// ULAZ.AUX or SCALE.AUX cannot be opened.
std::optional<float> ReadScaleFactor(int32_t n, common::StageConsole& console) {
  std::optional<common::InputFactorList> ulaz =
      common::InputFactorList::OpenIfReadable("ULAZ.AUX");
  if (!ulaz) return std::nullopt;
  const int32_t nu = ulaz->ReadHeader().scale_records;
  std::optional<common::RecordReader> scale =
      common::RecordReader::OpenIfReadable("SCALE.AUX");
  if (!scale) return std::nullopt;
  const int32_t nsc = common::ReadScaleCount(*scale);
  console.WriteFree({n, nu, nsc});
  // A count beyond the grid's knots is no scale record this stage can hold.
  if (nsc > common::MaxKnots) EndWithMessage(console, kArraysTooSmall);
  std::vector<float> values(std::max(nsc, 0));
  float sf = 0.0f;
  for (int32_t l = 1; l <= nu; ++l) {
    common::ReadScaleRecord(*scale, values);
    if (!values.empty()) console.Write("(10E10.4)", {values});
    if (nsc >= 2) sf = values[nsc - 2];
  }
  console.WriteFree({sf});
  PauseForCommand(console);
  return sf;
}

}  // namespace

bool AddDistributedInput(const Problem& problem, BandSystem& system,
                         common::StageConsole& console) {
  common::RecordReader input = common::RecordReader::Open("INPUT.AUX");
  common::DistributedInputHeader header;
  common::ReadDistributedInputHeader(input, header);
  float sf = 0.0f;  // a negative N scales by the factor never set
  if (header.n > 0) {
    const std::optional<float> factor = ReadScaleFactor(header.n, console);
    if (!factor) return false;
    sf = *factor;
  }
  const common::GridDims& dims = problem.dims;
  std::vector<float> row(std::max(dims.ny, 0));
  for (int32_t i = 1; i <= dims.nx; ++i) {
    common::ReadDistributedInputRow(input, row);
    for (int32_t j = 1; j <= dims.ny; ++j) {
      const int32_t r = problem.Number(i, j);
      if (r == 0) continue;
      const float value = header.n != 0 ? row[j - 1] * sf : row[j - 1];
      system.B(r, 1) = system.B(r, 1) + value;
    }
  }
  return true;
}

}  // namespace concsolv
