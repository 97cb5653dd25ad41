// BANDSOLV's outputs: the storage report and RJESE.AUX.
#include <string>
#include <vector>

#include "common/records.h"
#include "common/solution_file.h"
#include "current/bandsolv/bandsolv.h"

namespace bandsolv {
namespace {

// Width of every record of the storage report.
constexpr size_t kReportWidth = 70;

// `text` padded with blanks to the report width.
std::string ReportRecord(std::string text) {
  text.resize(kReportWidth, ' ');
  return text;
}

}  // namespace

void WriteStorageReport(common::StageConsole& console, int32_t nn,
                        int64_t entries) {
  console.Record("");
  console.Record("");
  // Columns are counted from the record's first character.
  console.Record(ReportRecord(std::string(31, ' ') + "occupied" +
                              std::string(3, ' ') + "available"));
  console.Record(ReportRecord(""));
  console.Record(ReportRecord(" number of knots:" + std::string(15, ' ') +
                              common::FormatInteger(nn, 6) +
                              std::string(8, ' ') + "1500"));
  console.Record(ReportRecord(
      " entries of stifness matrix:" + std::string(4, ' ') +
      common::FormatInteger(entries, 6) + std::string(6, ' ') + "115000"));
}

void WriteSolutionFile(const BandLayout& layout, std::span<const float> store) {
  common::RecordWriter writer = common::RecordWriter::CreateNew("RJESE.AUX");
  const int64_t w = layout.RowWidth();
  std::vector<float> values(layout.nn);
  for (int32_t l = 1; l <= layout.nrhs; ++l) {
    const float* column = store.data() + layout.band_width + l - 1;
    for (int32_t k = 0; k < layout.nn; ++k) values[k] = column[k * w];
    common::WriteSolution(writer, layout.nrhs + l, values);
  }
  writer.Close();
}

}  // namespace bandsolv
