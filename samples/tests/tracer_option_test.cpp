// The tracer option end to end on the sample: after the residual run that
// run-sample makes, MARELTO's option 3 hands over to TRACDRV, whose passes
// meet the pattern dialogue MODRA1 and end in the closing step PATCLOSE.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/harness.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

const std::vector<std::string> kPrograms = {
    "MARELTO", "TRACDRV",  "MODRA1", "PATCLOSE", "KURO0",
    "KURO2",   "BANDSOLV", "KURO4",  "KURO5",    "OUTSIDE"};

const char kEstimationPrompt[] =
    "Do you want such estimiation of the mean current field? (Y/N): ";

// The first `count` records of a file, each with its CR LF.
std::string FirstRecords(const std::string& bytes, int count) {
  size_t end = 0;
  for (int k = 0; k < count && end != std::string::npos; ++k) {
    end = bytes.find("\r\n", end);
    if (end != std::string::npos) end += 2;
  }
  return bytes.substr(0, end);
}

class TracerOptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : kPrograms) {
      if (access(harness::BuiltProgram(name).c_str(), X_OK) != 0) {
        GTEST_SKIP() << "the tracer option needs the built program " << name;
      }
    }
    // A working directory as run-sample makes it, and there the sample's
    // residual run (option 2, not a retry; go on at KURO0's open boundaries
    // and ENTER after their summary; the figure title): it leaves
    // DOMAIN.AUX, the water mask POMOC.AUX of a basin with tracer data, the
    // grid and a current field.
    // The harness hands a program one argument, so a small script gives
    // run-sample its two.
    aux_.Write("setup", std::string("#!/bin/sh\nexec '") + SUITE_SOURCE_DIR +
                            "/run-sample' --setup-only \"$1\"\n");
    std::filesystem::permissions(aux_.PathOf("setup"),
                                 std::filesystem::perms::owner_all);
    setenv("SUITE_BIN", harness::BinDir().c_str(), 1);
    const harness::RunResult setup =
        harness::Run(aux_, aux_.PathOf("setup"), work_.path(), "", 120);
    unsetenv("SUITE_BIN");
    ASSERT_EQ(setup.exit_code, 0) << setup.out << setup.err;
    const harness::RunResult residual =
        harness::RunInDir(work_, "MARELTO", {},
                          "2NY\n\nResidual currents of the sample bay\n", 120);
    ASSERT_EQ(residual.exit_code, 0) << residual.out << residual.err;
    for (const char* name :
         {"DOMAIN.AUX", "POMOC.AUX", "ADJUST.AUX", "TRACON.AUX", "DRAGA.AUX"}) {
      ASSERT_TRUE(work_.Exists(name)) << name;
    }
  }

  // MARELTO's option 3, not a retry, then the answers of the passes.
  harness::RunResult OptionThree(const std::string& answers) const {
    harness::RunResult result =
        harness::RunInDir(work_, "MARELTO", {}, "3N" + answers, 120);
    EXPECT_FALSE(result.timed_out) << result.out;
    return result;
  }

  void ExpectNoFlags() const {
    for (const char* flag :
         {"KONSTR.AUX", "DALJE.AUX", "DALJE0.AUX", "DALJE4.AUX", "LOSE.AUX",
          "ABCDEF.AUX", "ZWVURQ.AUX", "TRAINT.AUX", "REZUL.AUX"}) {
      EXPECT_FALSE(work_.Exists(flag)) << flag;
    }
  }

  harness::WorkDir aux_;
  harness::WorkDir work_;
};

// The first pass meets the dialogue with the residual field: not saved, the
// next pattern by other boundary conditions (b), so the grid is set aside
// and rebuilt from POMOC.AUX and a new field computed and drawn. The second
// pass composes, and the closing step finds no pattern (message 07).
TEST_F(TracerOptionTest, ASecondPassComposesAndTheEstimationCloses) {
  const std::string first_grid = work_.Read("ADJUST.AUX");
  const std::string first_tracer = work_.Read("TRACON.AUX");
  work_.Remove("CRTEZ.SVG");

  const harness::RunResult result =
      OptionThree(std::string("Y\nN\nb\n\n") +            // first pass
                  "Tracer pattern of the sample bay\n" +  // KURO5's title
                  "Y\nN\nd\ny\n");                        // second pass

  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.err, Not(HasSubstr("run-time error")));
  EXPECT_EQ(harness::CountOf(result.out, kEstimationPrompt), 2u);
  EXPECT_THAT(result.out,
              HasSubstr("VENDUS 1: IZVOR.AUX made from POMOC.AUX."));
  EXPECT_THAT(result.out, HasSubstr("Now currents are fitted to data."));
  EXPECT_THAT(result.out, HasSubstr("Message 07"));
  // The rebuilt grid and its field's drawing; the unsaved field is gone.
  EXPECT_TRUE(work_.Exists("ADJUST.AUX"));
  EXPECT_THAT(work_.Read("CRTEZ.AUX"),
              StartsWith(" Tracer pattern of the sample bay"));
  EXPECT_TRUE(work_.Exists("CRTEZ.SVG"));
  EXPECT_FALSE(work_.Exists("DRAGA.AUX"));
  EXPECT_EQ(work_.Read("STEP3.AUX"), "N\r\n");
  // The first copies set aside stay set aside while their files exist.
  EXPECT_EQ(work_.Read("ADJUSR.AUX"), first_grid);
  EXPECT_EQ(work_.Read("TRACOR.AUX"), first_tracer);
  ExpectNoFlags();
}

