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

// The length of the UTF-8 sequence that starts `text` at `k`, 0 when the
// bytes there are not one.
size_t Utf8Length(std::string_view text, size_t k) {
  const unsigned char lead = static_cast<unsigned char>(text[k]);
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (k + length > text.size()) return 0;
  for (size_t n = 1; n < length; ++n) {
    if ((static_cast<unsigned char>(text[k + n]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Text as XML character data: markup characters become entities, control
// characters and bytes that are not UTF-8 become '?'.
std::string XmlText(std::string_view text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (const size_t length = Utf8Length(text, k); length > 0) {
      out += text.substr(k, length);
      k += length - 1;
    } else {
      out += '?';
    }
  }
  return out;
}

std::string Attribute(std::string_view name, float value) {
  std::string attribute = " ";
  attribute += name;
  attribute += "=\"";
  attribute += Fixed(value, 3);
  attribute += '"';
  return attribute;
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

  std::vector<std::string> lines;
  lines.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  lines.push_back(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"" +
      Fixed(box_x, 3) + " " + Fixed(box_y, 3) + " " + Fixed(box_width, 3) +
      " " + Fixed(box_height, 3) + "\" width=\"" +
      Fixed(box_width * kPixelsPerUnit, 1) + "\" height=\"" +
      Fixed(box_height * kPixelsPerUnit, 1) + "\">");
  lines.push_back("<title>" + XmlText(drawing.title) + "</title>");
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
  lines.push_back("<rect" + Attribute("x", box_x) + Attribute("y", box_y) +
                  Attribute("width", box_width) +
                  Attribute("height", box_height) + " fill=\"#ffffff\"/>");
  lines.push_back("<text" + Attribute("x", drawing.x_min) +
                  Attribute("y", -0.8f) + " font-size=\"0.8\">" +
                  XmlText(drawing.title) + "</text>");
  lines.push_back("<g>");
  for (const Segment& segment : drawing.segments) {
    lines.push_back(std::string("<line class=\"") +
                    (segment.kind == 1 ? "arrow" : "coast") + "\"" +
                    Attribute("x1", segment.x1) +
                    Attribute("y1", picture_y(segment.y1)) +
                    Attribute("x2", segment.x2) +
                    Attribute("y2", picture_y(segment.y2)) + "/>");
  }
  lines.push_back("</g>");
  // The legend arrow below the plot: its length in grid units stands for
  // the legend speed.
  const float legend_y = height + 1.2f;
  lines.push_back("<path class=\"arrow\" d=\"M " + Fixed(drawing.x_min, 3) +
                  " " + Fixed(legend_y, 3) + " L " +
                  Fixed(drawing.x_min + drawing.legend_length, 3) + " " +
                  Fixed(legend_y, 3) + "\"/>");
  lines.push_back("<text" +
                  Attribute("x", drawing.x_min + drawing.legend_length + 0.5f) +
                  Attribute("y", legend_y + 0.25f) + " font-size=\"0.6\">" +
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
  Say(console, kName, tail,
      std::string(kPicture) + " written, the figure of CRTEZ.AUX with " +
          Number(static_cast<int64_t>(drawing.segments.size())) + " segments.");
  return 0;
}

}  // namespace outside
