// Tests of key reading at the end of input and of the text screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/internal.h"
#include "platform/platform.h"
#include "testing/harness.h"

namespace {

using ::testing::HasSubstr;

// The probe asks for two keys and echoes each. With "abc" it stops after two and leaves the third
// byte unread. With "a" the second read meets the end of input, so the exit code is 1 and "done"
// never appears, yet the key already echoed still has to come out.
TEST(ReadKeyOrExit, EndOfInputEndsTheProgramWithAMessage) {
  struct Case {
    const char* input;
    const char* out;
    int exit_code;
  };
  harness::WorkDir dir;
  for (const Case& c : {Case{"ab", "abdone\n", 0}, Case{"abc", "abdone\n", 0},
                        Case{"a", "a", 1}, Case{"", "", 1}}) {
    const harness::RunResult result =
        harness::Run(dir, PLATFORM_PROBE, "keys 2", c.input, 20);
    EXPECT_FALSE(result.timed_out) << c.input;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.input;
    EXPECT_EQ(result.out, c.out) << c.input;
    if (c.exit_code != 0) {
      EXPECT_THAT(result.err,
                  HasSubstr("End of input while waiting for a key"));
    } else {
      EXPECT_EQ(result.err, "");
    }
  }
}

// A key takes one byte of the input; the rest stays for the programs the
// caller starts next.
TEST(ReadKey, TakesOnlyOneByteOfPipedInput) {
  // The probe collects the rest with read() straight from the descriptor, so a byte that
  // ReadKeyOrExit had taken into a buffer would be missing here. The newline after the 1 is not
  // part of the key, so it opens the rest.
  harness::WorkDir dir;
  const harness::RunResult result =
      harness::Run(dir, PLATFORM_PROBE, "key-then-rest", "1\nrest of input\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "key 1, then: \nrest of input\n");
}

TEST(Screen, WithoutATerminalOnlyTheTextsComeOutLineByLine) {
  testing::internal::CaptureStdout();
  // The capture sends stdout to a file, and the texts expected below hold only while stdout is no
  // terminal; otherwise escape sequences would be among them.
  ASSERT_FALSE(platform::StdoutIsTerminal());
  platform::ClearScreen();
  platform::CursorOff();
  platform::SetColours(1, 30);
  // The row and column are dropped: each WriteAt becomes one line of its own, and the blanks
  // inside a text stay.
  platform::WriteAt(6, 10, "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97");
  platform::WriteAt(7, 10, " warning ");
  platform::RestoreTextMode();
  platform::CursorOn();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97\n warning \n");
}

TEST(Screen, CodePageCharactersBecomeUtf8) {
  struct Case {
    unsigned char c;
    const char* utf8;
  };
  for (const Case& c :
       {Case{201, "╔"}, Case{205, "═"}, Case{187, "╗"}, Case{186, "║"},
        Case{200, "╚"}, Case{188, "╝"}, Case{'A', "A"}, Case{' ', " "},
        Case{128, "Ç"}, Case{176, "░"}, Case{219, "█"}, Case{225, "ß"},
        Case{254, "■"}, Case{255, "\u00a0"}}) {
    EXPECT_EQ(platform::Cp437ToUtf8(c.c), c.utf8) << int{c.c};
  }
  // Outside ASCII, UTF-8 needs at least two bytes, so a shorter result in the upper half would be
  // an empty string or a raw code page byte.
  for (int c = 128; c < 256; ++c) {
    EXPECT_GE(platform::Cp437ToUtf8(static_cast<unsigned char>(c)).size(), 2u)
        << c;
  }
}

// The old numbering has blue as 1 and red as 4, ANSI the other way round, so background 1 gives 44
// and text 4 gives 31. Colours 8 to 15 move to the bright ranges from 90 and 100. Text from 16 on
// adds blinking: 20 is 16 + 4, hence 31;5.
TEST(Screen, ColoursFollowTheOldOrder) {
  struct Case {
    int background;
    int text;
    const char* sequence;
  };
  for (const Case& c : {
           Case{0, 7, "\x1b[0;40;37m"},     // black, light grey
           Case{1, 14, "\x1b[0;44;93m"},    // blue, yellow
           Case{6, 2, "\x1b[0;43;32m"},     // brown, green
           Case{3, 5, "\x1b[0;46;35m"},     // cyan, magenta
           Case{8, 9, "\x1b[0;100;94m"},    // dark grey, light blue
           Case{4, 20, "\x1b[0;41;31;5m"},  // red on red, blinking
           Case{7, 31, "\x1b[0;47;97;5m"},  // white, blinking
           Case{17, 0, "\x1b[0;44;30m"},    // background beyond 15 wraps
       }) {
    EXPECT_EQ(platform::internal::ColourSequence(c.background, c.text),
              c.sequence)
        << c.background << " " << c.text;
  }
}

}  // namespace
