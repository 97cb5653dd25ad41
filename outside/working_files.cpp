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
  // An empty tail adds no second blank: VURO4 gives " VURO4: text", VURO1 started with 00 gives "
  // VURO1 00: text".
  if (!tail.empty()) {
    record += ' ';
    record += tail;
  }
  record += ": ";
  record += text;
  console.Record(record);
}

std::string TrimRight(std::string_view text) {
  // Counts back from the end, so a text of blanks alone ends at 0 and gives an empty string. Tabs
  // are kept.
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return std::string(text.substr(0, end));
}

std::string TrimLeft(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  // A text without a non-blank has no start; substr at npos would throw.
  return start == std::string_view::npos ? std::string()
                                         : std::string(text.substr(start));
}

namespace {
// The length of the UTF-8 sequence that starts `text` at `k`, 0 when the
// bytes there are not one.
size_t Utf8Length(std::string_view text, size_t k) {
  const unsigned char lead = static_cast<unsigned char>(text[k]);
  size_t length = 0;
  // 80 to BF are continuation bytes, and C0 and C1 could only start overlong forms, so none of
  // them counts as a lead byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  // Must come before the loop: a sequence cut off by the end of the text, such as E2 82 alone,
  // would make it read past the end.
  if (k + length > text.size()) return 0;
  for (size_t n = 1; n < length; ++n) {
    if ((static_cast<unsigned char>(text[k + n]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string Number(int64_t value) {
  // Twenty columns hold every int64_t: the longest, the minimum, has 19 digits and a sign.
  return TrimLeft(common::FormatInteger(value, 20));
}

std::string Fixed(float value, int decimals) {
  return TrimLeft(common::FormatFixed(value, 20, decimals, true));
}

std::optional<std::string> DomainBasinName() {
  auto domain = common::RecordReader::OpenIfReadable("DOMAIN.AUX");
  if (!domain) return std::nullopt;
  std::string line;
  if (!domain->ReadLine(line)) return std::nullopt;
  // A line shorter than 30 characters is taken whole. Leading blanks are dropped too, so the name
  // may start after column 1.
  std::string name = TrimLeft(TrimRight(std::string_view(line).substr(0, 30)));
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<std::string> FindCompanion(std::string_view basin,
                                         std::string_view extension) {
  const size_t slash = basin.find_last_of('\\');
  // The directory keeps its backslash, so putting it before a file name rebuilds the path:
  // "DOC\SAMPLE.BAY" splits into "DOC\" and "SAMPLE.BAY".
  const std::string_view directory = slash == std::string_view::npos
                                         ? std::string_view()
                                         : basin.substr(0, slash + 1);
  std::string_view file = basin.substr(directory.size());
  // Searched in the file part only; a dot in a directory name must not pass for the start of the
  // extension.
  const size_t dot = file.find_last_of('.');
  if (dot != std::string_view::npos) file = file.substr(0, dot);
  if (file.empty()) return std::nullopt;
  // A name with wildcard characters is not a name: never widen the match.
  if (file.find_first_of("*?") != std::string_view::npos) return std::nullopt;
  const std::string wanted = std::string(file) + "." + std::string(extension);
  // The listing matches without regard to case and comes sorted, so of several spellings the first
  // readable one wins. Entries carry no directory, hence the prefix below; a subdirectory of that
  // name fails the open test.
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
  // Callers size buffers from these dimensions, as Vuro4 does with 2 * nxy, so a grid that does
  // not fit must stop here.
  if (!common::FitsDomainGrid(grid->dims.nx, grid->dims.ny)) {
    return std::nullopt;
  }
  return grid->dims;
}

bool CopyRecords(std::string_view from, std::string_view to) {
  auto source = common::RecordReader::OpenIfReadable(from);
  // Tested before the target is created, so an unreadable source leaves an existing target as it
  // was.
  if (!source) return false;
  auto target = common::RecordWriter::CreateOrReplace(to);
  std::string line;
  while (source->ReadLine(line)) target.WriteLine(line);
  target.Close();
  return true;
}

std::string XmlText(std::string_view text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    // The markup characters lie within the printable range tested further down, so they have to be
    // caught first.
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
      // The loop adds the last step itself: for the two bytes C3 A9, k moves by 1 here and by 1
      // there.
      k += length - 1;
    } else {
      out += '?';
    }
  }
  return out;
}

std::string SvgAttribute(std::string_view name, float value) {
  std::string attribute = " ";
  attribute += name;
  attribute += "=\"";
  attribute += Fixed(value, 3);
  attribute += '"';
  return attribute;
}

std::vector<std::string> SvgOpening(float x, float y, float width, float height,
                                    float pixels_per_unit,
                                    std::string_view title) {
  // The <svg> element stays open, so the caller has to write its end tag. A width of 200 at 2.5
  // pixels per unit gives 200.000 in the view box and a width attribute of 500.0.
  return {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
          "viewBox=\"" +
              Fixed(x, 3) + " " + Fixed(y, 3) + " " + Fixed(width, 3) + " " +
              Fixed(height, 3) + "\" width=\"" +
              Fixed(width * pixels_per_unit, 1) + "\" height=\"" +
              Fixed(height * pixels_per_unit, 1) + "\">",
          "<title>" + XmlText(title) + "</title>"};
}

}  // namespace outside
