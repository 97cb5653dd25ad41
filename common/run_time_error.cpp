// The table of run-time error numbers, the error line and the program frame.
#include "common/run_time_error.h"

#include <cstdio>
#include <iostream>

#include "common/console.h"

namespace common {

namespace {

struct ErrorEntry {
  ErrorKind kind;
  int number;
  std::string_view meaning;
};

// The one table of error numbers. Files are 64xx, reading 65xx, checks 66xx.
// A driver's exit code is the number modulo 256 (14..18, 101, 102, 201, 202):
// each fits 8 bits, none is 0 and none is the stages' 1.
constexpr ErrorEntry kErrorTable[] = {
    {ErrorKind::kFileNotFound, 6414, "file not found"},
    {ErrorKind::kFileExists, 6415, "file already exists"},
    {ErrorKind::kCreateFailed, 6416, "cannot create or write file"},
    {ErrorKind::kEraseFailed, 6417, "cannot erase file"},
    {ErrorKind::kRenameFailed, 6418, "cannot rename file"},
    {ErrorKind::kEndOfFile, 6501, "end of file encountered"},
    {ErrorKind::kInvalidNumber, 6502, "invalid number in input"},
    {ErrorKind::kIndexOutOfBounds, 6601, "array index out of bounds"},
    {ErrorKind::kIntegerOverflow, 6602, "integer overflow"},
};

const ErrorEntry& EntryOf(ErrorKind kind) {
  for (const ErrorEntry& e : kErrorTable) {
    if (e.kind == kind) return e;
  }
  return kErrorTable[0];  // unreachable: every kind is in the table
}

}  // namespace

int ErrorNumber(ErrorKind kind) { return EntryOf(kind).number; }

std::string_view ErrorMeaning(ErrorKind kind) { return EntryOf(kind).meaning; }

int DriverExitCode(ErrorKind kind) { return ErrorNumber(kind) % 256; }

RunTimeError::RunTimeError(ErrorKind kind, std::string statement,
                           std::source_location where)
    : kind_(kind), statement_(std::move(statement)), where_(where) {}

std::string RunTimeError::Line(bool with_position) const {
  std::string line;
  if (with_position) {
    line += where_.file_name();
    line += '(';
    line += std::to_string(where_.line());
    line += ") : ";
  }
  line += "run-time error F";
  line += std::to_string(number());
  line += ' ';
  line += statement_;
  line += " - ";
  line += ErrorMeaning(kind_);
  return line;
}

int RunProgramFrame(const FrameOptions& options,
                    const std::function<int()>& program) {
  int code = 0;
  try {
    code = program();
    StageConsole::Standard().Finish();
  } catch (const RunTimeError& e) {
    StageConsole::Standard().Finish();
    std::cout.flush();
    std::fflush(stdout);
    std::cerr << "\n" << e.Line(options.print_position) << "\n\n";
    std::cerr.flush();
    code = options.is_driver ? DriverExitCode(e.kind()) : 1;
  } catch (const ProgramExit& e) {
    StageConsole::Standard().Finish();
    code = e.code();
  }
  std::cout.flush();
  std::fflush(stdout);
  return code;
}

}  // namespace common
