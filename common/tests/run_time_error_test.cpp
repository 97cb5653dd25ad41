// Tests of the run-time error numbers, the error line and the program frame.
#include "common/run_time_error.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace common {
namespace {

// Checks that the listed error kinds map to distinct numbers and driver exit codes, that
// RunTimeError builds its line with or without the source position, and that RunProgramFrame turns
// an exception from the program body into an exit code and, for errors, a line on stderr. The
// table test walks this list, so a kind left out of it goes unchecked. The frame tests pass
// lambdas as program bodies and capture stderr around the call when an error line is expected.
constexpr ErrorKind kAllKinds[] = {
    ErrorKind::kFileNotFound,     ErrorKind::kFileExists,
    ErrorKind::kEndOfFile,        ErrorKind::kInvalidNumber,
    ErrorKind::kIndexOutOfBounds, ErrorKind::kIntegerOverflow,
    ErrorKind::kEraseFailed,      ErrorKind::kRenameFailed,
    ErrorKind::kCreateFailed,
};

TEST(ErrorTableTest, OneNumberAndOneDriverCodePerKind) {
  std::set<int> numbers, codes;
  for (ErrorKind kind : kAllKinds) {
    const int n = ErrorNumber(kind);
    EXPECT_GE(n, 1000);
    EXPECT_LE(n, 9999);  // printed as F and four digits
    numbers.insert(n);
    const int code = DriverExitCode(kind);
    EXPECT_GT(code, 1);  // not 0, and not a stage's run-time error code
    EXPECT_LT(code, 256);
    codes.insert(code);
    EXPECT_FALSE(ErrorMeaning(kind).empty());
  }
  // The sets drop duplicates, so a size equal to the list's nine entries proves that no two kinds
  // share a number.
  EXPECT_EQ(numbers.size(), std::size(kAllKinds));
  EXPECT_EQ(codes.size(), std::size(kAllKinds));
}

TEST(RunTimeErrorTest, LineWithAndWithoutPosition) {
  const RunTimeError e(ErrorKind::kFileNotFound, "OPEN(PARAM.AUX)");
  // The error is constructed on the line just above, hence the minus one; a line inserted between
  // the two breaks the position check below.
  const int line = __LINE__ - 1;
  EXPECT_EQ(e.Line(false),
            "run-time error F6414 OPEN(PARAM.AUX) - file not found");
  // Source positions are relative to the repository root.
  EXPECT_EQ(e.Line(true), "common/tests/run_time_error_test.cpp(" +
                              std::to_string(line) +
                              ") : run-time error F6414 OPEN(PARAM.AUX) - "
                              "file not found");
}

TEST(RunProgramFrameTest, PrintsTheErrorLineAndExitsOne) {
  testing::internal::CaptureStderr();
  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void.
  const int code = RunProgramFrame({}, []() -> int {
    throw RunTimeError(ErrorKind::kFileExists, "OPEN(DRAGA.AUX)");
  });
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nrun-time error F6415 OPEN(DRAGA.AUX) - file already exists\n\n");
  EXPECT_EQ(code, 1);
}

TEST(RunProgramFrameTest, DriversExitWithTheirCode) {
  testing::internal::CaptureStderr();
  const int code = RunProgramFrame({.is_driver = true}, []() -> int {
    throw RunTimeError(ErrorKind::kEndOfFile, "READ(SADA.AUX)");
  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, DriverExitCode(ErrorKind::kEndOfFile));
  EXPECT_NE(err.find("F6501 READ(SADA.AUX)"), std::string::npos);
}

TEST(RunProgramFrameTest, ProgramExitAndNormalEnd) {
  EXPECT_EQ(RunProgramFrame({}, []() -> int { throw ProgramExit(4); }), 4);
  EXPECT_EQ(RunProgramFrame({}, [] { return 2; }), 2);
}

TEST(RunProgramFrameTest, PositionIsPrintedWhenAsked) {
  testing::internal::CaptureStderr();
  RunProgramFrame({.print_position = true}, []() -> int {
    throw RunTimeError(ErrorKind::kInvalidNumber, "READ(RJESE.AUX)");
  });
  const std::string err = testing::internal::GetCapturedStderr();
  // Searching backwards from index 0 can match only at the very start, so the position must
  // directly follow the leading newline.
  EXPECT_EQ(err.rfind("\ncommon/tests/run_time_error_test.cpp(", 0), 0u) << err;
  EXPECT_NE(err.find(") : run-time error F6502 READ(RJESE.AUX)"),
            std::string::npos);
}

}  // namespace
}  // namespace common
