// The stage console: carriage control, prompts, typed lines from standard
// input read byte by byte.
#include "common/console.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "common/run_time_error.h"

namespace common {

namespace {

// Standard input read one byte at a time, so that the bytes behind the line
// stay for a program started later.
class StdinSource : public LineSource {
 public:
  bool ReadLine(std::string& line) override {
    line.clear();
    bool any = false;
    while (true) {
      char c;
      const ssize_t n = ::read(0, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return any;
      any = true;
      if (c == '\n') break;
      line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  bool IsTerminal() const override { return ::isatty(0) == 1; }
};

}  // namespace

LineSource& StandardInput() {
  static StdinSource source;
  return source;
}

bool TextLineSource::ReadLine(std::string& line) {
  line.clear();
  if (pos_ >= text_.size()) return false;
  const size_t end = text_.find('\n', pos_);
  if (end == std::string::npos) {
    line = text_.substr(pos_);
    pos_ = text_.size();
  } else {
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return true;
}

StageConsole::StageConsole(std::ostream& out, LineSource& in)
    : out_(out), in_(in) {}

StageConsole& StageConsole::Standard() {
  static StageConsole console(std::cout, StandardInput());
  return console;
}

void StageConsole::Begin(char control) {
  switch (control) {
    case '+':
      if (line_open_) out_ << '\r';
      break;
    case '0':
      if (line_open_) out_ << '\n';
      out_ << '\n';
      break;
    case '1':
      if (line_open_) out_ << '\n';
      out_ << '\f';
      break;
    default:
      if (line_open_) out_ << '\n';
      break;
  }
  line_open_ = true;
  at_prompt_ = false;
}

void StageConsole::Record(std::string_view record) {
  if (record.empty()) {
    Begin(' ');
    return;
  }
  Begin(record.front());
  out_ << record.substr(1);
}

void StageConsole::Records(const std::vector<std::string>& records) {
  for (const std::string& r : records) Record(r);
}

void StageConsole::Write(std::string_view format, OutItems items) {
  Records(FormatRecords(format, items));
}

void StageConsole::WriteFree(OutItems items) { Records(FormatFree(items)); }

void StageConsole::Prompt(std::string_view record) {
  Record(record);
  at_prompt_ = true;
}

std::string StageConsole::ReadLine(std::source_location where) {
  // A line read after an ordinary record starts on a line of its own; after
  // a prompt it is typed behind the prompt.
  if (line_open_ && !at_prompt_) out_ << '\n';
  const bool echoed_line_end = in_.IsTerminal();
  const bool was_prompt = line_open_ && at_prompt_;
  line_open_ = false;
  at_prompt_ = false;
  Flush();
  std::string line;
  if (!in_.ReadLine(line)) {
    if (was_prompt) out_ << '\n';
    Flush();
    throw RunTimeError(ErrorKind::kEndOfFile, "READ(*)", where);
  }
  // Without a terminal nobody echoed the line end the user typed.
  if (was_prompt && !echoed_line_end) out_ << '\n';
  return line;
}

void StageConsole::Flush() { out_.flush(); }

void StageConsole::Finish() {
  if (line_open_) out_ << '\n';
  line_open_ = false;
  at_prompt_ = false;
  Flush();
}

}  // namespace common
