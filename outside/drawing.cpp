// PIKTA1: shows the vector-plot file CRTEZ.AUX as a picture, written as
// CRTEZ.SVG in grid units (y upwards), and names the file.
#include <algorithm>
#include <string>
#include <vector>

#include "common/records.h"
#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {
namespace {

constexpr std::string_view kName = "PIKTA1";
constexpr std::string_view kPicture = "CRTEZ.SVG";
// Width of the title in record 1 of CRTEZ.AUX, behind its leading blank.
constexpr size_t kTitleWidth = 58;
// Pixels per grid unit of the picture's nominal size.
constexpr float kPixelsPerUnit = 24.0f;

struct Segment {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t kind = 0;  // 1 arrow, 0 line (coast or pier edge)
};

struct Drawing {
  std::string title;
  float x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  float legend_speed = 0;   // cm/s
  float legend_length = 0;  // grid units
  std::vector<Segment> segments;
};

// Reads CRTEZ.AUX; on a fault returns false with the reason.
bool ReadDrawing(common::RecordReader& file, Drawing& drawing,
                 std::string& fault) {
  std::string record;
  if (!file.ReadLine(record)) {
    fault = "CRTEZ.AUX is empty";
    return false;
  }
  drawing.title = TrimRight(
      record.size() > 1 ? std::string_view(record).substr(1, kTitleWidth)
                        : std::string_view());
  if (file.TryRead("(4F7.2,2E12.4)",
                   {drawing.x_min, drawing.y_min, drawing.x_max, drawing.y_max,
                    drawing.legend_speed, drawing.legend_length}) !=
      common::ReadStatus::kOk) {
    fault = "record 2 of CRTEZ.AUX is not the plot limits";
    return false;
  }
  while (!file.AtEnd()) {
    Segment segment;
    if (file.TryRead("(4F7.2,I2)", {segment.x1, segment.y1, segment.x2,
                                    segment.y2, segment.kind}) !=
        common::ReadStatus::kOk) {
      fault = "record " + Number(static_cast<int64_t>(file.RecordNumber())) +
              " of CRTEZ.AUX is not a segment";
      return false;
    }
    drawing.segments.push_back(segment);
  }
  return true;
}

bool IsRestingArrow(const Segment& segment) {
  return segment.kind == 1 && segment.x1 == segment.x2 &&
         segment.y1 == segment.y2;
}

std::vector<std::string> PictureLines(const Drawing& drawing) {
  // Picture coordinates: x as in the grid, y measured down from y max.
  const float width = std::max(drawing.x_max - drawing.x_min, 0.0f);
  const float height = std::max(drawing.y_max - drawing.y_min, 0.0f);
  const float box_x = drawing.x_min - 1.0f;
  const float box_y = -2.0f;
  const float box_width = width + 2.0f;
  const float box_height = height + 4.0f;
  auto picture_y = [&](float y) { return drawing.y_max - y; };

  std::vector<std::string> lines = SvgOpening(
      box_x, box_y, box_width, box_height, kPixelsPerUnit, drawing.title);
  lines.push_back("<style>");
  lines.push_back(
      ".arrow { stroke: #1f5fbf; stroke-width: 0.05; fill: none; "
      "marker-end: url(#head); }");
  lines.push_back(
      ".coast { stroke: #000000; stroke-width: 0.08; stroke-linecap: round; "
      "}");
  lines.push_back("text { font-family: sans-serif; fill: #000000; }");
  lines.push_back("</style>");
  lines.push_back("<defs>");
  lines.push_back(
      "<marker id=\"head\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" "
      "markerWidth=\"5\" markerHeight=\"5\" markerUnits=\"strokeWidth\" "
      "orient=\"auto\"><path d=\"M 0 0 L 10 5 L 0 10 z\" "
      "fill=\"#1f5fbf\"/></marker>");
  lines.push_back("</defs>");
  lines.push_back("<rect" + SvgAttribute("x", box_x) +
                  SvgAttribute("y", box_y) + SvgAttribute("width", box_width) +
                  SvgAttribute("height", box_height) + " fill=\"#ffffff\"/>");
  lines.push_back("<text" + SvgAttribute("x", drawing.x_min) +
                  SvgAttribute("y", -0.8f) + " font-size=\"0.8\">" +
                  XmlText(drawing.title) + "</text>");
  lines.push_back("<g>");
  for (const Segment& segment : drawing.segments) {
    // A knot at rest has an arrow of length 0: it is not drawn, since its
    // head alone would point along the record's arbitrary direction.
    if (IsRestingArrow(segment)) continue;
    lines.push_back(std::string("<line class=\"") +
                    (segment.kind == 1 ? "arrow" : "coast") + "\"" +
                    SvgAttribute("x1", segment.x1) +
                    SvgAttribute("y1", picture_y(segment.y1)) +
                    SvgAttribute("x2", segment.x2) +
                    SvgAttribute("y2", picture_y(segment.y2)) + "/>");
  }
  lines.push_back("</g>");
  // The legend arrow below the plot: its length in grid units stands for
  // the legend speed.
  const float legend_y = height + 1.2f;
  lines.push_back("<path class=\"arrow\" d=\"M " + Fixed(drawing.x_min, 3) +
                  " " + Fixed(legend_y, 3) + " L " +
                  Fixed(drawing.x_min + drawing.legend_length, 3) + " " +
                  Fixed(legend_y, 3) + "\"/>");
  lines.push_back(
      "<text" +
      SvgAttribute("x", drawing.x_min + drawing.legend_length + 0.5f) +
      SvgAttribute("y", legend_y + 0.25f) + " font-size=\"0.6\">" +
      Fixed(drawing.legend_speed, 2) + " cm/s</text>");
  lines.push_back("</svg>");
  return lines;
}

}  // namespace

int Pikta1(std::string_view tail, common::StageConsole& console) {
  auto file = common::RecordReader::OpenIfReadable("CRTEZ.AUX");
  if (!file) {
    Say(console, kName, tail, "CRTEZ.AUX is missing; nothing drawn.");
    return 0;
  }
  Drawing drawing;
  std::string fault;
  if (!ReadDrawing(*file, drawing, fault)) {
    Say(console, kName, tail, fault + "; nothing drawn.");
    return 0;
  }
  auto picture = common::RecordWriter::CreateOrReplace(kPicture);
  for (const std::string& line : PictureLines(drawing)) picture.WriteLine(line);
  picture.Close();
  const auto drawn = std::count_if(
      drawing.segments.begin(), drawing.segments.end(),
      [](const Segment& segment) { return !IsRestingArrow(segment); });
  Say(console, kName, tail,
      std::string(kPicture) + " written, the figure of CRTEZ.AUX with " +
          Number(static_cast<int64_t>(drawn)) + " segments.");
  return 0;
}

}  // namespace outside
