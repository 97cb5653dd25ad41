// Reading the basin's concentration file and reading and writing the
// concentration model input in the layout of ZATOM.AUX.
#include "outside/concentration_model.h"

#include <cctype>
#include <span>

#include "common/domain_grid.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "outside/working_files.h"

namespace outside {
namespace {

// Digits of a mask line: 80 at most, the last line of a row the rest.
constexpr int32_t kDigitsPerLine = 80;

// Reads the concentration file record by record, keeping the first fault.
class ConcentrationFileReader {
 public:
  // Keeps both arguments as references, so the reader and the file must outlive this object.
  ConcentrationFileReader(common::RecordReader& reader, ConcentrationFile& file)
      : reader_(reader), file_(file) {}

  // The first line is taken as the title whatever it holds; after that the keyword before the
  // first comma picks the method for each record. ReadCodes takes its mask lines from the same
  // reader, so this loop resumes at the record behind the mask. The first fault ends the reading
  // and leaves in file_ what was stored up to then.
  std::optional<std::string> Read() {
    std::string line;
    if (!reader_.ReadLine(line)) return Name() + " is empty";
    file_.title = TrimRight(line);
    while (reader_.ReadLine(line)) {
      const std::string text = TrimRight(line);
      if (text.find_first_not_of(' ') == std::string::npos) continue;
      // "B, 3, 4, 1.5, 1" gives the keyword "B" and the values " 3, 4, 1.5, 1". Without a comma,
      // substr(0, npos) takes the whole line as the keyword and the values stay empty.
      const size_t comma = text.find(',');
      const std::string keyword = TrimRight(TrimLeft(text.substr(0, comma)));
      const std::string values =
          comma == std::string::npos ? std::string() : text.substr(comma + 1);
      std::optional<std::string> fault;
      if (keyword == "CODES") {
        fault = ReadCodes(values);
      } else if (keyword == "MODEL") {
        fault = ReadParameters(values);
      } else if (keyword == "B") {
        fault = ReadBPoint(values);
      } else if (keyword == "P") {
        fault = ReadPointSource(values);
      } else if (keyword == "F") {
        fault = ReadFlowPoint(values);
      } else {
        fault = Here() + " is no CODES, MODEL, B, P or F record";
      }
      if (fault) return fault;
    }
    // Records may come in any order, so what is absent shows only at the end of the file.
    // CheckKnots comes last because it needs the grid dimensions that CODES sets.
    if (!have_codes_) return Name() + " has no CODES record";
    if (!have_parameters_) return Name() + " has no MODEL record";
    return CheckKnots();
  }

 private:
  std::string Name() const { return reader_.name(); }
  // Takes the number from reader_, not from the small readers made over a record's values, so a
  // fault names the record's place in the file itself.
  std::string Here() const {
    return "record " + Number(static_cast<int64_t>(reader_.RecordNumber())) +
           " of " + Name();
  }

