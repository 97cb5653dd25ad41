// The basin data phase of the grid stage: the domain file, the listing line
// of the basin file, its point records, the mean depth, the placement of the
// points and the tracer points.
#include <cmath>
#include <optional>
#include <string>

#include "common/records.h"
#include "common/stage_dialog.h"
#include "current/kuro0/grid_stage.h"
#include "platform/platform.h"

namespace kuro0 {

namespace {

using common::RecordReader;
using common::RecordWriter;
using common::StageConsole;

constexpr size_t kRecordWidth =
    80;  // the characters of a basin record that count
constexpr int32_t kMaxDataLines = common::MaxListRecords;

// DOMAIN.AUX: the basin file's name and how its points are placed.
struct DomainFile {
  std::string name;  // columns 1 to 30 of line 1
  float c = 1;       // cosine of the turn
  float s = 0;       // sine of the turn
  float scale = 1;
  float xc = 0;  // centre of the turn
  float yc = 0;
};

DomainFile ReadDomainFile() {
  RecordReader reader = RecordReader::Open("DOMAIN.AUX");
  DomainFile domain;
  reader.Read("(A30)", {domain.name});
  domain.name.resize(30, ' ');
  int32_t first = 0;
  int32_t second = 0;
  reader.ReadFree({first, second, domain.c, domain.s, domain.scale});
  float unused = 0;
  reader.ReadFree({domain.xc, unused, domain.yc});
  return domain;
}

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The first 80 characters of a record, filled with blanks to 80.
std::string RecordBuffer(std::string_view line) {
  std::string buffer(line.substr(0, kRecordWidth));
  buffer.resize(kRecordWidth, ' ');
  return buffer;
}

// HYDROD.AUX: the SADA.AUX line of the basin file. A missing SADA.AUX, a name
// without a usable dot or a name not listed ends the stage silently.
void CopyListingLine(const std::string& name) {
  std::optional<RecordReader> sada = RecordReader::OpenIfReadable("SADA.AUX");
  if (!sada) EndStage();
  const std::string field = name.substr(4, 12);
  const size_t dot = field.rfind('.');
  if (dot == std::string::npos || dot == 0) EndStage();
  // The base name with its dot, so that "BAY1" does not take "BAY12.BAY".
  const std::string key = field.substr(0, dot + 1);
  for (int k = 0; k < 4; ++k) (void)sada->ReadLineOrThrow();
  for (int32_t n = 0; n < common::MaxListRecords; ++n) {
    std::string line;
    if (!sada->ReadLine(line)) EndStage();
    const std::string record = RecordBuffer(line);
    if (record.compare(0, key.size(), key) == 0) {
      RecordWriter hydrod = RecordWriter::CreateOrReplace("HYDROD.AUX");
      hydrod.Write("(A80)", {record});
      hydrod.Close();
      return;
    }
  }
}

// The incorrect-data end with the row's number in the file (title = 1).
[[noreturn]] void IncorrectData(StageConsole& console, int32_t row) {
  console.Record("");
  console.Record("");
  console.Write("(\" Incorrect data in the row: \",I4,\".\")", {row});
  EndStage();
}

void CheckVelocities(StageConsole& console, float u, float v, int32_t row) {
  if (std::fabs(u) <= 1000.0f && std::fabs(v) <= 1000.0f) return;
  const std::string blanks(46, ' ');
  common::FramedMessage(
      console,
      {blanks, " MARELTO  cannot process data successfully if ",
       "  the velocities have amplitudes larger than  ",
       std::string(20, ' ') + "10m/s." + std::string(20, ' '), blanks});
  common::PauseForEnter(console);
  IncorrectData(console, row);
}

// The next place of the point list, empty (the caller checked the limit).
DomainPoint& TakePlace(GridStage& stage) {
  DomainPoint& place = stage.points[stage.place_count++];
  place = DomainPoint{};
  place.type = NoPoint;
  return place;
}

// The first `count` characters dropped; blanks come in behind.
void DropKind(std::string& line, size_t count) {
  line.erase(0, count);
  line.resize(kRecordWidth, ' ');
}

// One data record of the basin file, by its first character.
void HandleRecord(GridStage& stage, std::string line, int32_t row,
                  RecordWriter& userf) {
  StageConsole& console = stage.console;
  std::array<float, 4> values{};
  auto copy_to_userf = [&] { userf.Write("(A80)", {line}); };
  auto extract = [&](size_t drop, size_t count) {
    DropKind(line, drop);
    if (!ExtractRecordValues(line, std::span<float>(values.data(), count))) {
      IncorrectData(console, row);
    }
  };
  auto store = [&](DomainPoint& place, int32_t type, float u, float v) {
    place.x = values[0];
    place.y = values[1];
    place.u = u;
    place.v = v;
    place.type = type;
  };
  switch (line[0]) {
    case 'C': {
      int32_t digit = 0;
      if (line[1] >= '0' && line[1] <= '9') {
        digit = line[1] - '0';
      } else if (line[1] != ' ') {
        IncorrectData(console, row);
      }
      if (line[2] != ',') IncorrectData(console, row);
      copy_to_userf();
      DomainPoint& place = TakePlace(stage);
      extract(3, 4);
      CheckVelocities(console, values[2], values[3], row);
      store(place, digit, values[2], values[3]);
      return;
    }
    case 'F': {
      DomainPoint& place = TakePlace(stage);
      if (line[1] == 'C') {
        RecordWriter flowcon = RecordWriter::CreateOrReplace("FLOWCON.AUX");
        flowcon.Write("(A1)", {"F"});
        flowcon.Close();
        return;
      }
      if (line[1] != ',') IncorrectData(console, row);
      copy_to_userf();
      extract(2, 3);
      store(place, PointType::FlowPoint, values[2], 0.0f);
      return;
    }
    case 'G': {
      DomainPoint& place = TakePlace(stage);
      if (line[1] != ',') IncorrectData(console, row);
      copy_to_userf();
      extract(2, 4);
      CheckVelocities(console, values[2], values[3], row);
      store(place, PointType::GPoint, values[2], values[3]);
      return;
    }
    case 'D': {
      if (line[1] != ',') IncorrectData(console, row);
      copy_to_userf();
      extract(2, 4);
      store(TakePlace(stage), PointType::DPoint, values[2], values[3]);
      return;
    }
    case 'T': {
      if (line[1] != ',') IncorrectData(console, row);
      extract(2, 3);
      store(TakePlace(stage), TracerPoint, values[2], 0.0f);
      stage.tracer = true;
      return;
    }
    default:
      return;  // kinds for other stages, lower case, blank lines
  }
}

// The records after the title; returns the number of data lines read.
int32_t ReadBasinRecords(GridStage& stage, RecordReader& basin) {
  RecordWriter userf = RecordWriter::CreateOrReplace("USERF.AUX");
  std::string title;
  if (!basin.ReadLine(title)) EndStage();
  int32_t lines_read = 0;
  for (int32_t n = 1; n <= kMaxDataLines; ++n) {
    std::string line;
    if (!basin.ReadLine(line)) break;
    lines_read = n;
    if (stage.place_count >= kMaxPoints) {
      stage.console.Write(
          "(\" The total number of data on current exceeds \",I4)",
          {kMaxPoints});
      stage.console.Record("");
      EndStage();
    }
    HandleRecord(stage, RecordBuffer(line), n + 1, userf);
  }
  userf.Close();
  return lines_read;
}

// SLOJ.AUX; a missing file ends the stage silently.
void ReadMeanDepth(GridStage& stage, int32_t data_lines) {
  StageConsole& console = stage.console;
  std::optional<RecordReader> sloj = RecordReader::OpenIfReadable("SLOJ.AUX");
  if (!sloj) EndStage();
  sloj->ReadFree({stage.havg});
  console.Write("(/,\" The average depth is equal \",F8.2,\" m.\",/)",
                {stage.havg});
  if (stage.havg <= 0.0f) IncorrectData(console, data_lines + 2);
  if (stage.havg > 100.0f) {
    const std::string blanks(46, ' ');
    common::FramedMessage(
        console, {blanks, " MARELTO  cannot process data successfully if ",
                  "        the depth is larger than 100 m.       ", blanks});
    common::PauseForEnter(console);
  }
}

// Scale, then turn every place about the centre; currents turn with them.
void PlaceBasinPoints(GridStage& stage, const DomainFile& domain) {
  const float c = domain.c;
  const float s = domain.s;
  const bool scaled = domain.scale < 0.99f || domain.scale > 1.01f;
  for (int32_t p = 0; p < stage.place_count; ++p) {
    DomainPoint& point = stage.points[p];
    if (scaled) {
      point.x = point.x * domain.scale;
      point.y = point.y * domain.scale;
    }
    const float x = point.x;
    const float y = point.y;
    point.x = c * (x - domain.xc) + s * (y - domain.yc) + domain.xc;
    point.y = c * (y - domain.yc) - s * (x - domain.xc) + domain.yc;
    if (point.type >= 0 && point.type <= PointType::kLastCurrentPost) {
      const float u = point.u;
      const float v = point.v;
      point.u = c * u + s * v;
      point.v = c * v - s * u;
    }
  }
}

// TRACON.AUX: the tracer points whose nearest knot lies on the grid, in
// GridUnits; deleted again when none is.
void WriteTracerPoints(GridStage& stage) {
  if (!stage.tracer) return;
  RecordWriter tracon = RecordWriter::CreateNew("TRACON.AUX");
  int32_t written = 0;
  for (int32_t p = 0; p < stage.place_count; ++p) {
    const DomainPoint& point = stage.points[p];
    if (point.type != TracerPoint) continue;
    const float gx = (point.x - stage.grid.x0) / stage.dx;
    const float gy = (point.y - stage.grid.y0) / stage.dx;
    const std::optional<int64_t> ix = NearestKnotNumber(gx);
    const std::optional<int64_t> iy = NearestKnotNumber(gy);
    if (!ix || !iy || !IsOnGrid(stage, *ix, *iy)) continue;
    tracon.Write("(3E15.6)", {gx, gy, point.u});
    ++written;
  }
  if (written == 0) {
    tracon.CloseAndDelete();
  } else {
    tracon.Close();
  }
}

// One value's own characters as a real, read as a fixed-width field without
// implied decimals.
bool ConvertValue(std::string_view text, float& value) {
  std::string field(text);
  field.resize(kRecordWidth, ' ');
  size_t next = 0;
  return common::ParseRecords("(F80.0)", {field}, next, {value}) ==
         common::ReadStatus::kOk;
}

}  // namespace

bool ExtractRecordValues(std::string_view line, std::span<float> values) {
  size_t pos = 0;
  for (float& value : values) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == ',')) ++pos;
    if (pos >= line.size()) return false;
    size_t end = pos;
    while (end < line.size() && line[end] != ' ' && line[end] != ',') ++end;
    if (!ConvertValue(line.substr(pos, end - pos), value)) return false;
    pos = end;
  }
  return true;
}

void ReadBasinData(GridStage& stage) {
  const DomainFile domain = ReadDomainFile();
  const std::string basin_name = TrimRight(domain.name);
  RecordReader basin = RecordReader::Open(basin_name);
  if (basin_name != "ABCDEF.AUX") CopyListingLine(domain.name);
  const int32_t data_lines = ReadBasinRecords(stage, basin);
  ReadMeanDepth(stage, data_lines);
  PlaceBasinPoints(stage, domain);
  WriteTracerPoints(stage);
  stage.basin_places = stage.place_count;
}

}  // namespace kuro0
