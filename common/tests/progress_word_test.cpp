// Tests of the progress word: its sequence of lines and its switch.
#include "common/progress_word.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/console.h"

namespace common {
namespace {

class ProgressWordTest : public ::testing::Test {
 protected:
  // Output written by one call (the console line is open after the first).
  std::string Call(int32_t& counter, int32_t progress_switch) {
    // The stream collects the output of all calls; only what this call added is returned.
    const size_t before = out_.str().size();
    ShowProgressWord(counter, progress_switch, line_, console_);
    return out_.str().substr(before);
  }
  // The stream and the input come before the console, which is built from them: members are
  // initialised in the order of declaration.
  std::ostringstream out_;
  TextLineSource in_{""};
  StageConsole console_{out_, in_};
  std::string line_ = std::string(15, ' ');
};

TEST_F(ProgressWordTest, GrowsByOneCharacterAndStartsAgainEvery16Calls) {
  // The number of characters shown is the counter modulo 16, taken before the call adds one.
  int32_t k = 0;
  EXPECT_EQ(Call(k, kProgressOn), "");  // m = 0 writes nothing
  EXPECT_EQ(k, 1);
  EXPECT_EQ(Call(k, kProgressOn), "p              ");  // first line: no CR
  EXPECT_EQ(Call(k, kProgressOn), "\rpr             ");
  // Twelve calls take the counter from 3 to 15, so the next one shows all 15 characters.
  for (int call = 3; call < 15; ++call) (void)Call(k, kProgressOn);
  EXPECT_EQ(Call(k, kProgressOn), "\rprogressing....");
  EXPECT_EQ(k, 16);
  EXPECT_EQ(Call(k, kProgressOn), "");
  EXPECT_EQ(line_, std::string(15, ' '));
  EXPECT_EQ(Call(k, kProgressOn), "\rp              ");
  EXPECT_EQ(k, 18);
}

TEST_F(ProgressWordTest, CounterAt31ShowsTheWholeWordThenNothing) {
  // 31 % 16 is 15, the whole word; 32 % 16 is 0, which writes nothing but still counts.
  int32_t k = 31;
  EXPECT_EQ(Call(k, 6), "progressing....");
  EXPECT_EQ(k, 32);
  EXPECT_EQ(Call(k, 6), "");
  EXPECT_EQ(k, 33);
}

TEST_F(ProgressWordTest, OnlyTheFrontOfTheKeptLineIsReplaced) {
  // Counter 3 replaces three characters and leaves the other twelve. The switch values 1 and 6
  // both count as on.
  int32_t k = 3;
  line_ = "XXXXXXXXXXXXXXX";
  EXPECT_EQ(Call(k, 1), "proXXXXXXXXXXXX");
}

TEST_F(ProgressWordTest, SwitchOffWritesBlanksAndKeepsTheCounter) {
  int32_t k = 5;
  (void)Call(k, kProgressOn);
  // The blanks overwrite the word shown before, and the counter stays at 6.
  EXPECT_EQ(Call(k, 0), "\r" + std::string(15, ' '));
  EXPECT_EQ(k, 6);
  EXPECT_EQ(line_, std::string(15, ' '));
}

TEST_F(ProgressWordTest, ObjectKeepsCounterSwitchAndLine) {
  ProgressWord word;
  // Counters 0, 1 and 2: nothing, "p", then "pr".
  for (int call = 0; call < 3; ++call) word.Show(console_);
  EXPECT_EQ(word.counter(), 3);
  word.Clear(console_);
  EXPECT_EQ(word.counter(), 3);
  EXPECT_EQ(out_.str(),
            "p              \rpr             \r" + std::string(15, ' '));
}

}  // namespace
}  // namespace common
