// Tests on a pseudo terminal: raw keys, ANSI output and the terminal put
// back however the program ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// The probe on a pseudo terminal, read and driven from the master side.
class ProbeOnTerminal {
 public:
  explicit ProbeOnTerminal(const char* mode) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execl(PLATFORM_PROBE, PLATFORM_PROBE, mode, nullptr);
      _exit(127);
    }
  }
  ~ProbeOnTerminal() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }

  // Waits until the terminal is in raw mode (the probe waits for a key).
  bool WaitForRawMode() {
    for (int i = 0; i < 500; ++i) {
      termios attributes;
      if (tcgetattr(master_, &attributes) == 0 &&
          (attributes.c_lflag & ICANON) == 0) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool CanonicalWithEcho() const {
    termios attributes;
    return tcgetattr(master_, &attributes) == 0 &&
           (attributes.c_lflag & ICANON) != 0 &&
           (attributes.c_lflag & ECHO) != 0;
  }
  void Type(const std::string& keys) {
    [[maybe_unused]] ssize_t n = write(master_, keys.data(), keys.size());
  }
  void Signal(int signal_number) { kill(pid_, signal_number); }

  // Everything the probe writes until it ends; its wait status.
  int Finish(std::string& output) {
    for (;;) {
      pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, 10000) <= 0) break;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;  // EIO once the probe has closed the terminal
      output.append(buffer, static_cast<size_t>(n));
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
};

TEST(Terminal, KeysArriveWithoutEnterAndWithoutEcho) {
  ProbeOnTerminal probe("keys 2");
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.WaitForRawMode());
  probe.Type("xy");
  std::string output;
  const int status = probe.Finish(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(output, "xydone\r\n");  // the probe's own echo only
}

TEST(Terminal, AttributesComeBackWhenASignalEndsTheWait) {
  ProbeOnTerminal probe("cursor-off-key");
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.WaitForRawMode());
  probe.Signal(SIGTERM);
  std::string output;
  const int status = probe.Finish(output);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(probe.CanonicalWithEcho());
  EXPECT_THAT(output, HasSubstr("\x1b[?25l"));
  EXPECT_THAT(output, EndsWith("\x1b[?25h"));
}

TEST(Terminal, CursorComesBackAtExit) {
  ProbeOnTerminal probe("cursor-off-exit");
  ASSERT_TRUE(probe.started());
  std::string output;
  const int status = probe.Finish(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(output, "\x1b[?25l\x1b[?25h");
}

TEST(Terminal, ScreenOperationsUseAnsiSequences) {
  ProbeOnTerminal probe("screen");
  ASSERT_TRUE(probe.started());
  std::string output;
  probe.Finish(output);
  EXPECT_EQ(output,
            "\x1b[2J\x1b[H"           // clear
            "\x1b[0;44;93;5m"         // blue, blinking yellow
            "\x1b[6;10H\xe2\x95\x94"  // a corner at row 6, column 10
            "\x1b[0m\x1b[2J\x1b[H");  // normal text mode
}

}  // namespace
