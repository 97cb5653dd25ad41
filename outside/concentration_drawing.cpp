// PELIXP: the drawing file CRTEZ.AUX of the concentration field REZUL.AUX on
// the grid of ZATON.AUX; PIKTA2: shows it as the picture KONC.SVG, a colour
// map with the coastline, the B-points, the point sources and a colour scale.
//
// CRTEZ.AUX as PELIXP writes it:
//   record 1      a blank and the title
//   header        NX, NY, H in (2I4,E11.4)
//   mask          the KnotCode rows of ZATON.AUX in (80I1)
//   field         one ConcentrationField block: CMIN, CMAX (over the knots
//                 that are not land), DECAY, INDEX, then the NX rows
//   marks         NB, NP in (2I4); NB B-points I, J, group and NP point
//                 sources I, J, type, each in (3I4)
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "outside/concentration_model.h"
#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {
namespace {

constexpr std::string_view kPicture = "KONC.SVG";
constexpr std::string_view kMarksFormat = "(2I4)";
constexpr std::string_view kMarkFormat = "(3I4)";
// Width of the title behind its leading blank.
constexpr size_t kTitleWidth = 58;
// Steps of the colour scale beside the map.
constexpr int32_t kScaleSteps = 10;
// Pixels per knot of the picture's nominal size.
constexpr float kPixelsPerKnot = 24.0f;

struct Mark {
  int32_t i = 0;
  int32_t j = 0;
  int32_t kind = 0;  // the B-point's group, the point source's type
};

struct ConcentrationDrawing {
  std::string title;
  common::GridDims dims;
  float h = 0;
  std::vector<int32_t> codes;
  common::ConcentrationHeader header;
  std::vector<float> field;
  std::vector<Mark> bpoints;
  std::vector<Mark> sources;
};

// The smallest and largest value over the knots that are not land (0, 0
// when every knot is land).
void SetRange(ConcentrationDrawing& drawing) {
  bool first = true;
  for (size_t k = 0; k < drawing.field.size(); ++k) {
    if (drawing.codes[k] == common::KnotCode::Land) continue;
    const float c = drawing.field[k];
    if (first || c < drawing.header.cmin) drawing.header.cmin = c;
    if (first || c > drawing.header.cmax) drawing.header.cmax = c;
    first = false;
  }
  if (first) drawing.header.cmin = drawing.header.cmax = 0.0f;
}

void WriteDrawing(std::string_view name, const ConcentrationDrawing& drawing) {
  auto out = common::RecordWriter::CreateOrReplace(name);
  out.WriteLine(" " + drawing.title.substr(0, kTitleWidth));
  common::WriteKnotCodeHeader(out, drawing.dims, drawing.h);
  common::WriteKnotCodeMask(out, drawing.dims,
                            std::span<const int32_t>(drawing.codes));
  common::WriteConcentrationBlock(out, drawing.dims, drawing.header,
                                  drawing.field);
  out.Write(kMarksFormat, {static_cast<int32_t>(drawing.bpoints.size()),
                           static_cast<int32_t>(drawing.sources.size())});
  for (const Mark& mark : drawing.bpoints) {
    out.Write(kMarkFormat, {mark.i, mark.j, mark.kind});
  }
  for (const Mark& mark : drawing.sources) {
    out.Write(kMarkFormat, {mark.i, mark.j, mark.kind});
  }
  out.Close();
}

// Reads CRTEZ.AUX as PELIXP writes it; the reason when it is no such file.
std::optional<std::string> ReadDrawing(std::string_view name,
                                       ConcentrationDrawing& drawing) {
  auto in = common::RecordReader::OpenIfReadable(name);
  if (!in) return std::string(name) + " is missing";
  std::string record;
  if (!in->ReadLine(record)) return std::string(name) + " is empty";
  drawing.title =
      TrimRight(record.size() > 1 ? std::string_view(record).substr(1)
                                  : std::string_view());
  try {
    if (auto fault =
            ReadGridAndCodes(*in, drawing.dims, drawing.h, drawing.codes)) {
      return fault;
    }
    drawing.field.assign(static_cast<size_t>(drawing.dims.nxy), 0.0f);
    if (common::TryReadConcentrationBlock(
            *in, drawing.dims, common::HeaderValues::kFour, drawing.header,
            drawing.field) != common::ReadStatus::kOk) {
      return std::string(name) + " holds no concentration field";
    }
    int32_t nb = 0, np = 0;
    in->Read(kMarksFormat, {nb, np});
    if (nb < 0 || np < 0 || nb > static_cast<int32_t>(kMaxBPoints) ||
        np > static_cast<int32_t>(kMaxPointSources)) {
      return "the mark counts of " + std::string(name) + " are not 0 to 100";
    }
    for (int32_t k = 0; k < nb + np; ++k) {
      Mark mark;
      in->Read(kMarkFormat, {mark.i, mark.j, mark.kind});
      (k < nb ? drawing.bpoints : drawing.sources).push_back(mark);
    }
  } catch (const common::RunTimeError& error) {
    return std::string(name) +
           " is no concentration drawing: " + error.Line(false);
  }
  return std::nullopt;
}

// ---- The picture ----

// The colour of a value t in [0, 1] on a scale from blue over pale yellow to
// red, as "#rrggbb".
std::string ScaleColour(float t) {
  constexpr std::array<std::array<int, 3>, 5> kStops = {{{44, 123, 182},
                                                         {171, 217, 233},
                                                         {255, 255, 191},
                                                         {253, 174, 97},
                                                         {215, 25, 28}}};
  t = std::clamp(t, 0.0f, 1.0f);
  const float at = t * static_cast<float>(kStops.size() - 1);
  const size_t low = std::min(static_cast<size_t>(at), kStops.size() - 2);
  const float share = at - static_cast<float>(low);
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string colour = "#";
  for (size_t c = 0; c < 3; ++c) {
    const float value =
        static_cast<float>(kStops[low][c]) +
        share * static_cast<float>(kStops[low + 1][c] - kStops[low][c]);
    const int byte = std::clamp(static_cast<int>(value + 0.5f), 0, 255);
    colour += kHex[static_cast<size_t>(byte / 16)];
    colour += kHex[static_cast<size_t>(byte % 16)];
  }
  return colour;
}

std::string Scientific(float value) {
  return TrimLeft(common::FormatExponent(value, 12, 3, true));
}

std::vector<std::string> PictureLines(const ConcentrationDrawing& d) {
  const int32_t nx = d.dims.nx;
  const int32_t ny = d.dims.ny;
  // Knot (I, J) is drawn at x = I - 1 and, measured down, y = NY - J, in the
  // middle of a cell of side 1.
  auto x_of = [](int32_t i) { return static_cast<float>(i - 1); };
  auto y_of = [ny](int32_t j) { return static_cast<float>(ny - j); };
  const float range = d.header.cmax - d.header.cmin;
  auto share = [&](float c) {
    return range > 0.0f ? (c - d.header.cmin) / range : 0.0f;
  };
  const float scale_x = static_cast<float>(nx) + 0.5f;
  const float box_x = -1.5f;
  const float box_y = -2.5f;
  const float box_width = static_cast<float>(nx) + 9.0f;
  const float box_height = static_cast<float>(ny) + 5.0f;

  std::vector<std::string> lines =
      SvgOpening(box_x, box_y, box_width, box_height, kPixelsPerKnot, d.title);
  lines.push_back("<style>");
  lines.push_back(".land { fill: #e8dcc0; }");
  lines.push_back(
      ".coast { stroke: #000000; stroke-width: 0.08; stroke-linecap: round; "
      "}");
  lines.push_back(
      ".bpoint { fill: #ffffff; stroke: #000000; stroke-width: 0.08; }");
  lines.push_back(".source { fill: #000000; }");
  lines.push_back("text { font-family: sans-serif; fill: #000000; }");
  lines.push_back("</style>");
  lines.push_back("<rect" + SvgAttribute("x", box_x) +
                  SvgAttribute("y", box_y) + SvgAttribute("width", box_width) +
                  SvgAttribute("height", box_height) + " fill=\"#ffffff\"/>");
  lines.push_back("<text" + SvgAttribute("x", -0.5f) +
                  SvgAttribute("y", -1.2f) + " font-size=\"0.8\">" +
                  XmlText(d.title) + "</text>");

  // The knots, land in one colour and water by its value.
  lines.push_back("<g>");
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      const size_t k = static_cast<size_t>(common::KnotIndex(d.dims, i, j) - 1);
      std::string cell = "<rect class=\"";
      cell += d.codes[k] == common::KnotCode::Land
                  ? "knot land\""
                  : "knot\" fill=\"" + ScaleColour(share(d.field[k])) + "\"";
      lines.push_back(cell + SvgAttribute("x", x_of(i) - 0.5f) +
                      SvgAttribute("y", y_of(j) - 0.5f) +
                      " width=\"1\" height=\"1\"/>");
    }
  }
  lines.push_back("</g>");

  // The coastline: every side between a water knot and a land knot.
  lines.push_back("<g>");
  for (int32_t i = 1; i <= nx; ++i) {
    for (int32_t j = 1; j <= ny; ++j) {
      const size_t k = static_cast<size_t>(common::KnotIndex(d.dims, i, j) - 1);
      if (d.codes[k] == common::KnotCode::Land) continue;
      for (const auto& [di, dj] : common::Neighbours4) {
        if (!common::OnGrid(d.dims, i + di, j + dj)) continue;
        const size_t n =
            static_cast<size_t>(common::KnotIndex(d.dims, i + di, j + dj) - 1);
        if (d.codes[n] != common::KnotCode::Land) continue;
        // The side halfway to the land knot, across the direction to it.
        const float cx = x_of(i) + 0.5f * static_cast<float>(di);
        const float cy = y_of(j) - 0.5f * static_cast<float>(dj);
        const float hx = 0.5f * static_cast<float>(dj != 0);
        const float hy = 0.5f * static_cast<float>(di != 0);
        lines.push_back("<line class=\"coast\"" + SvgAttribute("x1", cx - hx) +
                        SvgAttribute("y1", cy - hy) +
                        SvgAttribute("x2", cx + hx) +
                        SvgAttribute("y2", cy + hy) + "/>");
      }
    }
  }
  lines.push_back("</g>");

  // The B-points as rings, the point sources as squares.
  lines.push_back("<g>");
  for (const Mark& b : d.bpoints) {
    lines.push_back("<circle class=\"bpoint\"" + SvgAttribute("cx", x_of(b.i)) +
                    SvgAttribute("cy", y_of(b.j)) + " r=\"0.3\"/>");
  }
  for (const Mark& s : d.sources) {
    lines.push_back("<rect class=\"source\"" +
                    SvgAttribute("x", x_of(s.i) - 0.3f) +
                    SvgAttribute("y", y_of(s.j) - 0.3f) +
                    " width=\"0.6\" height=\"0.6\"/>");
  }
  lines.push_back("</g>");

  // The colour scale beside the map, CMAX at the top.
  const float step_height =
      static_cast<float>(ny) / static_cast<float>(kScaleSteps);
  lines.push_back("<g>");
  for (int32_t step = 0; step < kScaleSteps; ++step) {
    const float t = (static_cast<float>(kScaleSteps - step) - 0.5f) /
                    static_cast<float>(kScaleSteps);
    lines.push_back(
        "<rect class=\"scale\" fill=\"" + ScaleColour(t) + "\"" +
        SvgAttribute("x", scale_x) +
        SvgAttribute("y", -0.5f + step_height * static_cast<float>(step)) +
        " width=\"1\"" + SvgAttribute("height", step_height) + "/>");
  }
  lines.push_back("</g>");
  lines.push_back("<text" + SvgAttribute("x", scale_x + 1.3f) +
                  SvgAttribute("y", 0.0f) + " font-size=\"0.6\">" +
                  Scientific(d.header.cmax) + "</text>");
  lines.push_back("<text" + SvgAttribute("x", scale_x + 1.3f) +
                  SvgAttribute("y", static_cast<float>(ny) - 0.7f) +
                  " font-size=\"0.6\">" + Scientific(d.header.cmin) +
                  "</text>");
  // What the marks stand for, below the map.
  const float legend_y = static_cast<float>(ny) + 1.0f;
  lines.push_back("<circle class=\"bpoint\"" + SvgAttribute("cx", 0.0f) +
                  SvgAttribute("cy", legend_y) + " r=\"0.3\"/>");
  lines.push_back("<text" + SvgAttribute("x", 0.6f) +
                  SvgAttribute("y", legend_y + 0.25f) +
                  " font-size=\"0.6\">B-point</text>");
  lines.push_back("<rect class=\"source\"" + SvgAttribute("x", 5.7f) +
                  SvgAttribute("y", legend_y - 0.3f) +
                  " width=\"0.6\" height=\"0.6\"/>");
  lines.push_back("<text" + SvgAttribute("x", 6.6f) +
                  SvgAttribute("y", legend_y + 0.25f) +
                  " font-size=\"0.6\">point source</text>");
  lines.push_back("</svg>");
  return lines;
}

