// The basin-selection rewrite without fixed flows: ABCDEF.AUX and the new
// DOMAIN.AUX against expected files, the warning box, and what stays when an
// input is missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "current/modra1/modra1.h"
#include "testing/harness.h"

namespace modra1 {
namespace {

using ::testing::HasSubstr;

const std::string kData = std::string(MODRA1_TEST_DATA) + "/rewrite/";

// The answers that reach the rewrite from a field saved as the first pattern
// of a basin with one flow point: the estimation, the save question, the
// pause of the saved field, the pause of the notice to the user and the one
// after the box.
const char kSaveFirst[] = "Y\nY\n\n\n\n";

class BasinRewriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.LinkProgram("MODRA1");
    dir_.InstallFakes({"RUHELA"});
    dir_.MakeDir("DOC");
    for (const char* name : {"TRACON.AUX", "DRAGA.AUX", "FLOFLX.AUX"}) {
      dir_.Write(name, name);
    }
    dir_.Write("ADJUST.AUX", "  41  10   3\r\n 0 0 0 0 0 0 0 0 0 0 1 0 0\r\n");
    dir_.Write("INDCOL.DAT", "4 14\r\n");
    dir_.Write("DOMAIN.AUX", harness::ReadFile(kData + "DOMAIN.AUX"));
    dir_.Write("DOC\\BASIN.BAY", harness::ReadFile(kData + "BASIN.BAY"));
  }

  harness::RunResult Run() const {
    return harness::RunInDir(dir_, "MODRA1", {}, kSaveFirst);
  }

  // The copy ABCDEF.AUX and the DOMAIN.AUX that names it, both complete.
  void ExpectTheWholeRewrite() const {
    EXPECT_EQ(dir_.Read("ABCDEF.AUX"),
              harness::ReadFile(kData + "ABCDEF.expected"));
    EXPECT_EQ(dir_.Read("DOMAIN.AUX"),
              harness::ReadFile(kData + "DOMAIN.expected"));
  }

  harness::WorkDir dir_;
};

// F, FC, M, I and H records are left out; lower-case letters and a blank
// first are copied; a 75-character line keeps its first 70; DOMAIN.AUX keeps
// its three placing records cut to 70 characters and names the copy.
TEST_F(BasinRewriteTest, WritesTheCopyWithoutFlowsAndPointsDomainAtIt) {
  const harness::RunResult result = Run();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  ExpectTheWholeRewrite();
  // The notice, the pauses and the box drawn from row 5 without a cleared
  // screen, as they come out on a console that is no terminal.
  EXPECT_EQ(result.out, harness::ReadFile(kData + "console.expected"));
  // The rewrite turns the reset on: the grid and the flows are set aside.
  EXPECT_TRUE(dir_.Exists("ADJUSR.AUX"));
  EXPECT_TRUE(dir_.Exists("ZWVURQ.AUX"));
  EXPECT_EQ(dir_.Read("DALJE0.AUX"), "  -1\r\n");
}

TEST_F(BasinRewriteTest, ABasinOfOnlyItsTitleGivesFourRecords) {
  dir_.Write("DOC\\BASIN.BAY", "Only a title\r\n");
  ASSERT_EQ(Run().exit_code, 0);
  const std::string abcdef = dir_.Read("ABCDEF.AUX");
  const std::string expected = harness::ReadFile(kData + "ABCDEF.expected");
  size_t fourth = 0;
  for (int k = 0; k < 4; ++k) fourth = expected.find("\r\n", fourth) + 2;
  EXPECT_EQ(abcdef, expected.substr(0, fourth));
}

TEST_F(BasinRewriteTest, ANameOfThirtyCharactersFillsTheNotice) {
  const std::string name = "DOC\\LONGBASINNAMEFORTHETEST.BY";
  ASSERT_EQ(name.size(), 30u);
  dir_.Write(name, "Title\r\nG, 1, 2, 3, 4\r\n");
  dir_.Write("DOMAIN.AUX", name + "\r\n2\r\n3\r\n4\r\n");
  const harness::RunResult result = Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("\nThe users file: " + name +
                                    " is replaced by another \n"));
  EXPECT_EQ(dir_.Read("ABCDEF.AUX").substr(0, 45),
            name + std::string(9, ' ') + "1   \r\n");
}

// A short or missing DOMAIN.AUX, or a missing basin data file, is a run-time
// error before anything is written: no ABCDEF.AUX that a later pass would
// take for a finished copy, and the old DOMAIN.AUX as it was.
TEST_F(BasinRewriteTest, AMissingInputWritesNothing) {
  struct Case {
    const char* name;
    const char* domain;  // nullptr: no DOMAIN.AUX
    bool basin;
  };
  const Case cases[] = {
      {"no DOMAIN.AUX", nullptr, true},
      {"DOMAIN.AUX of three records", "DOC\\BASIN.BAY\r\n2\r\n3\r\n", true},
      {"no basin data file", "DOC\\BASIN.BAY\r\n2\r\n3\r\n4\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.domain == nullptr) {
      dir_.Remove("DOMAIN.AUX");
    } else {
      dir_.Write("DOMAIN.AUX", c.domain);
    }
    if (!c.basin) dir_.Remove("DOC\\BASIN.BAY");
    dir_.Remove("ABCDEF.AUX");
    for (const char* flag : {"DALJE0.AUX", "STEP3.AUX"}) dir_.Remove(flag);

    const harness::RunResult result = Run();

    EXPECT_EQ(result.exit_code, 1);
    EXPECT_THAT(result.err, HasSubstr("run-time error"));
    EXPECT_FALSE(dir_.Exists("ABCDEF.AUX"));
    EXPECT_EQ(dir_.Read("DOMAIN.AUX"), c.domain == nullptr ? "" : c.domain);
    EXPECT_EQ(result.out.find("The users file"), std::string::npos);
  }
}

// Without INDCOL.DAT the copy and the new DOMAIN.AUX are complete, and the
// dialogue aborts: LOSE.AUX holds the save answer and the reset runs.
TEST_F(BasinRewriteTest, WithoutScreenColoursTheDialogueAborts) {
  dir_.Remove("INDCOL.DAT");
  const harness::RunResult result = Run();
  EXPECT_EQ(result.exit_code, 0) << result.err;
  ExpectTheWholeRewrite();
  EXPECT_EQ(dir_.Read("LOSE.AUX"), "Y\r\n");
  EXPECT_THAT(result.out,
              HasSubstr("If you are unsatisfied with the processing run "
                        "MARELTO with RETRYING."));
  EXPECT_EQ(result.out.find("WARNING!"), std::string::npos);
  EXPECT_TRUE(dir_.Exists("ADJUSR.AUX"));
  EXPECT_FALSE(dir_.Exists("ADJUST.AUX"));
}

TEST(BoxBackgroundTest, ShiftsABackgroundAboveOneByTheGridWidth) {
  struct Case {
    int32_t background, nx, shown;
  };
  const Case cases[] = {{4, 40, 4}, {4, 41, 5}, {4, 42, 3}, {2, 42, 1},
                        {1, 41, 1}, {1, 42, 1}, {0, 42, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(BoxBackground(c.background, c.nx), c.shown)
        << "B " << c.background << ", NX " << c.nx;
  }
}

}  // namespace
}  // namespace modra1
