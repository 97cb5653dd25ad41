// POSITION: writes DOMAIN.AUX for a basin file listed in SADA.AUX, placed
// without turn or scaling.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/records.h"
#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {
namespace {

constexpr std::string_view kName = "POSITION";
// SADA.AUX opens with four empty records.
constexpr int kListingHeadRecords = 4;
// DOMAIN.AUX line 1 holds the name in (A30).
constexpr size_t kNameWidth = 30;

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The basin file name at the front of a SADA.AUX record: the name runs into
// its size field only when the size fills the field, so it ends after the
// last ".BAY" of the first word.
std::optional<std::string> ListedName(std::string_view record) {
  const size_t start = record.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  record = record.substr(start);
  const std::string_view word = record.substr(0, record.find(' '));
  const size_t extension = Lower(word).rfind(".bay");
  if (extension == std::string::npos || extension == 0) return std::nullopt;
  return std::string(word.substr(0, extension + 4));
}

// True for a DOS name of one to eight characters, no dot among them, and the
// three-character extension: KURO0 finds the basin's line in SADA.AUX by the
// twelve characters behind "DOC\\", and a longer name would end it silently.
bool FitsDosName(std::string_view name) {
  const size_t dot = name.find('.');
  return dot >= 1 && dot <= 8 && name.size() - dot == 4;
}

std::vector<std::string> ListedBasinFiles(common::RecordReader& listing) {
  std::vector<std::string> names;
  std::string record;
  for (int k = 0; k < kListingHeadRecords; ++k) {
    if (!listing.ReadLine(record)) return names;
  }
  while (names.size() < static_cast<size_t>(common::MaxListRecords) &&
         listing.ReadLine(record)) {
    if (auto name = ListedName(record)) names.push_back(*name);
  }
  return names;
}

// Shows the numbered list and reads the user's choice until it is one of the
// numbers (the end of input ends the program as every stage's reading does).
size_t ChooseBasinFile(const std::vector<std::string>& names,
                       common::StageConsole& console) {
  console.Record("");
  console.Record(" Basin files in DOC:");
  for (size_t k = 0; k < names.size(); ++k) {
    console.Record(common::FormatInteger(static_cast<int64_t>(k + 1), 4) +
                   ") " + names[k]);
  }
  while (true) {
    console.Record("");
    console.Prompt(" Enter the number of the basin file: ");
    const std::string answer = console.ReadLine();
    int32_t choice = 0;
    auto reader = common::RecordReader::FromText(answer, "answer");
    if (reader.TryReadFree({choice}) == common::ReadStatus::kOk &&
        choice >= 1 && static_cast<size_t>(choice) <= names.size()) {
      return static_cast<size_t>(choice - 1);
    }
    console.Record(" Answer with a number from 1 to " +
                   Number(static_cast<int64_t>(names.size())) + ".");
  }
}

// The first line of the basin file (its title), or "" when it has none.
std::string BasinTitle(const std::string& basin) {
  auto file = common::RecordReader::OpenIfReadable(basin);
  std::string title;
  if (!file || !file->ReadLine(title)) return "";
  return TrimRight(title.substr(0, 80));
}

}  // namespace

int Position(common::StageConsole& console) {
  auto listing = common::RecordReader::OpenIfReadable("SADA.AUX");
  if (!listing) {
    Say(console, kName, "", "SADA.AUX is missing; no DOMAIN.AUX written.");
    return 0;
  }
  const std::vector<std::string> names = ListedBasinFiles(*listing);
  if (names.empty()) {
    Say(console, kName, "",
        "no basin file DOC\\*.BAY is listed in SADA.AUX; no DOMAIN.AUX "
        "written.");
    return 0;
  }
  const size_t chosen = names.size() == 1 ? 0 : ChooseBasinFile(names, console);
  if (!FitsDosName(names[chosen])) {
    Say(console, kName, "",
        "the name " + names[chosen] +
            " does not fit eight characters and the extension .BAY; no "
            "DOMAIN.AUX written.");
    return 0;
  }
  const std::string basin = "DOC\\" + names[chosen];

  auto domain = common::RecordWriter::CreateOrReplace("DOMAIN.AUX");
  // The name stands left-justified in its 30 columns.
  domain.Write("(A30)", {basin + std::string(kNameWidth - basin.size(), ' ')});
  // Two integers of our own (none used), then the turn C, S and the scale.
  domain.WriteFree({int32_t{0}, int32_t{0}, 1.0f, 0.0f, 1.0f});
  // The centre of the turn, XC, an unused value, YC.
  domain.WriteFree({0.0f, 0.0f, 0.0f});
  domain.WriteLine(BasinTitle(basin));
  domain.Close();
  Say(console, kName, "",
      "DOMAIN.AUX names " + basin + ", placed without turn or scaling.");
  return 0;
}

}  // namespace outside
