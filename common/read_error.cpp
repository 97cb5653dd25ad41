// The run-time error of a failed read from a record file.
#include "common/read_error.h"

#include "common/run_time_error.h"

namespace common {

std::string ReadStatement(const RecordReader& reader) {
  return "READ(" + reader.name() + ")";
}

void RequireRead(ReadStatus status, const RecordReader& reader,
                 std::source_location where) {
  if (status == ReadStatus::kOk) return;
  throw RunTimeError(status == ReadStatus::kEndOfFile
                         ? ErrorKind::kEndOfFile
                         : ErrorKind::kInvalidNumber,
                     ReadStatement(reader), where);
}

}  // namespace common
