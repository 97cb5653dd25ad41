// VENTIK: the mean depth SLOJ.AUX from the depth records of the basin file,
// or LOSE.AUX with the reason when it has none that can be used.
#include <string>

#include "common/grid.h"
#include "common/records.h"
#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {
namespace {

constexpr std::string_view kName = "VENTIK";

// Stops the station stage: LOSE.AUX holds the reason, which is also said.
int Reject(common::StageConsole& console, const std::string& reason) {
  auto lose = common::RecordWriter::CreateOrReplace("LOSE.AUX");
  lose.WriteLine(" " + reason);
  lose.Close();
  Say(console, kName, "", reason + "; LOSE.AUX left.");
  return 0;
}

}  // namespace

// A depth record is "H," followed by x, y and the depth in m, separated by
// blanks or commas, like the other point records of the basin file.
int Ventik(common::StageConsole& console) {
  const auto basin = DomainBasinName();
  if (!basin) return Reject(console, "DOMAIN.AUX names no basin file");
  auto file = common::RecordReader::OpenIfReadable(*basin);
  if (!file) return Reject(console, *basin + " cannot be read");
  std::string line;
  if (!file->ReadLine(line)) return Reject(console, *basin + " is empty");

  float sum = 0;
  int32_t count = 0;
  for (int32_t number = 2;
       number <= common::MaxListRecords + 1 && file->ReadLine(line); ++number) {
    if (line.empty() || line[0] != 'H') continue;
    float x = 0, y = 0, depth = 0;
    auto values = common::RecordReader::FromText(
        line.size() > 2 ? line.substr(2, 78) : std::string(), *basin);
    if (line.size() < 2 || line[1] != ',' ||
        values.TryReadFree({x, y, depth}) != common::ReadStatus::kOk) {
      return Reject(console, "the depth record in line " + Number(number) +
                                 " of " + *basin + " is not H, x, y, depth");
    }
    sum += depth;
    ++count;
  }
  if (count == 0) {
    return Reject(console, *basin + " holds no depth record (H, x, y, depth)");
  }
  const float mean = sum / static_cast<float>(count);
  auto depth_file = common::RecordWriter::CreateOrReplace("SLOJ.AUX");
  depth_file.WriteFree({mean});
  depth_file.Close();
  Say(console, kName, "",
      "SLOJ.AUX holds the mean depth " + Fixed(mean, 2) + " m of " +
          Number(count) + " depth records.");
  return 0;
}

}  // namespace outside
