// Tests of the working directory, running programs and the fake program.
#include "testing/harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the harness against real programs and the fake: byte-exact files and cleanup, piping, the
// time limit, scenario lines and the log. Each test builds its own WorkDir, so call numbers and
// logs start afresh. This first test uses an inner scope to end the directory's life before
// checking that its path is gone.
TEST(WorkDir, KeepsBytesAndIsRemovedWithEverythingInIt) {
  std::string path;
  {
    harness::WorkDir dir;
    path = dir.path();
    // The explicit length of 16 keeps the bytes behind the embedded null, where a plain C string
    // would stop.
    const std::string bytes("line 1\r\nline\0 2\n", 16);
    dir.Write("DOC\\A.BAY", bytes);
    dir.Write("B.AUX", "b");
    EXPECT_EQ(dir.Read("DOC\\A.BAY"), bytes);
    EXPECT_EQ(dir.Read("MISSING.AUX"), "");
    EXPECT_TRUE(dir.Exists("DOC/A.BAY"));
    EXPECT_THAT(dir.List(), ElementsAre("B.AUX", "DOC"));
    dir.Remove("B.AUX");
    EXPECT_FALSE(dir.Exists("B.AUX"));
    dir.MakeDir("LOCKED");
    dir.Write("LOCKED\\C.AUX", "c");
    // Without write permission an ordinary user cannot delete C.AUX, so cleanup succeeds only if
    // the destructor first restores the owner bits.
    ASSERT_EQ(chmod(dir.PathOf("LOCKED").c_str(), 0500), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(Run, PipesInputAndCapturesOutputsAndExitCode) {
  harness::WorkDir dir;
  std::string big;
  // The 26-letter cycle makes lost or reordered chunks visible in the comparison.
  for (int i = 0; i < 300000; ++i) big += static_cast<char>('a' + i % 26);
  const harness::RunResult cat =
      harness::Run(dir, "/bin/cat", std::nullopt, big);
  EXPECT_EQ(cat.exit_code, 0);
  EXPECT_EQ(cat.out, big);  // larger than a pipe: no deadlock

  const harness::RunResult ls = harness::Run(dir, "/bin/ls", "NOSUCH");
  EXPECT_NE(ls.exit_code, 0);
  EXPECT_FALSE(ls.err.empty());
}

TEST(Run, AHangIsKilledAtTheTimeLimit) {
  harness::WorkDir dir;
  const harness::RunResult result =
      harness::Run(dir, "/bin/sleep", "30", {}, 1);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.exit_code, -1);
}

TEST(Fake, LogsEachStartAndFollowsTheScenarioByCallNumber) {
  harness::WorkDir dir;
  dir.InstallFakes({"GRID", "OMITTER"});
  dir.MakeDir("DOC");
  // One blank behind FILE is the separator and the second belongs to the text, so X.AUX starts
  // with a blank. The doubled backslashes reach the fake as \r and \n, which it unescapes itself.
  dir.SetScenario(
      "GRID 2 create LOSE.AUX\n"
      "GRID * say - grid  running\n"
      "GRID 1 create DOC\\X.AUX  two\\r\\nlines\n"
      "OMITTER 1 delete DOC\\X.AUX\n"
      "OMITTER 2 create NOVI.AUX\n");

  harness::RunResult first = harness::RunInDir(dir, "./GRID", "1");
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_EQ(first.out, "grid  running\n");
  // The line for call 2 must not act on GRID's first start.
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  EXPECT_EQ(dir.Read("DOC\\X.AUX"), " two\r\nlines");

  // Calls are counted per name: this is the second start in the log but OMITTER's call 1, so it
  // deletes and does not create NOVI.AUX.
  harness::RunInDir(dir, "OMITTER", std::nullopt);
  EXPECT_FALSE(dir.Exists("DOC\\X.AUX"));
  EXPECT_FALSE(dir.Exists("NOVI.AUX"));

  // GRID's call 2, with a tail of one blank that must reach the log unchanged.
  harness::RunInDir(dir, "GRID", " ");
  EXPECT_TRUE(dir.Exists("LOSE.AUX"));
  EXPECT_EQ(dir.Read("LOSE.AUX"), "");
  EXPECT_THAT(dir.FakeLog(), ElementsAre("GRID|1", "OMITTER|", "GRID| "));
}

TEST(Fake, WithoutScenarioOnlyLogs) {
  harness::WorkDir dir;
  dir.LinkProgram("KURO0", "FAKE");
  const harness::RunResult result = harness::RunInDir(dir, "KURO0", "00");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(dir.FakeLog(), ElementsAre("KURO0|00"));
  EXPECT_THAT(dir.List(), ElementsAre("FAKE.LOG", "KURO0"));
}

TEST(CountOf, CountsWithoutOverlaps) {
  struct Case {
    const char* text;
    const char* part;
    size_t count;
  };
  // In "aaaa" the search goes on at offset 2 after the match at 0, giving 2; in "aaa" only one "a"
  // is left there, giving 1.
  const Case cases[] = {{"one\ntwo\n", "\n", 2}, {"aaaa", "aa", 2},
                        {"aaa", "aa", 1},        {"abc", "x", 0},
                        {"abc", "", 0},          {"", "a", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(harness::CountOf(c.text, c.part), c.count)
        << "'" << c.part << "' in '" << c.text << "'";
  }
}

}  // namespace
