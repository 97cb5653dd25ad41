// UNITFLD's product: the choice of REZUL1.AUX to REZUL3.AUX and the blocks.
#include <string>

#include "common/concentration_field.h"
#include "concentration/unitfld/unitfld.h"
#include "platform/platform.h"

namespace unitfld {

// REZULn.AUX for n = 1, 2, 3; the blocks of REZULn.AUX are numbered from
// 5 * (n - 1) + 1.
std::optional<OutputFile> ChooseOutputFile() {
  for (int32_t n = 1; n <= 3; ++n) {
    const std::string name = "REZUL" + std::to_string(n) + ".AUX";
    if (platform::FileExists(name)) continue;
    return OutputFile{common::RecordWriter::CreateNew(name), 5 * (n - 1)};
  }
  return std::nullopt;
}

void WriteBlock(UnitFieldRun& run, OutputFile& out) {
  out.index_base = common::CheckedAdd(out.index_base, 1);
  common::WriteConcentrationBlock(
      out.writer, run.dims,
      {run.cmin, run.cmax, run.solutions.decay, out.index_base},
      ValueField(run));
}

}  // namespace unitfld