  // Reads the grid header from the values and then the mask from the lines that follow directly. A
  // blank line within the mask is not passed over, as Read does between records, but is a fault.
  std::optional<std::string> ReadCodes(const std::string& values) {
    if (have_codes_) return Here() + " is a second CODES record";
    have_codes_ = true;
    ConcentrationModel& model = file_.model;
    auto fields = common::RecordReader::FromText(values, Name());
    if (fields.TryReadFree({model.dims.nx, model.dims.ny, model.h}) !=
        common::ReadStatus::kOk) {
      return Here() + " is not CODES, NX, NY, H";
    }
    const int32_t nx = model.dims.nx;
    const int32_t ny = model.dims.ny;
    // Tested before nx * ny is formed, so that dimensions that do not fit never size the codes.
    if (!common::FitsDomainGrid(nx, ny)) {
      return "the grid of " + Name() + " is not 1 to 5000 knots";
    }
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // spacings.
    if (!(model.h > 0.0f))
      return "the grid spacing in " + Here() + " is not positive";
    model.dims.nxy = nx * ny;
    model.codes.assign(static_cast<size_t>(model.dims.nxy), 0);
    std::string line;
    for (int32_t i = 1; i <= nx; ++i) {
      // A row of 200 digits takes three lines, with first = 0, 80 and 160 and digits = 80, 80 and
      // 40. A row of exactly 80 takes one, since first = 80 already ends the loop.
      for (int32_t first = 0; first < ny; first += kDigitsPerLine) {
        const int32_t digits = std::min(kDigitsPerLine, ny - first);
        const bool read = reader_.ReadLine(line);
        const std::string row = read ? TrimRight(line) : std::string();
        // The length must match exactly once the end of the line is trimmed, so a short line and
        // one with extra digits are both refused. The check also keeps the copy below within the
        // row.
        bool good = read && row.size() == static_cast<size_t>(digits);
        // The cast is needed because std::isdigit is undefined for a negative char.
        for (size_t k = 0; good && k < row.size(); ++k) {
          good = std::isdigit(static_cast<unsigned char>(row[k])) != 0;
        }
        if (!good) {
          return (read ? Here() : "the end of " + Name()) + " is not row " +
                 Number(i) + " of the knot codes (" + Number(digits) +
                 " digits)";
        }
        // KnotIndex counts from 1 and the vector from 0, hence the - 1. On a continuation line
        // first = 80 and k = 0 give J = 81.
        for (int32_t k = 0; k < digits; ++k) {
          model.codes[static_cast<size_t>(
              common::KnotIndex(model.dims, i, first + k + 1) - 1)] =
              row[static_cast<size_t>(k)] - '0';
        }
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> ReadParameters(const std::string& values) {
    if (have_parameters_) return Here() + " is a second MODEL record";
    have_parameters_ = true;
    common::ModelParameters& p = file_.model.parameters;
    auto fields = common::RecordReader::FromText(values, Name());
    if (fields.TryReadFree({p.dk, p.decay, p.c0, p.dref}) !=
        common::ReadStatus::kOk) {
      return Here() + " is not MODEL, DK, DECAY, C0, DREF";
    }
    // C0 is the one value without a sign check. The negated comparisons also refuse NaN.
    if (!(p.dk > 0.0f) || !(p.decay > 0.0f) || !(p.dref > 0.0f)) {
      return "DK, DECAY and DREF in " + Here() + " must be positive";
    }
    return std::nullopt;
  }

  // Only stores the point and remembers its knot: CODES may still follow, so whether the knot lies
  // on the grid is left to CheckKnots.
  std::optional<std::string> ReadBPoint(const std::string& values) {
    common::BPointRecord b;
    auto fields = common::RecordReader::FromText(values, Name());
    if (fields.TryReadFree({b.i, b.j, b.value, b.group}) !=
        common::ReadStatus::kOk) {
      return Here() + " is not B, I, J, value, group";
    }
    // Tested before the point is added, so 100 records are accepted and the 101st is the fault.
    if (file_.model.bpoints.size() == kMaxBPoints) {
      return Name() + " holds more than 100 B-points";
    }
    file_.model.bpoints.push_back(b);
    knots_.push_back({Here(), b.i, b.j});
    return std::nullopt;
  }

  std::optional<std::string> ReadPointSource(const std::string& values) {
    common::PointSourceRecord p;
    auto fields = common::RecordReader::FromText(values, Name());
    if (fields.TryReadFree({p.i, p.j, p.value, p.type}) !=
        common::ReadStatus::kOk) {
      return Here() + " is not P, I, J, value, type";
    }
    if (file_.model.point_sources.size() == kMaxPointSources) {
      return Name() + " holds more than 100 point sources";
    }
    file_.model.point_sources.push_back(p);
    knots_.push_back({Here(), p.i, p.j});
    return std::nullopt;
  }

  std::optional<std::string> ReadFlowPoint(const std::string& values) {
    common::FlowPointRecord f;
    auto fields = common::RecordReader::FromText(values, Name());
    if (fields.TryReadFree({f.i, f.j, f.q}) != common::ReadStatus::kOk) {
      return Here() + " is not F, I, J, Q";
    }
    // The limit comes from common, unlike those of the B-points and point sources. Flow points are
    // kept beside the model, so WriteModelFile does not write them.
    if (file_.flow_points.size() ==
        static_cast<size_t>(common::kMaxFlowPoints)) {
      return Name() + " holds more than 20 flow points";
    }
    file_.flow_points.push_back(f);
    knots_.push_back({Here(), f.i, f.j});
    return std::nullopt;
  }

  // Every point lies on the grid, and the grid is the current model's.
  std::optional<std::string> CheckKnots() const {
    const common::GridDims& dims = file_.model.dims;
    // The knots of B, P and F records share one list in file order, so the fault names the
    // earliest record that is off the grid.
    for (const PlacedKnot& knot : knots_) {
      if (!common::OnGrid(dims, knot.i, knot.j)) {
        return "the knot " + Number(knot.i) + ", " + Number(knot.j) + " of " +
               knot.record + " is not on the grid of " + Number(dims.nx) +
               " x " + Number(dims.ny) + " knots";
      }
    }
    // Without a grid size from ADJUST.AUX there is nothing to compare with, and the file is
    // accepted on its own.
    if (const auto current = ReadGridSize("ADJUST.AUX")) {
      if (current->nx != dims.nx || current->ny != dims.ny) {
        return "the grid of " + Name() + " is " + Number(dims.nx) + " x " +
               Number(dims.ny) + " knots, the one of ADJUST.AUX " +
               Number(current->nx) + " x " + Number(current->ny);
      }
    }
    return std::nullopt;
  }

  // The record's description is stored as text while it is being read; by the time of CheckKnots,
  // Here() would name the last record of the file.
  struct PlacedKnot {
    std::string record;
    int32_t i = 0;
    int32_t j = 0;
  };

  common::RecordReader& reader_;
  ConcentrationFile& file_;
  bool have_codes_ = false;
  bool have_parameters_ = false;
  std::vector<PlacedKnot> knots_;
};

}  // namespace

std::optional<std::pair<int32_t, int32_t>> FirstComputationalNeighbour(
    const ConcentrationModel& model, int32_t i, int32_t j) {
  for (const auto& [di, dj] : common::Neighbours4) {
    // OnGrid has to come first: Code indexes the vector without a bounds check, and the short
    // circuit keeps neighbours beyond the edge away from it.
    if (common::OnGrid(model.dims, i + di, j + dj) &&
        model.Code(i + di, j + dj) == common::KnotCode::Computational) {
      return std::make_pair(i + di, j + dj);
    }
  }
  return std::nullopt;
}

// Points are appended to the lists in `file`, which are not cleared here, so pass a fresh
// ConcentrationFile. After a fault its contents are incomplete.
std::optional<std::string> ReadConcentrationFile(std::string_view name,
                                                 ConcentrationFile& file) {
  auto reader = common::RecordReader::OpenIfReadable(name);
  if (!reader) return std::string(name) + " cannot be read";
  return ConcentrationFileReader(*reader, file).Read();
}

std::optional<std::string> ReadGridAndCodes(common::RecordReader& reader,
                                            common::GridDims& dims, float& h,
                                            std::vector<int32_t>& codes) {
  common::ReadKnotCodeHeader(reader, dims, h);
  if (!common::FitsDomainGrid(dims.nx, dims.ny)) {
    return "the grid of " + reader.name() + " is not 1 to 5000 knots";
  }
  dims.nxy = dims.nx * dims.ny;
  // The codes get their full size before the mask is read, because the reader receives a span,
  // which cannot grow the vector.
  codes.assign(static_cast<size_t>(dims.nxy), 0);
  common::ReadKnotCodeMask(reader, dims, std::span<int32_t>(codes));
  return std::nullopt;
}

// The counts must precede the lists and agree with them, since ReadModelFile uses them to tell how
// many records of each kind follow. With 3 B-points and 2 point sources the first two counts are 3
// and 2.
void WriteModelFile(std::string_view name, const ConcentrationModel& model) {
  auto out = common::RecordWriter::CreateOrReplace(name);
  common::WriteKnotCodeHeader(out, model.dims, model.h);
  common::WriteKnotCodeMask(out, model.dims,
                            std::span<const int32_t>(model.codes));
  common::WriteModelParameters(out, model.parameters);
  common::ModelCounts counts;
  counts.values[0] = static_cast<int32_t>(model.bpoints.size());
  counts.values[1] = static_cast<int32_t>(model.point_sources.size());
  counts.size = 5;
  common::WriteModelCounts(out, counts);
  for (const common::BPointRecord& b : model.bpoints) {
    common::WriteBPointRecord(out, b);
  }
  for (const common::PointSourceRecord& p : model.point_sources) {
    common::WritePointSourceRecord(out, p);
  }
  out.Close();
}

// Takes the parts in the order WriteModelFile puts them. The model is filled in place, so after a
// fault it may mix new and former contents and should not be used.
std::optional<std::string> ReadModelFile(std::string_view name,
                                         ConcentrationModel& model) {
  auto reader = common::RecordReader::OpenIfReadable(name);
  if (!reader) return std::string(name) + " cannot be read";
  try {
    if (auto fault =
            ReadGridAndCodes(*reader, model.dims, model.h, model.codes)) {
      return fault;
    }
    model.parameters = common::ReadModelParameters(*reader);
    const common::ModelCounts counts = common::ReadModelCounts(*reader, 5);
    const int32_t n1 = counts.values[0];
    const int32_t n2 = counts.values[1];
    // Checked before the loops, so that a damaged count cannot make them read an arbitrary number
    // of records. Zero is valid and leaves the list empty.
    if (n1 < 0 || n1 > static_cast<int32_t>(kMaxBPoints) || n2 < 0 ||
        n2 > static_cast<int32_t>(kMaxPointSources)) {
      return "the counts of " + std::string(name) +
             " are not 0 to 100 B-points and point sources";
    }
    // A model that is read into again must not keep its former points, since the loops below only
    // append.
    model.bpoints.clear();
    model.point_sources.clear();
    for (int32_t k = 0; k < n1; ++k) {
      model.bpoints.push_back(common::ReadBPointRecord(*reader));
    }
    for (int32_t k = 0; k < n2; ++k) {
      model.point_sources.push_back(common::ReadPointSourceRecord(*reader));
    }
  } catch (const common::RunTimeError& error) {
    // The common readers report a malformed or missing record by throwing; here that becomes a
    // returned fault like the others, so callers have one way to check.
    return std::string(name) + " cannot be read: " + error.Line(false);
  }
  return std::nullopt;
}

}  // namespace outside
