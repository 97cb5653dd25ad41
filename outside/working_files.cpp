// Helpers the stand-ins share.
#include "outside/working_files.h"

#include <memory>

#include "common/domain_grid.h"
#include "common/records.h"
#include "platform/platform.h"

namespace outside {

void Say(common::StageConsole& console, std::string_view program,
         std::string_view tail, std::string_view text) {
  std::string record = " ";
  record += program;
  if (!tail.empty()) {
    record += ' ';
    record += tail;
  }
  record += ": ";
  record += text;
  console.Record(record);
}

std::string TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

namespace {
std::string TrimBlanks(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}
}  // namespace

std::string Number(int64_t value) {
  return TrimBlanks(common::FormatInteger(value, 20));
}

std::string Fixed(float value, int decimals) {
  return TrimBlanks(common::FormatFixed(value, 20, decimals, true));
}

std::optional<std::string> DomainBasinName() {
  auto domain = common::RecordReader::OpenIfReadable("DOMAIN.AUX");
  if (!domain) return std::nullopt;
  std::string line;
  if (!domain->ReadLine(line)) return std::nullopt;
  std::string name = TrimRight(std::string_view(line).substr(0, 30));
  size_t start = name.find_first_not_of(' ');
  if (start == std::string::npos) return std::nullopt;
  return name.substr(start);
}

std::optional<std::string> FindCompanion(std::string_view basin,
                                         std::string_view extension) {
  const size_t slash = basin.find_last_of('\\');
  const std::string_view directory = slash == std::string_view::npos
                                         ? std::string_view()
                                         : basin.substr(0, slash + 1);
  std::string_view file = basin.substr(directory.size());
  const size_t dot = file.find_last_of('.');
  if (dot != std::string_view::npos) file = file.substr(0, dot);
  if (file.empty()) return std::nullopt;
  // A name with wildcard characters is not a name: never widen the match.
  if (file.find_first_of("*?") != std::string_view::npos) return std::nullopt;
  const std::string wanted = std::string(file) + "." + std::string(extension);
  for (const platform::DirEntry& entry :
       platform::ListDirectory(std::string(directory) + wanted)) {
    const std::string path = std::string(directory) + entry.name;
    if (platform::CanOpenForReading(path)) return path;
  }
  return std::nullopt;
}

std::optional<common::GridDims> ReadGridSize(std::string_view name) {
  auto file = common::RecordReader::OpenIfReadable(name);
  if (!file) return std::nullopt;
  auto grid = std::make_unique<common::DomainGrid>();
  common::ReadDomainHeader(*file, *grid, /*with_geometry=*/false);
  if (!common::FitsDomainGrid(grid->dims.nx, grid->dims.ny)) {
    return std::nullopt;
  }
  return grid->dims;
}

bool CopyRecords(std::string_view from, std::string_view to) {
  auto source = common::RecordReader::OpenIfReadable(from);
  if (!source) return false;
  auto target = common::RecordWriter::CreateOrReplace(to);
  std::string line;
  while (source->ReadLine(line)) target.WriteLine(line);
  target.Close();
  return true;
}

}  // namespace outside
