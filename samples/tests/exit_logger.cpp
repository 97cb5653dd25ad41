// Test helper: linked into a working directory under a program's name, runs
// the real program of that name from EXIT_LOG_BIN with the same arguments and
// appends "NAME|tail|exit code" to EXIT_LOG_FILE.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* bin = std::getenv("EXIT_LOG_BIN");
  const char* log = std::getenv("EXIT_LOG_FILE");
  if (argc < 1 || bin == nullptr || log == nullptr) return 125;
  std::string name = argv[0];
  name = name.substr(name.find_last_of('/') + 1);
  if (name.size() > 4 && (name.ends_with(".EXE") || name.ends_with(".COM"))) {
    name.resize(name.size() - 4);
  }
  const std::string real = std::string(bin) + "/" + name;

  // Like a caller that waits for its child, leave the break keys to it.
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execv(real.c_str(), argv);
    _exit(127);
  }
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const int code = pid < 0               ? 126
                   : WIFEXITED(status)   ? WEXITSTATUS(status)
                   : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                         : 126;
  std::string tail;
  for (int k = 1; k < argc; ++k) {
    if (k > 1) tail += ' ';
    tail += argv[k];
  }
  const std::string line =
      name + "|" + tail + "|" + std::to_string(code) + "\n";
  const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) {
    [[maybe_unused]] const ssize_t n = write(fd, line.data(), line.size());
    close(fd);
  }
  return code;
}
