// File tests, deletes, renames, driver-written files and the ways a driver
// ends.
#include <iostream>
#include <string>

#include "common/records.h"
#include "common/run_time_error.h"
#include "drivers/toolkit/toolkit.h"
#include "platform/platform.h"

namespace toolkit {

bool FileExists(std::string_view name) { return platform::FileExists(name); }

void DeleteIfExists(std::string_view name) {
  if (!FileExists(name)) return;
  if (!platform::DeleteFile(name)) {
    throw common::RunTimeError(common::ErrorKind::kEraseFailed,
                               "ERASE(" + std::string(name) + ")");
  }
}

void DeleteIfExists(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) DeleteIfExists(name);
}

void RenameReplacing(std::string_view source, std::string_view target) {
  if (!FileExists(source)) return;
  DeleteIfExists(target);
  // A target that could not be deleted (read-only) makes the rename fail, as
  // the file system's rename never replaces.
  if (!platform::RenameNoReplace(source, target)) {
    throw common::RunTimeError(
        common::ErrorKind::kRenameFailed,
        "RENAME(" + std::string(source) + "," + std::string(target) + ")");
  }
}

void RequireFile(std::string_view name) {
  if (!FileExists(name)) EndDriver();
}

void EndDriver() { throw common::ProgramExit(0); }

void StopWithInputError() {
  std::cout << "\n"
            << " Correct the input (user`s) file according to previous \n"
            << " message(s) and restart the same option with RETRYING.\n";
  EndDriver();
}

void CreateDriverFile(std::string_view name, std::string_view bytes) {
  common::RecordWriter file = common::RecordWriter::CreateOrReplace(name);
  file.WriteRaw(bytes);
  file.Close();
}

}  // namespace toolkit
