// The "Return code N" stop of the stages.
#include "common/return_code.h"

#include "common/records.h"
#include "common/run_time_error.h"

namespace common {

std::string ReturnCodeRecord(int32_t code) {
  std::string digits = FormatInteger(code, 11);
  digits.erase(0, digits.find_first_not_of(' '));
  return " Return code " + digits;
}

void StopWithReturnCode(int32_t code, StageConsole& console) {
  console.Record(ReturnCodeRecord(code));
  console.Flush();
  throw ProgramExit(code);
}

}  // namespace common
