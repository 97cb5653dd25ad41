// Running a program in a working directory with piped standard streams and
// a time limit.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

#include "testing/harness.h"

namespace harness {
namespace {

// Starts a child in its own process group with all three standard streams piped, and feeds and
// drains them in one poll loop until both outputs close or the deadline passes. Run then kills the
// group, reaps the child and fills the RunResult; RunInDir only builds the path of a linked
// program and hands over to it. A descriptor of -1 means closed, which is how the loop knows what
// is left to watch.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
};

Pipe MakePipe() {
  int ends[2];
  // With close-on-exec the child keeps only its dup2 copies, which lose the flag. If it inherited
  // the write end of its own input, it would never see end of file.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  return {ends[0], ends[1]};
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

RunResult Run(const WorkDir& dir, const std::string& program,
              std::optional<std::string> tail, std::string_view input,
              int timeout_seconds) {
  Pipe in = MakePipe();
  Pipe out = MakePipe();
  Pipe err = MakePipe();
  std::string program_copy = program;
  // A null second entry ends the list, so nullopt passes no argument while an empty tail still
  // passes one empty argument.
  char* argv[3] = {program_copy.data(), tail ? tail->data() : nullptr, nullptr};

  // The writes to a child that stopped reading must not kill the test.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_pipe {};
  sigaction(SIGPIPE, &ignore, &old_pipe);

  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);  // one group, so a timeout ends the whole chain
    // Ignored signals stay ignored across exec, so the caller's SIGPIPE handling has to be put
    // back before it.
    sigaction(SIGPIPE, &old_pipe, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    dup2(in.read_end, STDIN_FILENO);
    dup2(out.write_end, STDOUT_FILENO);
    dup2(err.write_end, STDERR_FILENO);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execv(program_copy.c_str(), argv);
    _exit(127);
  }
  // The parent's copies of the child's ends must go, or reading the outputs would never return 0.
  CloseFd(in.read_end);
  CloseFd(out.write_end);
  CloseFd(err.write_end);
  if (pid < 0) {
    CloseFd(in.write_end);
    CloseFd(out.read_end);
    CloseFd(err.read_end);
    sigaction(SIGPIPE, &old_pipe, nullptr);
    throw std::runtime_error("fork failed");
  }
  // Set on both sides of the fork, so the group exists whichever process runs first.
  setpgid(pid, pid);
  // A blocking write of a large input could stall while the child itself waits for its output to
  // be read.
  fcntl(in.write_end, F_SETFL, fcntl(in.write_end, F_GETFL) | O_NONBLOCK);
  // Nothing to send: closing now gives the child end of file at once.
  if (input.empty()) CloseFd(in.write_end);

  RunResult result;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  size_t written = 0;
  while (out.read_end >= 0 || err.read_end >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      break;
    }
    pollfd fds[3];
    int count = 0;
    int* owners[3];
    for (int* fd : {&out.read_end, &err.read_end}) {
      if (*fd >= 0) {
        fds[count] = {*fd, POLLIN, 0};
        owners[count++] = fd;
      }
    }
    if (in.write_end >= 0) {
      fds[count] = {in.write_end, POLLOUT, 0};
      owners[count++] = &in.write_end;
    }
    const int ready =
        poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int i = 0; i < count; ++i) {
      // A hangup also sets revents, so the read below returns its 0 and the descriptor is closed.
      if (fds[i].revents == 0) continue;
      int& fd = *owners[i];
      if (&fd == &in.write_end) {
        const ssize_t n =
            write(fd, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<size_t>(n);
        // A short write resumes at `written` in a later round, and EAGAIN just waits for the next
        // poll. Any other error, or the last byte sent, closes the pipe.
        if ((n < 0 && errno != EAGAIN && errno != EINTR) ||
            written == input.size()) {
          CloseFd(fd);
        }
        continue;
      }
      char buffer[65536];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) {
        (&fd == &out.read_end ? result.out : result.err)
            .append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        CloseFd(fd);
      }
    }
  }
  // Must precede waitpid, which would otherwise wait for the hanging program to end by itself.
  if (result.timed_out) kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Whatever the program left running in its group goes too.
  kill(-pid, SIGKILL);
  CloseFd(in.write_end);
  CloseFd(out.read_end);
  CloseFd(err.read_end);
  sigaction(SIGPIPE, &old_pipe, nullptr);
  if (!result.timed_out && WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  }
  return result;
}

RunResult RunInDir(const WorkDir& dir, std::string_view name,
                   std::optional<std::string> tail, std::string_view input,
                   int timeout_seconds) {
  std::string program(name);
  // "./GRID" and "GRID" give the same path, and its last component is the name a fake logs.
  if (program.rfind("./", 0) == 0) program.erase(0, 2);
  return Run(dir, dir.path() + "/" + program, std::move(tail), input,
             timeout_seconds);
}

}  // namespace harness
