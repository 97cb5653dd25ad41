// KURO8, MELDAN and MIXAL3: the outside programs of the pattern-estimation
// closing step. MIXAL3 composes the current field DRAGA.AUX as the mean of
// the patterns DRAGA0.AUX to DRAGA3.AUX that exist, KURO8 draws that mean as
// CRTEZ.AUX, MELDAN spreads the tracer values of TRACON.AUX over the grid as
// REZUL.AUX.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "common/current_field.h"
#include "common/domain_grid.h"
#include "common/records.h"
#include "outside/standins.h"
#include "outside/working_files.h"

namespace outside {
namespace {

// The title of KURO8's drawing, within the 58 characters of a figure title.
constexpr std::string_view kComposedTitle = "Composed current field";
constexpr size_t kTitleWidth = 58;

// The domain grid of ADJUST.AUX with its mask (header, counts, mask only);
// nullptr when the file cannot be read or the grid does not fit.
std::unique_ptr<common::DomainGrid> ReadMaskedGrid() {
  auto file = common::RecordReader::OpenIfReadable("ADJUST.AUX");
  if (!file) return nullptr;
  auto grid = std::make_unique<common::DomainGrid>();
  common::ReadDomainHeader(*file, *grid, /*with_geometry=*/false);
  if (!common::FitsDomainGrid(grid->dims.nx, grid->dims.ny) ||
      !common::SkipDomainCounts(*file)) {
    return nullptr;
  }
  common::ReadDomainMask(*file, *grid);
  return grid;
}

struct ComposedField {
  std::vector<float> fields;  // U, then V, of every knot (current-field order)
  std::string patterns;       // the names of the patterns taken
};

// The mean of the patterns on the grid; nullopt when none exists. A pattern
// that does not hold a whole field of the grid is a run-time error.
std::optional<ComposedField> Compose(const common::GridDims& dims) {
  const size_t size = static_cast<size_t>(2 * dims.nxy);
  ComposedField composed;
  composed.fields.assign(size, 0.0f);
  std::vector<float> pattern(size);
  int32_t count = 0;
  for (int32_t k = 0; k <= 3; ++k) {
    const std::string name = "DRAGA" + Number(k) + ".AUX";
    if (!common::ReadCurrentField(name, dims, pattern.data())) continue;
    for (size_t n = 0; n < size; ++n) composed.fields[n] += pattern[n];
    composed.patterns += (count == 0 ? "" : ", ") + name;
    ++count;
  }
  if (count == 0) return std::nullopt;
  for (float& value : composed.fields) value /= static_cast<float>(count);
  return composed;
}

}  // namespace

int Mixal3(common::StageConsole& console) {
  constexpr std::string_view kName = "MIXAL3";
  const auto dims = ReadGridSize("ADJUST.AUX");
  if (!dims) {
    Say(console, kName, "", "ADJUST.AUX gives no grid; no DRAGA.AUX.");
    return 0;
  }
  const std::optional<ComposedField> composed = Compose(*dims);
  if (!composed) {
    Say(console, kName, "",
        "there is no pattern DRAGA0.AUX to DRAGA3.AUX; "
        "no DRAGA.AUX.");
    return 0;
  }
  auto draga = common::RecordWriter::CreateOrReplace("DRAGA.AUX");
  common::WriteCurrentField(draga, *dims, composed->fields.data());
  draga.Close();
  Say(console, kName, "",
      "DRAGA.AUX is the mean of " + composed->patterns + ".");
  return 0;
}

int Kuro8(common::StageConsole& console) {
  constexpr std::string_view kName = "KURO8";
  const std::unique_ptr<common::DomainGrid> grid = ReadMaskedGrid();
  if (!grid) {
    Say(console, kName, "", "ADJUST.AUX gives no grid; nothing to draw.");
    return 0;
  }
  const common::GridDims& dims = grid->dims;
  const std::optional<ComposedField> composed = Compose(dims);
  if (!composed) {
    Say(console, kName, "",
        "there is no pattern DRAGA0.AUX to DRAGA3.AUX; nothing to draw.");
    return 0;
  }
  const std::vector<float>& f = composed->fields;
  float top_speed = 0.0f;
  for (int32_t k = 0; k < dims.nxy; ++k) {
    top_speed =
        std::max(top_speed, std::hypot(f[static_cast<size_t>(k)],
                                       f[static_cast<size_t>(dims.nxy + k)]));
  }
  // The fastest knot gets an arrow one grid interval long.
  const float scale = top_speed > 0.0f ? 1.0f / top_speed : 0.0f;
  auto drawing = common::RecordWriter::CreateOrReplace("CRTEZ.AUX");
  std::string title(kComposedTitle);
  title.resize(kTitleWidth, ' ');
  drawing.WriteLine(" " + title + '\0');
  drawing.Write("(4F7.2,2E12.4)", {0.0f, 0.0f, static_cast<float>(dims.nx - 1),
                                   static_cast<float>(dims.ny - 1), top_speed,
                                   top_speed > 0.0f ? 1.0f : 0.0f});
  int32_t arrows = 0;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    for (int32_t j = 1; j <= dims.ny; ++j) {
      if (grid->Code(i, j) == common::DomainCode::Outside) continue;
      const size_t k = static_cast<size_t>(common::KnotIndex(dims, i, j) - 1);
      const float x = static_cast<float>(i - 1);
      const float y = static_cast<float>(j - 1);
      drawing.Write(
          "(4F7.2,I2)",
          {x, y, x + scale * f[k],
           y + scale * f[static_cast<size_t>(dims.nxy) + k], int32_t{1}});
      ++arrows;
    }
  }
  drawing.Close();
  Say(console, kName, "",
      "CRTEZ.AUX draws the mean of " + composed->patterns + " with " +
          Number(arrows) + " arrows.");
  return 0;
}

