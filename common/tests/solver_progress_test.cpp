// Tests of the solvers' progress records.
#include "common/solver_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace common {
namespace {

TEST(SolverProgressTest, WholeSequenceOfAThreeRowSolve) {
  std::ostringstream out;
  TextLineSource in("");
  StageConsole console(out, in);
  ReportSolverProgress(console, SolverPhase::kStart, 3);
  for (int32_t row = 1; row <= 3; ++row) {
    ReportSolverProgress(console, SolverPhase::kForwardRow, row);
  }
  ReportSolverProgress(console, SolverPhase::kBackwardStart, 0);
  for (int32_t step = 2; step <= 3; ++step) {
    ReportSolverProgress(console, SolverPhase::kBackwardStep, step);
  }
  console.Finish();
  // Each "+" record overwrites the line of the record before it (the last
  // empty one first) and shows its text from the first blank.
  EXPECT_EQ(out.str(),
            "\n\n\n    SOLVING THE SYSTEM:\n\n"
            "\r     forward reduction:     1"
            "\r     forward reduction:     2"
            "\r     forward reduction:     3"
            "\n\n"
            "\r backward substitution:     2"
            "\r backward substitution:     3\n");
}

TEST(SolverProgressTest, OneLeadingEmptyRecordAndWideRowNumbers) {
  std::ostringstream out;
  TextLineSource in("");
  StageConsole console(out, in);
  ReportSolverProgress(console, SolverPhase::kStart, 1);
  ReportSolverProgress(console, SolverPhase::kForwardRow, 12345);
  ReportSolverProgress(console, SolverPhase::kForwardRow, 123456);
  console.Finish();
  EXPECT_EQ(out.str(),
            "\n    SOLVING THE SYSTEM:\n\n"
            "\r     forward reduction: 12345"
            "\r     forward reduction: *****\n");
}

}  // namespace
}  // namespace common
