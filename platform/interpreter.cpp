// The built-in command interpreter: the few commands the programs hand it.
// Every word is taken literally; nothing ever reaches a Linux shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

constexpr char kBlanks[] = " \t";
constexpr char kBadCommand[] = "Bad command or file name";
constexpr char kFileNotFound[] = "File not found";
constexpr char kAccessDenied[] = "Access denied";
constexpr char kRenameRefused[] = "Duplicate file name or file not found";
constexpr char kParameterMissing[] = "Required parameter missing";
constexpr char kTooManyParameters[] = "Too many parameters";
constexpr char kSyntaxError[] = "Syntax error";

// A message line on the console, after whatever the caller has written.
void Say(std::string_view text) {
  std::cout.flush();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string_view Trim(std::string_view text) {
  const size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(kBlanks);
  return text.substr(start, end - start + 1);
}

// The first word of a trimmed text and the trimmed rest behind it.
std::pair<std::string_view, std::string_view> SplitFirstWord(
    std::string_view text) {
  const size_t end = text.find_first_of(kBlanks);
  if (end == std::string_view::npos) return {text, {}};
  return {text.substr(0, end), Trim(text.substr(end))};
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  text = Trim(text);
  while (!text.empty()) {
    auto [word, rest] = SplitFirstWord(text);
    words.push_back(word);
    text = rest;
  }
  return words;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return upper;
}

// The words of a command's parameters when there are exactly `count`;
// otherwise the complaint is written and the result is empty.
std::vector<std::string_view> Parameters(std::string_view text, size_t count) {
  std::vector<std::string_view> words = Words(text);
  if (words.size() == count) return words;
  Say(words.size() < count ? kParameterMissing : kTooManyParameters);
  return {};
}

bool IsReadOnly(const struct stat& status) {
  return (status.st_mode & S_IWUSR) == 0;
}

// DEL spec: every regular file named; read-only files stay.
void Delete(std::string_view parameters) {
  const std::vector<std::string_view> words = Parameters(parameters, 1);
  if (words.empty()) return;
  const std::vector<std::string> files = internal::MatchingFiles(words[0]);
  if (files.empty()) {
    Say(kFileNotFound);
    return;
  }
  for (const std::string& file : files) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0 || IsReadOnly(status) ||
        unlink(file.c_str()) != 0) {
      Say(kAccessDenied);
    }
  }
}

std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies byte for byte; false when a read or a write fails.
bool CopyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer, static_cast<size_t>(n))) return false;
  }
}

// COPY src dst: one file, the target replaced; a directory as target
// receives the file under its own name.
void Copy(std::string_view parameters) {
  const std::vector<std::string_view> words = Parameters(parameters, 2);
  if (words.empty()) return;
  const std::string source = NativePath(words[0]);
  std::string target = NativePath(words[1]);
  constexpr char kNoneCopied[] = "        0 file(s) copied";

  struct stat source_status {};
  const int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0 || fstat(from, &source_status) != 0 ||
      !S_ISREG(source_status.st_mode)) {
    if (from >= 0) close(from);
    std::string message = kFileNotFound;
    message += " - ";
    message += words[0];
    Say(message);
    Say(kNoneCopied);
    return;
  }
  struct stat target_status {};
  if (stat(target.c_str(), &target_status) == 0 &&
      S_ISDIR(target_status.st_mode)) {
    target += '/';
    target += LastComponent(source);
  }
  if (stat(target.c_str(), &target_status) == 0) {
    // Opening the source itself as target would truncate it first.
    if (target_status.st_dev == source_status.st_dev &&
        target_status.st_ino == source_status.st_ino) {
      close(from);
      Say("File cannot be copied onto itself");
      Say(kNoneCopied);
      return;
    }
    if (IsReadOnly(target_status)) {
      close(from);
      Say(kAccessDenied);
      Say(kNoneCopied);
      return;
    }
  }
  const int to =
      open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (to < 0) {
    close(from);
    Say("File creation error");
    Say(kNoneCopied);
    return;
  }
  const bool copied = CopyBytes(from, to);
  close(from);
  if (close(to) != 0 || !copied) {
    Say("Insufficient disk space");
    Say(kNoneCopied);
    return;
  }
  Say("        1 file(s) copied");
}

// REN src dst: the target is a plain name in the source's directory and is
// never replaced.
void Rename(std::string_view parameters) {
  const std::vector<std::string_view> words = Parameters(parameters, 2);
  if (words.empty()) return;
  const std::string source = NativePath(words[0]);
  const std::string target_name = NativePath(words[1]);
  if (target_name.find('/') != std::string::npos) {
    Say("Invalid parameter");
    return;
  }
  const size_t slash = source.rfind('/');
  const std::string target = slash == std::string::npos
                                 ? target_name
                                 : source.substr(0, slash + 1) + target_name;
  struct stat status {};
  if (internal::HasWildcard(words[0]) || internal::HasWildcard(words[1]) ||
      stat(source.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      !RenameNoReplace(source, target)) {
    Say(kRenameRefused);
  }
}

bool SpecExists(std::string_view spec) {
  return !internal::MatchingFiles(spec).empty();
}

// IF [NOT] EXIST spec command
void If(std::string_view parameters) {
  auto [word, rest] = SplitFirstWord(parameters);
  bool negated = false;
  if (Upper(word) == "NOT") {
    negated = true;
    std::tie(word, rest) = SplitFirstWord(rest);
  }
  if (Upper(word) != "EXIST") {
    Say(kSyntaxError);
    return;
  }
  const auto [spec, command] = SplitFirstWord(rest);
  if (spec.empty() || command.empty()) {
    Say(kSyntaxError);
    return;
  }
  if (SpecExists(spec) != negated) InterpretCommand(command);
}

// A program by name from the working directory, the rest as its tail.
void StartProgram(std::string_view name, std::string_view tail) {
  if (internal::HasWildcard(name) || !internal::ResolveProgram(name)) {
    Say(kBadCommand);
    return;
  }
  RunProgram(name, tail);
}

}  // namespace

void InterpretCommand(std::string_view line) {
  line = Trim(line);
  if (line.empty()) return;
  const auto [word, rest] = SplitFirstWord(line);
  const std::string keyword = Upper(word);
  if (keyword == "IF") {
    If(rest);
  } else if (keyword == "DEL" || keyword == "ERASE") {
    Delete(rest);
  } else if (keyword == "COPY") {
    Copy(rest);
  } else if (keyword == "REN" || keyword == "RENAME") {
    Rename(rest);
  } else {
    StartProgram(word, rest);
  }
}

}  // namespace platform
