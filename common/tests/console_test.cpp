// Tests of the stage console: carriage control, prompts and typed lines.
#include "common/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/run_time_error.h"

namespace common {
namespace {

// A console writing into a string and reading from a fixed text.
struct CapturedConsole {
  // Without an argument the input is empty, which suits tests that only write.
  explicit CapturedConsole(std::string input = {}) : in(std::move(input)) {}
  std::ostringstream out;
  TextLineSource in;
  // Must stay below out and in: members are initialised in the order of declaration, and the
  // console is built from these two.
  StageConsole console{out, in};
};

TEST(StageConsoleTest, CarriageControl) {
  const struct {
    std::vector<std::string> records;
    const char* shown;
  } cases[] = {
      {{" A", " B"}, "A\nB\n"},
      {{" A", "0B"}, "A\n\nB\n"},
      {{"0A"}, "\nA\n"},
      {{" A", "1B"}, "A\n\fB\n"},
      {{" A", "+B"}, "A\rB\n"},
      {{"+p", "+pr", " done"}, "p\rpr\ndone\n"},
      {{" A", "", " B"}, "A\n\nB\n"},
      {{"xA"}, "A\n"},  // any other first character is a blank
  };
  for (const auto& c : cases) {
    CapturedConsole t;
    t.console.Records(c.records);
    // Line ends are written ahead of the next record, not after each one, so that a following "+"
    // can still return over the line. Finish supplies the last one.
    t.console.Finish();
    EXPECT_EQ(t.out.str(), c.shown);
  }
}

TEST(StageConsoleTest, FormattedAndFreeWrites) {
  CapturedConsole t;
  // A lone slash separates two empty records, hence the two line ends at the start of the expected
  // text.
  t.console.Write("(/)", {});
  t.console.Write("(1X,\"Accepted data on currents:\",/)", {});
  // The first column of the formatted record is taken as carriage control, so I5 shows 3 in only
  // four columns.
  t.console.Write("(I5,2F8.2)", {int32_t{3}, 12.5f, -0.25f});
  // A free write supplies its own control column, so the blank before N is still shown.
  t.console.WriteFree({" N =", int32_t{4}});
  t.console.Finish();
  EXPECT_EQ(t.out.str(),
            "\n\nAccepted data on currents:\n\n   3   12.50    -.25\n"
            " N =          4\n");
}

TEST(StageConsoleTest, PromptKeepsTheCursorAndATypedLineEndsIt) {
  CapturedConsole t("Yes\r\nsecond\n");
  t.console.Record(" Question");
  t.console.Prompt(" Answer (Y/N): ");
  EXPECT_EQ(t.console.ReadLine(), "Yes");
  t.console.Record(" After");
  t.console.Finish();
  // The input is not a terminal, so the console ends the prompt's line.
  EXPECT_EQ(t.out.str(), "Question\nAnswer (Y/N): \nAfter\n");
}

TEST(StageConsoleTest, ALineReadAfterARecordStartsOnANewLine) {
  CapturedConsole t("abc\n");
  t.console.Record(" Title:");
  EXPECT_EQ(t.console.ReadLine(), "abc");
  // The typed line has already ended the title's line, so "+" finds nothing to print over and no
  // carriage return is written.
  t.console.Record("+over");
  t.console.Finish();
  EXPECT_EQ(t.out.str(), "Title:\nover\n");
}

TEST(StageConsoleTest, ReadAtEndOfInputIsARunTimeError) {
  CapturedConsole t("last");
  t.console.Prompt(" > ");
  EXPECT_EQ(t.console.ReadLine(), "last");  // a last line without line end
  t.console.Prompt(" > ");
  try {
    (void)t.console.ReadLine();
    FAIL() << "no run-time error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kEndOfFile);
    EXPECT_EQ(e.statement(), "READ(*)");
  }
  t.console.Finish();
  // Both prompts have their lines ended, including the one whose read failed.
  EXPECT_EQ(t.out.str(), "> \n> \n");
}

TEST(TextLineSourceTest, LinesAndEnd) {
  // Covers a line ended by CR and LF, an empty line, which still counts as a line, and a last line
  // with no end.
  TextLineSource in("a\r\n\nb");
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "a");
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "b");
  EXPECT_FALSE(in.ReadLine(line));
}

}  // namespace
}  // namespace common
