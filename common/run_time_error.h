// Run-time errors of the suite: one exception type, one table of numbers, and
// the frame that every program's main() runs its program in.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace common {

// The kinds of run-time error, one number each (printed as the letter F and
// four digits, e.g. "F6414").
enum class ErrorKind {
  kFileNotFound,   // a mandatory file to open is missing
  kFileExists,     // a file to be created new already exists
  kEndOfFile,      // end of file where a record must be
  kInvalidNumber,  // malformed number in a record
  kIndexOutOfBounds,
  kIntegerOverflow,
  kEraseFailed,
  kRenameFailed,
  kCreateFailed,  // create or write failed
};

// The error number of a kind (e.g. 6414 for kFileNotFound).
int ErrorNumber(ErrorKind kind);
// Short English meaning of the kind, e.g. "file not found".
std::string_view ErrorMeaning(ErrorKind kind);
// Exit code a driver ends with after its own run-time error: fits 8 bits, not
// 0.
int DriverExitCode(ErrorKind kind);

// Thrown by the record library, the checked arrays and integers, and the
// programs; caught only by RunProgramFrame.
class RunTimeError : public std::exception {
 public:
  // `statement` names the failing statement and its file, e.g.
  // "OPEN(PARAM.AUX)"; `where` is the source position of the statement.
  RunTimeError(ErrorKind kind, std::string statement,
               std::source_location where = std::source_location::current());
  ErrorKind kind() const { return kind_; }
  int number() const { return ErrorNumber(kind_); }
  const std::string& statement() const { return statement_; }
  const std::source_location& where() const { return where_; }
  const char* what() const noexcept override { return statement_.c_str(); }

  // The one line printed on standard error, without the line end before it
  // and the empty line after it:
  //   [path(line) : ]run-time error F6414 OPEN(PARAM.AUX) - file not found
  std::string Line(bool with_position) const;

 private:
  ErrorKind kind_;
  std::string statement_;
  std::source_location where_;
};

// How the frame reports a run-time error.
struct FrameOptions {
  bool print_position = false;  // stages that check bounds print path(line)
  bool is_driver = false;       // drivers exit with DriverExitCode, else 1
};

// Runs `program`, returning its exit code. A RunTimeError is printed on
// standard error as "\n" + Line() + "\n\n" and gives exit code 1 (a driver:
// DriverExitCode). Console output is flushed on every way out. A request to end
// the program early (ProgramExit) gives its code.
int RunProgramFrame(const FrameOptions& options,
                    const std::function<int()>& program);

// Thrown to end a program at once with an exit code (a driver's silent stop,
// a stage's early end); caught by RunProgramFrame.
class ProgramExit : public std::exception {
 public:
  explicit ProgramExit(int code) : code_(code) {}
  int code() const { return code_; }
  const char* what() const noexcept override { return "program exit"; }

 private:
  int code_;
};

}  // namespace common
