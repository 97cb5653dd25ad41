// Tests of the stage dialogue devices: pause, yes/no question, framed
// message, screen colours and the warning box on a non-terminal screen.
#include "common/stage_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "common/run_time_error.h"
#include "testing/harness.h"

namespace common {
namespace {

// Characters of a UTF-8 text.
size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte frame
  // character counts once.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Splits at newlines. A final newline adds no empty last entry, so five ended records give five
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PauseForEnterTest, PromptsReadsALineAndLeavesTwoEmptyRecords) {
  std::ostringstream out;
  // The second line is there to show that the pause consumes one line and no more.
  TextLineSource in("anything\nnext\n");
  StageConsole console(out, in);
  console.Record(" before");
  PauseForEnter(console);
  console.Record(" after");
  console.Finish();
  EXPECT_EQ(out.str(), "before\n\nPress ENTER to continue \n\n\nafter\n");
  std::string rest;
  ASSERT_TRUE(in.ReadLine(rest));
  EXPECT_EQ(rest, "next");
}

TEST(PauseForEnterTest, EndOfInputIsARunTimeError) {
  std::ostringstream out;
  TextLineSource in("");
  StageConsole console(out, in);
  try {
    PauseForEnter(console);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kEndOfFile);
  }
}

TEST(AskYesNoTest, GivesTheFirstCharacterOfTheTypedLine) {
  struct Case {
    const char* typed;
    char answer;
    bool no;
  };
  // Only the first column decides: N and n mean no, while an empty line or a blank before the n
  // gives a blank, which does not.
  const Case cases[] = {{"N\n", 'N', true},   {"no thanks\n", 'n', true},
                        {"Y\n", 'Y', false},  {"\n", ' ', false},
                        {" n\n", ' ', false}, {"x\n", 'x', false}};
  for (const Case& c : cases) {
    std::ostringstream out;
    TextLineSource in(c.typed);
    StageConsole console(out, in);
    const char answer = AskYesNo(console, " Continue? (Y/N): ");
    EXPECT_EQ(answer, c.answer) << c.typed;
    EXPECT_EQ(IsNoAnswer(answer), c.no) << c.typed;
    // Finish has not been called here, so the newline shows that the question's line is already
    // ended once the answer is returned.
    EXPECT_EQ(out.str(), "Continue? (Y/N): \n") << c.typed;
  }
}

TEST(FramedMessageTest, FramesEachContentIn60CharacterRecords) {
  std::ostringstream out;
  TextLineSource in("");
  StageConsole console(out, in);
  // The contents cover the three width cases: exactly 46 characters, 5 characters padded with 41
  // blanks, and 50 characters cut to 46.
  FramedMessage(console, {std::string(46, ' '), "short", std::string(50, 'x')});
  console.Finish();
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 5u);
  const std::string rule = [] {
    std::string r;
    for (int k = 0; k < 46; ++k) r += "═";
    return r;
  }();
  // The first of the 8 blanks is the carriage control, so 7 are shown.
  EXPECT_EQ(lines[0], "       ╔" + rule + "╗    ");
  EXPECT_EQ(lines[1], "       ║" + std::string(46, ' ') + "║    ");
  EXPECT_EQ(lines[2], "       ║short" + std::string(41, ' ') + "║    ");
  EXPECT_EQ(lines[3], "       ║" + std::string(46, 'x') + "║    ");
  EXPECT_EQ(lines[4], "       ╚" + rule + "╝    ");
  // 7 blanks, a border, 46 characters of content, a border and 4 blanks make 59, the 60-character
  // record less its carriage control. Byte lengths would differ between lines because the frame
  // characters take three bytes each.
  for (const std::string& line : lines) EXPECT_EQ(CharacterCount(line), 59u);
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(old_dir_.c_str()), 0); }

  harness::WorkDir dir_;
  std::filesystem::path old_dir_;
};

TEST_F(ScreenTest, ScreenColoursComeFromIndcol) {
  // A missing file gives an empty optional, unlike a file with unreadable content, which throws at
  // the end of this test.
  EXPECT_FALSE(ReadScreenColours().has_value());
  dir_.Write("INDCOL.DAT", " 1, 14\r\n");
  const std::optional<ScreenColours> colours = ReadScreenColours();
  ASSERT_TRUE(colours.has_value());
  EXPECT_EQ(colours->background, 1);
  EXPECT_EQ(colours->text, 14);
  dir_.Write("INDCOL.DAT", "blue\n");
  EXPECT_THROW((void)ReadScreenColours(), RunTimeError);
}

TEST_F(ScreenTest, BoxLinesAndTextsComeOutLineByLineWithoutATerminal) {
  // The text expected below holds only when standard output is not a terminal, so the test stops
  // here otherwise.
  ASSERT_FALSE(isatty(STDOUT_FILENO)) << "run the test with captured output";
  std::ostringstream out;
  TextLineSource in("");
  StageConsole console(out, in);
  console.Record(" open line");
  // The second box of the pattern dialogue: from row 5 at column 16, a
  // blinking heading, no clearing.
  ::testing::internal::CaptureStdout();
  {
    // The box draws on the process's standard output and not on the console's stream, which is why
    // the two are captured and compared separately. Colours, position and blinking leave no trace
    // in the captured text.
    WarningBox box(console, {2, 7},
                   {.first_row = 5,
                    .column = 16,
                    .text_column = 22,
                    .clear_screen = false});
    box.Line(std::string(43, ' '));
    // Two blanks, a corner, 37 horizontal characters, a corner and two blanks add up to 43, the
    // width of the blank line before it.
    box.Line(std::string("  ") + kBoxTopLeft + std::string(37, kBoxHorizontal) +
             kBoxTopRight + "  ");
    box.Text(10, "          WARNING!             ", /*blink=*/true);
    box.Close();
  }
  const std::string screen = ::testing::internal::GetCapturedStdout();
  std::string rule;
  for (int k = 0; k < 37; ++k) rule += "═";
  EXPECT_EQ(screen, std::string(43, ' ') + "\n  ╔" + rule + "╗  \n" +
                        "          WARNING!             \n");
  // The console's open line was ended before the box was drawn.
  EXPECT_EQ(out.str(), "open line\n");
}

// The fresh directory holds no INDCOL.DAT, so OpenWarningBox throws ProgramExit with code 0
// instead of returning a box, and the console stays empty.
TEST_F(ScreenTest, GridStageBoxEndsTheProgramWithoutIndcol) {
  std::ostringstream out;
  TextLineSource in("");
  StageConsole console(out, in);
  try {
    (void)OpenWarningBox(console);
    FAIL() << "no end";
  } catch (const ProgramExit& end) {
    EXPECT_EQ(end.code(), 0);
  }
  EXPECT_EQ(out.str(), "");
}

TEST(Cp437TextTest, BoxCharactersBecomeUtf8) {
  // Plain ASCII passes through unchanged. A hex escape takes in every hex digit that follows it,
  // so a letter such as a can stand before these escapes but not directly after one.
  EXPECT_EQ(Cp437Text("a\xC9\xCD\xBB\xBA\xC8\xBC"), "a╔═╗║╚╝");
}

}  // namespace
}  // namespace common
