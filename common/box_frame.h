// The lines of a double-line frame that a warning box paints on the screen:
// blank margins left and right of the frame, an inside of a fixed width.
//
// BoxFrame{2, 3, 1} gives, as code page 437 texts (shown here in UTF-8):
//   Blank()        "        "     (the whole width, 2 + 1 + 3 + 1 + 1)
//   Top()          "  ╔═══╗ "
//   Side()         "  ║   ║ "
//   Side("abcd")   "  ║abc║ "     (the inside cut or padded to its width)
//   Bottom()       "  ╚═══╝ "
#pragma once

#include <string>
#include <string_view>

namespace common {

struct BoxFrame {
  int left_margin = 0;   // blanks before the frame
  int inside_width = 0;  // characters between the two sides
  int right_margin = 0;  // blanks after the frame

  // Characters of every line: both margins, both sides and the inside.
  int Width() const { return left_margin + inside_width + right_margin + 2; }
  std::string Blank() const;
  std::string Top() const;
  std::string Side(std::string_view inside = {}) const;
  std::string Bottom() const;
};

}  // namespace common
