// Tests of UNITFLD's progress line: its states from call to call and its
// clearing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/console.h"
#include "common/run_time_error.h"
#include "concentration/unitfld/unitfld.h"

namespace unitfld {
namespace {

TEST(ProgressDotsTest, DotsGrowToFiveAndStartAgainEverySixthCall) {
  std::ostringstream out;
  common::TextLineSource in("");
  common::StageConsole console(out, in);
  int32_t counter = 0;
  std::string line(kProgressDotsWidth, ' ');
  const std::string word = "progressing";
  const struct {
    int32_t modulus;
    std::string shown;  // the line after the call
    int32_t counter;    // the counter after the call
  } calls[] = {
      {6, word + std::string(23, ' '), 1},
      {6, word + " ." + std::string(21, ' '), 2},
      {6, word + " .." + std::string(20, ' '), 3},
      {6, word + " ..." + std::string(19, ' '), 4},
      {6, word + " ...." + std::string(18, ' '), 5},
      {6, word + " ....." + std::string(17, ' '), 6},
      {6, word + std::string(23, ' '), 7},
      {6, word + " ." + std::string(21, ' '), 8},
      {0, std::string(34, ' '), 8},  // cleared; the counter stays
      // The line is kept between calls: the word comes back only at R = 0.
      {6, std::string(12, ' ') + ".." + std::string(20, ' '), 9},
  };
  std::string expected;
  for (const auto& call : calls) {
    ShowProgressDots(counter, call.modulus, line, console);
    EXPECT_EQ(line, call.shown);
    EXPECT_EQ(counter, call.counter);
    expected += (expected.empty() ? "" : "\r") + call.shown;
  }
  // Every state overwrites the line before it.
  EXPECT_EQ(out.str(), expected);
}

TEST(ProgressDotsTest, CounterAtTheLargestIntegerIsRunTimeError) {
  std::ostringstream out;
  common::TextLineSource in("");
  common::StageConsole console(out, in);
  int32_t counter = INT32_MAX;
  std::string line;
  EXPECT_THROW(ShowProgressDots(counter, 6, line, console),
               common::RunTimeError);
}

}  // namespace
}  // namespace unitfld
