// SADA.AUX, the listing of the basin data files DOC\*.BAY that KURO0 reads.
#include <string>

#include "common/records.h"
#include "drivers/toolkit/toolkit.h"
#include "platform/platform.h"

namespace toolkit {
namespace {

// Wide enough for every 64-bit integer, sign included.
constexpr int kWidestInteger = 20;

// The decimal digits of the value right-justified in `width` columns; a value
// wider than the field is written whole instead of as asterisks.
std::string RightJustified(int64_t value, int width) {
  std::string digits = common::FormatInteger(value, kWidestInteger);
  digits.erase(0, digits.find_first_not_of(' '));
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, width - digits.size(), ' ');
  }
  return digits;
}

}  // namespace

std::string InputFileRecord(std::string_view name, int64_t size,
                            int32_t packed_time) {
  const int size_width = 21 - static_cast<int>(name.size());
  return std::string(name) + RightJustified(size, size_width) +
         RightJustified(packed_time, 13);
}

void WriteInputFileList() {
  common::RecordWriter list = common::RecordWriter::CreateOrReplace("SADA.AUX");
  for (int k = 0; k < 4; ++k) list.WriteLine("");
  for (const platform::DirEntry& entry :
       platform::ListDirectory("DOC\\*.BAY")) {
    list.WriteLine(InputFileRecord(entry.name, entry.size, entry.packed_time));
  }
  list.Close();
}

}  // namespace toolkit
