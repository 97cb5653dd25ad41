// A program the platform tests start: reads keys, or reports and sends the
// signals that a started program meets.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace {

const char* Disposition(int signal_number) {
  struct sigaction action {};
  sigaction(signal_number, nullptr, &action);
  return action.sa_handler == SIG_IGN ? "ignored" : "default";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string tail = platform::CommandTail(argc, argv);
  if (tail.rfind("keys ", 0) == 0) {
    // "keys N": N keys, each echoed, then "done".
    const int count = std::stoi(tail.substr(5));
    for (int i = 0; i < count; ++i) std::putchar(platform::ReadKeyOrExit());
    std::puts("done");
  } else if (tail == "key-then-rest") {
    // One key, then whatever input is left, read past any buffer.
    const char key = platform::ReadKeyOrExit();
    std::string rest;
    char c;
    while (read(STDIN_FILENO, &c, 1) == 1) rest += c;
    std::printf("key %c, then: %s", key, rest.c_str());
  } else if (tail == "cursor-off-key") {
    platform::CursorOff();
    std::putchar(platform::ReadKeyOrExit());
  } else if (tail == "cursor-off-exit") {
    platform::CursorOff();
    std::exit(1);
  } else if (tail == "screen") {
    platform::ClearScreen();
    platform::SetColours(1, 30);
    platform::WriteAt(6, 10, platform::Cp437ToUtf8(201));
    platform::RestoreTextMode();
  } else if (tail == "signals") {
    std::printf("SIGINT %s SIGQUIT %s\n", Disposition(SIGINT),
                Disposition(SIGQUIT));
  } else if (tail == "interrupt-parent") {
    kill(getppid(), SIGINT);
    kill(getppid(), SIGQUIT);
  }
  return 0;
}
