// The pause, the yes/no question, framed messages and warning boxes.
#include "common/stage_dialog.h"

#include <algorithm>

#include "common/records.h"
#include "common/run_time_error.h"
#include "platform/platform.h"

namespace common {

namespace {

// Gives the 60-character record: 8 blanks + 1 + 46 + 1 + 4 blanks.
constexpr size_t kFrameContentWidth = 46;

}  // namespace

std::string Cp437Text(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  // The cast matters where char is signed: '\xC9' would otherwise reach the conversion as -55
  // instead of 201.
  for (char c : cp437)
    out += platform::Cp437ToUtf8(static_cast<unsigned char>(c));
  return out;
}

void PauseForEnter(StageConsole& console) {
  console.Record("");
  console.Prompt(" Press ENTER to continue ");
  (void)console.ReadLine();
  console.Record("");
  console.Record("");
}

char AskYesNo(StageConsole& console, std::string_view prompt) {
  console.Prompt(prompt);
  const std::string line = console.ReadLine();
  // The line is not trimmed, so " n" answers with a blank, which IsNoAnswer does not take as a no.
  return line.empty() ? ' ' : line[0];
}

void FramedMessage(StageConsole& console,
                   const std::vector<std::string>& contents) {
  auto record = [](char left, std::string_view inside, char right) {
    std::string cp437(8, ' ');
    cp437 += left;
    cp437 += inside;
    cp437 += right;
    cp437 += std::string(4, ' ');
    // The record is assembled in code page 437, where one byte is one column, and converted last.
    // In UTF-8 a frame character takes three bytes, which would upset the widths.
    return Cp437Text(cp437);
  };
  const std::string rule(kFrameContentWidth, kBoxHorizontal);
  console.Record(record(kBoxTopLeft, rule, kBoxTopRight));
  for (const std::string& content : contents) {
    // The cut and the padding count bytes, so contents must be code page 437 text. A 50-character
    // content loses its last 4; a shorter one is filled with blanks to keep the right border
    // aligned.
    std::string inside = content.substr(0, kFrameContentWidth);
    inside.resize(kFrameContentWidth, ' ');
    console.Record(record(kBoxVertical, inside, kBoxVertical));
  }
  console.Record(record(kBoxBottomLeft, rule, kBoxBottomRight));
}

std::optional<ScreenColours> ReadScreenColours(std::string_view name) {
  std::optional<RecordReader> reader = RecordReader::OpenIfReadable(name);
  // Only a file that cannot be opened gives nullopt; once it is open, a bad record throws from
  // ReadFree.
  if (!reader) return std::nullopt;
  ScreenColours colours;
  reader->ReadFree({colours.background, colours.text});
  return colours;
}

// `row_` starts one above the first row because Line advances before it draws: with first_row 6 it
// holds 5, and the first Line lands on 6.
WarningBox::WarningBox(StageConsole& console, const ScreenColours& colours,
                       const BoxPlacement& placement)
    : console_(console),
      colours_(colours),
      placement_(placement),
      row_(placement.first_row - 1) {
  // Box texts go straight to the screen: what the console holds comes first.
  console_.Finish();
  console_.Flush();
  if (placement_.clear_screen) platform::ClearScreen();
}

void WarningBox::Line(std::string_view cp437, bool blink) {
  ++row_;
  Draw(row_, placement_.column, cp437, blink);
}

void WarningBox::Text(int row, std::string_view cp437, bool blink) {
  // Leaves `row_` alone, so texts can be placed between calls of Line without shifting the lines
  // that follow.
  Draw(row, placement_.text_column, cp437, blink);
}

void WarningBox::Draw(int row, int column, std::string_view cp437, bool blink) {
  const int text_colour = blink ? colours_.text + 16 : colours_.text;
  // `shown_text_colour_` is empty until the first draw and an empty optional differs from every
  // number, so the first text sets the colours. Later calls set them only when blink changes.
  if (text_colour != shown_text_colour_) {
    platform::SetColours(colours_.background, text_colour);
    shown_text_colour_ = text_colour;
  }
  platform::WriteAt(row, column, Cp437Text(cp437));
  // Text may go back to a higher row, so the maximum is kept for Close.
  lowest_row_ = std::max(lowest_row_, row);
}

void WarningBox::Close() {
  // Zero means nothing was drawn, so the cursor stays where it is.
  if (platform::StdoutIsTerminal() && lowest_row_ > 0) {
    platform::WriteAt(lowest_row_ + 1, 1, "");
  }
}

WarningBox OpenWarningBox(StageConsole& console,
                          const BoxPlacement& placement) {
  console.Finish();
  console.Flush();
  platform::ClearScreen();
  // Read after the clearing, so the screen is already empty when a missing file ends the program.
  std::optional<ScreenColours> colours = ReadScreenColours();
  if (!colours) throw ProgramExit(0);
  BoxPlacement drawn = placement;
  // The screen was cleared above; the copy keeps the constructor from clearing it again.
  drawn.clear_screen = false;
  return WarningBox(console, *colours, drawn);
}

}  // namespace common
