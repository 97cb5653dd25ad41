// The run-time error of a failed read from a record file: the statement
// "READ(NAME)" of the reader's file, for the readers that test a read's
// outcome themselves (a list that may end, a record that may be missing).
#pragma once

#include <source_location>
#include <string>

#include "common/records.h"

namespace common {

// "READ(NAME)" for the reader's file, e.g. "READ(ZATOX.AUX)".
std::string ReadStatement(const RecordReader& reader);

// Nothing for kOk; end of file is RunTimeError kEndOfFile, a malformed value
// kInvalidNumber, both with ReadStatement(reader) at `where`.
void RequireRead(ReadStatus status, const RecordReader& reader,
                 std::source_location where = std::source_location::current());

}  // namespace common
