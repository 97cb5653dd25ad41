// The frame lines of the warning boxes, as the screen shows them.
#include "common/box_frame.h"

#include <gtest/gtest.h>

#include "common/stage_dialog.h"

namespace common {
namespace {

TEST(BoxFrameTest, LinesOfTheFrame) {
  const BoxFrame frame{2, 3, 1};
  struct Case {
    std::string cp437;
    std::string shown;
  };
  const Case cases[] = {
      {frame.Blank(), "        "},     {frame.Top(), "  ╔═══╗ "},
      {frame.Side(), "  ║   ║ "},      {frame.Side("ab"), "  ║ab ║ "},
      {frame.Side("abcd"), "  ║abc║ "}, {frame.Bottom(), "  ╚═══╝ "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.cp437.size(), 8u) << c.shown;
    EXPECT_EQ(Cp437Text(c.cp437), c.shown);
  }
  EXPECT_EQ(frame.Width(), 8);
}

}  // namespace
}  // namespace common
