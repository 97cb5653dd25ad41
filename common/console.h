// The stage console: records with carriage control, prompts without line end
// and lines read from the keyboard.
//
// The first character of a record is carriage control and is not shown:
//   ' ' new line, '0' one empty line first, '1' new page ("\f"), '+' back to
//   the start of the current line (overwrite). Any other first character is
//   treated as ' '. An empty record is an empty line.
// The line end of a record is written when the next record starts (so a '+'
// record can overwrite it); Finish() closes the open line.
#pragma once

#include <ostream>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "common/records.h"

namespace common {

// Where the console reads typed lines from.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // Reads bytes up to and including '\n' (the '\n' and a CR before it are
  // dropped). False only when end of input comes before any byte.
  [[nodiscard]] virtual bool ReadLine(std::string& line) = 0;
  // True when input is an interactive terminal (it echoes the typed line).
  virtual bool IsTerminal() const { return false; }
};

// Standard input, read byte by byte with read(2) so that nothing is taken
// that belongs to a program started later.
LineSource& StandardInput();
// A fixed text, for tests.
class TextLineSource : public LineSource {
 public:
  explicit TextLineSource(std::string text) : text_(std::move(text)) {}
  [[nodiscard]] bool ReadLine(std::string& line) override;

 private:
  std::string text_;
  size_t pos_ = 0;
};

class StageConsole {
 public:
  StageConsole(std::ostream& out, LineSource& in);
  // The process's console (standard output, standard input).
  static StageConsole& Standard();

  // One record, carriage control first.
  void Record(std::string_view record);
  void Records(const std::vector<std::string>& records);
  // Formatted write: every record of the format gets carriage control from
  // its own first character.
  void Write(std::string_view format, OutItems items);
  // Free-format write (each record starts with a blank, so a new line).
  void WriteFree(OutItems items);
  // A record written with the no-line-end mark: the cursor stays behind it.
  void Prompt(std::string_view record);
  // A line typed by the user; ends the open line. At end of input:
  // RunTimeError kEndOfFile "READ(*)". Output is flushed first.
  std::string ReadLine(
      std::source_location where = std::source_location::current());
  // Flushes output (before a read or before another program starts).
  void Flush();
  // Closes an open line and flushes: at the program's end, and before another
  // program is started, whose first record would otherwise continue the
  // open line.
  void Finish();

 private:
  void Begin(char control);
  std::ostream& out_;
  LineSource& in_;
  bool line_open_ = false;  // a record was written and its line not ended
  bool at_prompt_ = false;  // that record was a prompt (no line end mark)
};

}  // namespace common
