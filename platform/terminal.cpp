// Terminal state that must be put back however the program ends: the input
// attributes changed for raw keys and a hidden cursor.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/internal.h"

namespace platform::internal {
namespace {

termios saved_attributes;
volatile sig_atomic_t raw_active = 0;
volatile sig_atomic_t cursor_hidden = 0;
bool hooks_installed = false;

constexpr char kCursorOn[] = "\x1b[?25h";

// Only async-signal-safe calls: this also runs from a signal handler.
void PutTerminalBack() {
  if (raw_active) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_attributes);
    raw_active = 0;
  }
  if (cursor_hidden) {
    [[maybe_unused]] ssize_t n =
        write(STDOUT_FILENO, kCursorOn, sizeof kCursorOn - 1);
    cursor_hidden = 0;
  }
}

void OnFatalSignal(int signal_number) {
  PutTerminalBack();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void OnExit() {
  std::fflush(stdout);
  PutTerminalBack();
}

// Installs the exit hook once, and handlers for the signals that end the
// program by default (a program's own handler or an ignored signal is kept).
void InstallHooks() {
  if (hooks_installed) return;
  hooks_installed = true;
  std::atexit(OnExit);
  for (int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    struct sigaction old_action {};
    if (sigaction(signal_number, nullptr, &old_action) != 0) continue;
    if (old_action.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

bool EnterRawMode() {
  if (!isatty(STDIN_FILENO)) return false;
  termios attributes;
  if (tcgetattr(STDIN_FILENO, &attributes) != 0) return false;
  InstallHooks();
  saved_attributes = attributes;
  // Keys arrive one by one without echo; Ctrl-C still interrupts.
  attributes.c_lflag &= ~(ICANON | ECHO);
  attributes.c_cc[VMIN] = 1;
  attributes.c_cc[VTIME] = 0;
  raw_active = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &attributes) != 0) {
    raw_active = 0;
    return false;
  }
  return true;
}

void LeaveRawMode() {
  if (!raw_active) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_attributes);
  raw_active = 0;
}

void NoteCursorHidden(bool hidden) {
  if (hidden) InstallHooks();
  cursor_hidden = hidden ? 1 : 0;
}

}  // namespace platform::internal
