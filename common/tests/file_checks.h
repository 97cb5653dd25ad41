// What the tests of the file readers and writers share: the run-time error a
// statement throws, and the bytes a writer leaves in a file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/records.h"
#include "common/run_time_error.h"
#include "testing/harness.h"

namespace common::file_checks {

// The error a statement throws; fails the test when it throws none.
template <class F>
RunTimeError ErrorOf(F statement) {
  try {
    statement();
  } catch (const RunTimeError& error) {
    return error;
  }
  ADD_FAILURE() << "no run-time error";
  return RunTimeError(ErrorKind::kCreateFailed, "none");
}

// The bytes that `write` leaves in a new file of a fresh directory.
template <class F>
std::string Written(F write) {
  harness::WorkDir dir;
  RecordWriter writer = RecordWriter::CreateNew(dir.PathOf("OUT.AUX"));
  write(writer);
  writer.Close();
  return dir.Read("OUT.AUX");
}

}  // namespace common::file_checks