// "Concentration field: " and the basin's title from DOMAIN.AUX line 4, or
// the plain words when there is none.
std::string DrawingTitle() {
  std::string title = "Concentration field";
  auto domain = common::RecordReader::OpenIfReadable("DOMAIN.AUX");
  std::string line;
  for (int k = 0; domain && k < 4 && domain->ReadLine(line); ++k) {
    if (k == 3 && !TrimRight(line).empty()) title += ": " + TrimRight(line);
  }
  return title;
}

}  // namespace

int Pelixp(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "PELIXP";
  if (!common::RecordReader::OpenIfReadable("REZUL.AUX")) {
    Say(console, kName, tail, "there is no REZUL.AUX; no drawing prepared.");
    return 0;
  }
  ConcentrationModel model;
  if (auto fault = ReadModelFile("ZATON.AUX", model)) {
    Say(console, kName, tail, *fault + "; no drawing prepared.");
    return 0;
  }
  ConcentrationDrawing drawing;
  drawing.title = DrawingTitle();
  drawing.dims = model.dims;
  drawing.h = model.h;
  drawing.codes = model.codes;
  drawing.field.assign(static_cast<size_t>(model.dims.nxy), 0.0f);
  try {
    auto rezul = common::RecordReader::Open("REZUL.AUX");
    if (common::TryReadConcentrationBlock(
            rezul, drawing.dims, common::HeaderValues::kThree, drawing.header,
            drawing.field) != common::ReadStatus::kOk) {
      Say(console, kName, tail,
          "REZUL.AUX holds no concentration field; no drawing prepared.");
      return 0;
    }
  } catch (const common::RunTimeError& error) {
    Say(console, kName, tail,
        "REZUL.AUX does not fit the grid of ZATON.AUX (" + error.Line(false) +
            "); no drawing prepared.");
    return 0;
  }
  SetRange(drawing);
  for (const common::BPointRecord& b : model.bpoints) {
    drawing.bpoints.push_back({b.i, b.j, b.group});
  }
  for (const common::PointSourceRecord& p : model.point_sources) {
    drawing.sources.push_back({p.i, p.j, p.type});
  }
  WriteDrawing("CRTEZ.AUX", drawing);
  Say(console, kName, tail,
      "CRTEZ.AUX holds the concentration field of REZUL.AUX on the grid of "
      "ZATON.AUX.");
  return 0;
}

int Pikta2(std::string_view tail, common::StageConsole& console) {
  constexpr std::string_view kName = "PIKTA2";
  ConcentrationDrawing drawing;
  if (auto fault = ReadDrawing("CRTEZ.AUX", drawing)) {
    Say(console, kName, tail, *fault + "; nothing drawn.");
    return 0;
  }
  auto picture = common::RecordWriter::CreateOrReplace(kPicture);
  for (const std::string& line : PictureLines(drawing)) picture.WriteLine(line);
  picture.Close();
  Say(console, kName, tail,
      std::string(kPicture) + " written, the concentration field of " +
          "CRTEZ.AUX from " + Scientific(drawing.header.cmin) + " to " +
          Scientific(drawing.header.cmax) + ".");
  return 0;
}

}  // namespace outside
