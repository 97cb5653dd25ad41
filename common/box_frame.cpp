// The lines of a double-line frame.
#include "common/box_frame.h"

#include "common/stage_dialog.h"

namespace common {
namespace {

std::string Line(const BoxFrame& frame, char left, std::string_view inside,
                 char right) {
  // The margins and the inside width must not be negative: cast to size_t, -1 would become a huge
  // length and the string would throw.
  std::string line(static_cast<size_t>(frame.left_margin), ' ');
  line += left;
  // Cutting first and padding after makes every line exactly Width() characters long: with an
  // inside of 3, "a" gains two blanks.
  std::string middle(inside.substr(0, static_cast<size_t>(frame.inside_width)));
  middle.resize(static_cast<size_t>(frame.inside_width), ' ');
  line += middle;
  line += right;
  line.append(static_cast<size_t>(frame.right_margin), ' ');
  return line;
}

}  // namespace

std::string BoxFrame::Blank() const {
  return std::string(static_cast<size_t>(Width()), ' ');
}

std::string BoxFrame::Top() const {
  // The bar has exactly inside_width characters, so Line neither cuts nor pads it.
  return Line(*this, kBoxTopLeft,
              std::string(static_cast<size_t>(inside_width), kBoxHorizontal),
              kBoxTopRight);
}

std::string BoxFrame::Side(std::string_view inside) const {
  return Line(*this, kBoxVertical, inside, kBoxVertical);
}

std::string BoxFrame::Bottom() const {
  return Line(*this, kBoxBottomLeft,
              std::string(static_cast<size_t>(inside_width), kBoxHorizontal),
              kBoxBottomRight);
}

}  // namespace common
