// The stages' small dialogue devices: the pause, the yes/no question, the
// framed console message and the warning box drawn on the text screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace common {

// The double-line box characters of code page 437.
inline constexpr char kBoxTopLeft = '\xC9';      // 201
inline constexpr char kBoxHorizontal = '\xCD';   // 205
inline constexpr char kBoxTopRight = '\xBB';     // 187
inline constexpr char kBoxVertical = '\xBA';     // 186
inline constexpr char kBoxBottomLeft = '\xC8';   // 200
inline constexpr char kBoxBottomRight = '\xBC';  // 188

// A code page 437 text in UTF-8 (ASCII stays itself).
std::string Cp437Text(std::string_view cp437);

// An empty record, the prompt " Press ENTER to continue " without line end,
// one typed line (not used), two empty records. At end of input the read is
// a RunTimeError kEndOfFile "READ(*)".
void PauseForEnter(StageConsole& console);

// Writes `prompt` (a record, carriage control first) without line end and
// reads one typed line; returns its first character, a blank for an empty
// line. At end of input: RunTimeError kEndOfFile "READ(*)".
char AskYesNo(StageConsole& console, std::string_view prompt);
// True for the answers that say no: 'N' and 'n'.
inline bool IsNoAnswer(char answer) { return answer == 'N' || answer == 'n'; }

// A console message in a double-line frame of 60-character records: 8 blanks
// (the first is the carriage control), a frame character, 46 characters of
// content, a frame character, 4 blanks; a top record and a bottom record
// close it. Each content is padded with blanks or cut to 46 characters.
void FramedMessage(StageConsole& console,
                   const std::vector<std::string>& contents);

// INDCOL.DAT: the background and text colour indices of the boxes.
struct ScreenColours {
  int32_t background = 0;  // colour index of the text background
  int32_t text = 0;        // colour index of the text
};
// Reads one free-format record of two integers; nullopt when the file cannot
// be opened. A malformed or missing value: RunTimeError "READ(name)".
std::optional<ScreenColours> ReadScreenColours(
    std::string_view name = "INDCOL.DAT");

// Where a warning box stands and how it starts.
struct BoxPlacement {
  int first_row = 6;         // screen row of the first line (rows from 1)
  int column = 15;           // column of the lines (columns from 1)
  int text_column = 21;      // column of the texts placed inside the frame
  bool clear_screen = true;  // clear the whole screen before drawing
};

// A framed block of text drawn directly on the text screen in the given
// colours, not as console records. Lines are written one below the other
// from `first_row` exactly as their characters stand (code page 437 bytes);
// texts may then be placed inside the frame at a given row. Neither the
// colours nor the screen are restored afterwards.
class WarningBox {
 public:
  // Ends the console's open line, clears the screen when the placement says
  // so, and sets the colours.
  WarningBox(StageConsole& console, const ScreenColours& colours,
             const BoxPlacement& placement = {});
  // The next line, one row below the previous one (the first at first_row).
  void Line(std::string_view cp437, bool blink = false);
  // A text at `row` from the text column; `blink` shows it in the text colour
  // plus 16.
  void Text(int row, std::string_view cp437, bool blink = false);
  // Lets console records follow below the lowest row drawn (on a terminal the
  // cursor moves to the start of the next row).
  void Close();
  const ScreenColours& colours() const { return colours_; }

 private:
  void Draw(int row, int column, std::string_view cp437, bool blink);
  StageConsole& console_;
  ScreenColours colours_;
  BoxPlacement placement_;
  int row_;                               // row of the last line
  int lowest_row_ = 0;                    // lowest row drawn so far
  std::optional<int> shown_text_colour_;  // text colour last set
};

// The grid stage's start of a box: clears the screen, then reads INDCOL.DAT;
// when it cannot be opened the program ends at once without a message
// (ProgramExit 0). Otherwise sets the colours and returns the box.
WarningBox OpenWarningBox(StageConsole& console,
                          const BoxPlacement& placement = {});

}  // namespace common