// Two patterns placed beside the residual field (copies of it) and the flow
// points of the basin. The first option-3 run saves the field as the next
// pattern: the fixed flows are taken out of the basin selection and the
// driver ends on DALJE0.AUX. The second run rebuilds the grid from the copy,
// composes, and the closing step makes the mean of the patterns through
// MIXAL3 and KURO5 and restores DOMAIN.AUX and FLOFLX.AUX.
TEST_F(TracerOptionTest, TwoPatternsComposeToTheMeanField) {
  const std::string field = work_.Read("DRAGA.AUX");
  const std::string domain = work_.Read("DOMAIN.AUX");
  const std::string flows = " 8 18 12.0\r\n";
  work_.Write("DRAGA1.AUX", field);
  work_.Write("DRAGA2.AUX", field);
  work_.Write("FLOFLX.AUX", flows);

  harness::RunResult result = OptionThree("Y\n\n\n\n");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("There can be fixed flows in your basin."));
  EXPECT_THAT(result.out, HasSubstr("WARNING!"));
  EXPECT_EQ(work_.Read("DALJE0.AUX"), "");
  EXPECT_THAT(work_.Read("DOMAIN.AUX"), StartsWith("ABCDEF.AUX "));
  const std::string selection = FirstRecords(work_.Read("ABCDEF.AUX"), 4);
  EXPECT_THAT(selection, StartsWith("DOC\\SAMPLE.BAY "));
  EXPECT_THAT(work_.Read("ABCDEF.AUX"), Not(HasSubstr("\r\nF,")));
  EXPECT_EQ(work_.Read("ZWVURQ.AUX"), flows);
  EXPECT_FALSE(work_.Exists("ADJUST.AUX"));

  result = OptionThree(std::string("Pattern drawn again\n") +    // KURO5
                       "N\nd\ny\n" +                             // compose
                       "Mean current field of the patterns\n");  // KURO5
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.err, Not(HasSubstr("run-time error")));
  EXPECT_THAT(result.out, HasSubstr("Message 08"));
  EXPECT_THAT(result.out,
              HasSubstr("DRAGA.AUX is the mean of DRAGA1.AUX, DRAGA3.AUX."));
  // The highest pattern became the third; the mean of two equal patterns is
  // the field itself, drawn under the title typed for it.
  EXPECT_EQ(work_.Read("DRAGA1.AUX"), field);
  EXPECT_EQ(work_.Read("DRAGA3.AUX"), field);
  EXPECT_FALSE(work_.Exists("DRAGA2.AUX"));
  EXPECT_EQ(work_.Read("DRAGA.AUX"), field);
  EXPECT_THAT(work_.Read("CRTEZ.AUX"),
              StartsWith(" Mean current field of the patterns"));
  EXPECT_THAT(work_.Read("CRTEZ.SVG"),
              HasSubstr("<title>Mean current field of the patterns</title>"));
  // The basin selection names the user's file again, the flows are back.
  EXPECT_EQ(FirstRecords(work_.Read("DOMAIN.AUX"), 4), selection);
  EXPECT_THAT(domain, StartsWith("DOC\\SAMPLE.BAY "));
  EXPECT_EQ(work_.Read("FLOFLX.AUX"), flows);
  ExpectNoFlags();
}

// When the answers run out the dialogue ends in failure and leaves no flag:
// the driver says so and ends instead of repeating its pass without end.
TEST_F(TracerOptionTest, AnswersThatRunOutEndTheOption) {
  const harness::RunResult result = OptionThree("");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(harness::CountOf(result.out, kEstimationPrompt), 1u);
  EXPECT_THAT(result.out,
              HasSubstr(" MODRA1 ended in failure; the tracer option ends."));
  EXPECT_THAT(result.err, HasSubstr("run-time error"));
  EXPECT_TRUE(work_.Exists("ADJUST.AUX"));
  ExpectNoFlags();
}

}  // namespace