int Meldan(common::StageConsole& console) {
  constexpr std::string_view kName = "MELDAN";
  const std::unique_ptr<common::DomainGrid> grid = ReadMaskedGrid();
  if (!grid) {
    Say(console, kName, "", "ADJUST.AUX gives no grid; no REZUL.AUX.");
    return 0;
  }
  struct TracerPoint {
    float gx = 0, gy = 0, c = 0;
  };
  std::vector<TracerPoint> points;
  if (auto tracon = common::RecordReader::OpenIfReadable("TRACON.AUX")) {
    TracerPoint point;
    while (tracon->TryReadFree({point.gx, point.gy, point.c}) ==
           common::ReadStatus::kOk) {
      points.push_back(point);
    }
  }
  if (points.empty()) {
    Say(console, kName, "", "TRACON.AUX holds no tracer point; no REZUL.AUX.");
    return 0;
  }
  // Each water knot takes the mean of the tracer values weighted by the
  // inverse square of their distance; a knot on a point takes its value.
  const common::GridDims& dims = grid->dims;
  std::vector<float> field(static_cast<size_t>(dims.nxy), 0.0f);
  common::ConcentrationHeader header{.index = 1};
  bool first = true;
  for (int32_t i = 1; i <= dims.nx; ++i) {
    for (int32_t j = 1; j <= dims.ny; ++j) {
      if (grid->Code(i, j) == common::DomainCode::Outside) continue;
      float weights = 0.0f, sum = 0.0f;
      std::optional<float> on_point;
      for (const TracerPoint& p : points) {
        const float dx = static_cast<float>(i - 1) - p.gx;
        const float dy = static_cast<float>(j - 1) - p.gy;
        const float d2 = dx * dx + dy * dy;
        if (d2 == 0.0f) on_point = p.c;
        weights += d2 > 0.0f ? 1.0f / d2 : 0.0f;
        sum += d2 > 0.0f ? p.c / d2 : 0.0f;
      }
      const float c = on_point ? *on_point : sum / weights;
      field[static_cast<size_t>(common::KnotIndex(dims, i, j) - 1)] = c;
      header.cmin = first ? c : std::min(header.cmin, c);
      header.cmax = first ? c : std::max(header.cmax, c);
      first = false;
    }
  }
  auto rezul = common::RecordWriter::CreateOrReplace("REZUL.AUX");
  common::WriteConcentrationBlock(rezul, dims, header, field);
  rezul.Close();
  Say(console, kName, "",
      "REZUL.AUX spreads the " + Number(static_cast<int64_t>(points.size())) +
          " tracer values of TRACON.AUX over the water knots.");
  return 0;
}

}  // namespace outside
