// Tests of starting programs: tails, names, the search, signals, output order.
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/tests/in_work_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RunProgramTest = InWorkDir;

// Each fake start is logged as name, bar and tail, so an empty tail and a single blank remain
// distinct, and doubled or trailing blanks must survive.
TEST_F(RunProgramTest, TailReachesTheChildExactly) {
  dir_.InstallFakes({"GRID"});
  for (const char* tail : {"", " ", "00", "-D", "  two  blanks "}) {
    platform::RunProgram("GRID", tail);
  }
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("GRID|", "GRID| ", "GRID|00",
                                          "GRID|-D", "GRID|  two  blanks "));
}

// Only the bare names are installed, so each start succeeds only if .EXE or .COM is removed,
// whatever its letter case.
TEST_F(RunProgramTest, MissingExtensionIsDroppedInAnyCase) {
  dir_.InstallFakes({"GRID", "KURO0"});
  platform::RunProgram("GRID.EXE", "1");
  platform::RunProgram("KURO0.com", "00");
  platform::RunProgram("GRID.Exe", "2");
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("GRID|1", "KURO0|00", "GRID|2"));
}

// Both files exist, so the log shows which was chosen: the extension is dropped only when the full
// name is not found.
TEST_F(RunProgramTest, NameAsGivenComesFirst) {
  dir_.InstallFakes({"VENDUS.EXE", "VENDUS"});
  platform::RunProgram("VENDUS.EXE", "1");
  EXPECT_THAT(dir_.FakeLog(), ElementsAre("VENDUS.EXE|1"));
}

TEST_F(RunProgramTest, OnlyTheWorkingDirectoryIsSearched) {
  // A second directory with its own log goes to the front of PATH, so a search along PATH would
  // find ONPATH there and leave an entry.
  harness::WorkDir elsewhere;
  elsewhere.InstallFakes({"ONPATH"});
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (elsewhere.path() + ":" + old_path).c_str(), 1);
  platform::RunProgram("ONPATH", "x");
  platform::RunProgram("ONPATH.EXE", "x");
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_THAT(dir_.FakeLog(), IsEmpty());
  EXPECT_THAT(elsewhere.FakeLog(), IsEmpty());
}

TEST_F(RunProgramTest, AProgramThatCannotStartIsIgnored) {
  // This file is found under its name but its content cannot be executed, unlike MISSING.EXE,
  // which does not exist at all.
  dir_.Write("DATA.EXE", "not a program");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  platform::RunProgram("MISSING.EXE", "00");
  platform::RunProgram("DATA.EXE", "00");
  platform::RunProgram("", "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(RunProgramTest, OwnOutputIsFlushedBeforeTheChildWrites) {
  dir_.InstallFakes({"RUHELA"});
  dir_.SetScenario("RUHELA * say - message 05\n");
  testing::internal::CaptureStdout();
  // Captured stdout is a file and therefore fully buffered. Without a flush before the start, this
  // text would still sit in the buffer while the child writes, and would come out after its
  // message.
  std::fputs("before ", stdout);
  platform::RunProgram("RUHELA.EXE", "05");
  std::fputs("after\n", stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "before message 05\nafter\n");
}

int interrupts_seen = 0;
void CountInterrupt(int) { ++interrupts_seen; }

TEST_F(RunProgramTest, InterruptsGoToTheChildAndHandlersComeBack) {
  // The test installs its own handlers first, so that it can see both whether a signal reached
  // this process and whether RunProgram put the same handlers back.
  struct sigaction own {};
  own.sa_handler = CountInterrupt;
  sigemptyset(&own.sa_mask);
  struct sigaction old_interrupt {};
  struct sigaction old_quit {};
  ASSERT_EQ(sigaction(SIGINT, &own, &old_interrupt), 0);
  ASSERT_EQ(sigaction(SIGQUIT, &own, &old_quit), 0);

  testing::internal::CaptureStdout();
  // Across exec a caught signal returns to its default but an ignored one stays ignored, so the
  // child reports "default" only if the ignoring is undone before it starts.
  platform::RunProgram(PLATFORM_PROBE, "signals");
  // The child sends SIGINT and SIGQUIT to this process while RunProgram waits for it; the count
  // must stay at zero.
  platform::RunProgram(PLATFORM_PROBE, "interrupt-parent");
  // The child starts with the system's dispositions, not the ignored ones.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SIGINT default SIGQUIT default\n");
  EXPECT_EQ(interrupts_seen, 0);

  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, CountInterrupt);
  sigaction(SIGQUIT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, CountInterrupt);
  // Puts back what was in force before the test, so that later tests do not run with the counting
  // handler.
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
}

// The program name in argv[0] is left out. One blank goes between arguments, and blanks inside
// them are kept: " a" and "b " give " a b ".
TEST(CommandTail, JoinsArgumentsWithSingleBlanks) {
  struct Case {
    std::vector<std::string> arguments;
    std::string tail;
  };
  for (const Case& c :
       {Case{{}, ""}, Case{{" "}, " "}, Case{{"00"}, "00"}, Case{{"-D"}, "-D"},
        Case{{"1", "2"}, "1 2"}, Case{{" a", "b "}, " a b "}}) {
    // The vector holds only pointers into the strings of the case, which must outlive the call.
    std::vector<char*> argv = {const_cast<char*>("KURO0")};
    for (const std::string& argument : c.arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    EXPECT_EQ(platform::CommandTail(static_cast<int>(argv.size()), argv.data()),
              c.tail);
  }
}

}  // namespace
