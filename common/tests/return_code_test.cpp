// Tests of the "Return code N" stop.
#include "common/return_code.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/run_time_error.h"

namespace common {
namespace {

// Stops with several codes in turn on one console and checks that each stop throws ProgramExit
// carrying its code and leaves exactly one record, below the line that was already open.
TEST(ReturnCodeTest, OneLineAndTheExitCode) {
  std::ostringstream out;
  TextLineSource in("");
  StageConsole console(out, in);
  console.Record(" before");
  for (int32_t code : {1, 2, 4}) {
    try {
      StopWithReturnCode(code, console);
      FAIL() << "no stop";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code(), code);
    }
  }
  console.Finish();
  EXPECT_EQ(out.str(), "before\nReturn code 1\nReturn code 2\nReturn code 4\n");
}

}  // namespace
}  // namespace common
