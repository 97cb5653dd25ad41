// Starting programs from the working directory and rebuilding a command tail.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Starts a program, waits for it and hands back its exit code, or runs the command in this process
// when the path names COMMAND.COM. A path is checked for the interpreter first, then resolved to
// an executable file, and only then given to StartAndWait, which forks. RunProgram drops the
// result, while RunShellCommand falls back to InterpretCommand when COMSPEC gives no program that
// starts.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

// The parent's buffered output comes before anything the child writes.
void FlushOutput() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
}

}  // namespace

namespace internal {

// Only the part after the last backslash, slash or colon counts, so C:\DOS\COMMAND.COM and
// c:command.com both match, whether or not such a file exists.
bool IsCommandInterpreterPath(std::string_view path) {
  const size_t separator = path.find_last_of("\\/:");
  const std::string_view last =
      separator == std::string_view::npos ? path : path.substr(separator + 1);
  return EqualsIgnoringCase(last, "COMMAND.COM");
}

std::optional<std::string> ResolveProgram(std::string_view path) {
  // A NUL inside the name would cut it short at c_str(), and a different file could then be
  // started.
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string native = NativePath(path);
  // A bare name is looked up in the working directory, never along PATH.
  if (native.find('/') == std::string::npos) native = "./" + native;
  if (IsExecutableFile(native)) return native;
  const size_t size = native.size();
  // The test of the character before the extension keeps at least one letter of the name:
  // ./QZT.EXE becomes ./QZT, but ./.EXE is not cut down to a bare ./.
  if (size > 4 && native[size - 5] != '/' &&
      (EqualsIgnoringCase(std::string_view(native).substr(size - 4), ".EXE") ||
       EqualsIgnoringCase(std::string_view(native).substr(size - 4), ".COM"))) {
    native.resize(size - 4);
    if (IsExecutableFile(native)) return native;
  }
  return std::nullopt;
}

// True means that exec succeeded, whatever the exit code; on false, exit_code is left untouched.
// An absent tail gives the child no argument at all, which differs from one empty argument.
bool StartAndWait(const std::string& file,
                  std::optional<std::string_view> tail,
                  std::optional<int>* exit_code) {
  FlushOutput();
  // Everything the child needs is prepared before fork.
  std::string argument(tail.value_or(std::string_view{}));
  char* argv[3] = {const_cast<char*>(file.c_str()),
                   tail ? argument.data() : nullptr, nullptr};
  int report[2];
  // O_CLOEXEC makes a successful exec close the child's write end, which is how the parent learns
  // of it.
  if (pipe2(report, O_CLOEXEC) != 0) return false;

  // Ctrl-C and Ctrl-\ belong to the child while it runs.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_interrupt {};
  struct sigaction old_quit {};
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);

  const pid_t pid = fork();
  if (pid == 0) {
    // An ignored signal stays ignored across exec, so without this the child would start with
    // Ctrl-C switched off.
    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    close(report[0]);
    execv(file.c_str(), argv);
    const int error = errno;
    [[maybe_unused]] ssize_t n = write(report[1], &error, sizeof error);
    // Unlike exit, _exit skips the atexit hooks and stdio buffers that the child inherited from
    // the parent.
    _exit(127);
  }
  // While the parent held this end open, the read below would never see end of file.
  close(report[1]);
  bool started = false;
  if (pid > 0) {
    // The report pipe closes without data when exec succeeded.
    int error = 0;
    ssize_t n;
    do {
      n = read(report[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    started = n == 0;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (exit_code != nullptr && started) {
      *exit_code = WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status))
                                     : std::nullopt;
    }
  }
  close(report[0]);
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return started;
}

void RunBuiltInInterpreter(std::string_view tail) {
  const size_t start = tail.find_first_not_of(" \t");
  if (start == std::string_view::npos) return;
  tail.remove_prefix(start);
  // Only "/C command" is known; an interactive interpreter is never started.
  if (tail.size() >= 2 && tail[0] == '/' &&
      (tail[1] == 'C' || tail[1] == 'c')) {
    InterpretCommand(tail.substr(2));
  }
}

}  // namespace internal

void RunProgram(std::string_view path, std::string_view tail) {
  // A program that cannot be started is not an error.
  (void)RunProgramForExitCode(path, tail);
}

std::optional<int> RunProgramForExitCode(std::string_view path,
                                         std::string_view tail) {
  if (internal::IsCommandInterpreterPath(path)) {
    internal::RunBuiltInInterpreter(tail);
    return 0;
  }
  const std::optional<std::string> file = internal::ResolveProgram(path);
  if (!file) return std::nullopt;
  std::optional<int> exit_code;
  internal::StartAndWait(
      *file,
      tail.empty() ? std::nullopt : std::optional<std::string_view>(tail),
      &exit_code);
  return exit_code;
}

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  // Joining adds no quotes: the two arguments "A B" and "C" give A B C, the same as three
  // arguments.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

void RunShellCommand(std::string_view line) {
  const char* comspec = std::getenv("COMSPEC");
  if (comspec != nullptr && *comspec != '\0' &&
      !internal::IsCommandInterpreterPath(comspec)) {
    if (const std::optional<std::string> file =
            internal::ResolveProgram(comspec)) {
      std::string tail = "/c ";
      tail += line;
      // False means that no program took over, so running the line below cannot carry it out
      // twice.
      if (internal::StartAndWait(*file, tail)) return;
    }
  }
  InterpretCommand(line);
}

}  // namespace platform
