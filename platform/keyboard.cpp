// Keys without echo: raw terminal mode, or single bytes from a pipe.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

std::optional<char> ReadKey() {
  // A prompt written without line end must show before the wait.
  std::cout.flush();
  std::fflush(stdout);
  const bool raw = internal::EnterRawMode();
  // One byte by read(2), never through a buffer: the rest of the input
  // belongs to the programs started after this key.
  char key = 0;
  ssize_t n;
  do {
    n = read(STDIN_FILENO, &key, 1);
  } while (n < 0 && errno == EINTR);
  if (raw) internal::LeaveRawMode();
  if (n != 1) return std::nullopt;
  return key;
}

char ReadKeyOrExit() {
  if (const std::optional<char> key = ReadKey()) return *key;
  std::cout.flush();
  std::fflush(stdout);
  std::fputs("\nEnd of input while waiting for a key\n", stderr);
  std::exit(1);
}

}  // namespace platform
