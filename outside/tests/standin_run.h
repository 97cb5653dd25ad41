// Running a stand-in as the built program, from the build's bin directory, in
// a test's working directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "testing/harness.h"

namespace standin_run {

// Runs the stand-in `name` in `dir` without a tail, nothing on standard
// input.
inline harness::RunResult RunStandIn(const harness::WorkDir& dir,
                                     std::string_view name) {
  return harness::Run(dir, harness::BuiltProgram(name), std::nullopt);
}
// Runs it with the tail as its one argument (nullopt: none) and `input` on
// standard input.
inline harness::RunResult RunStandIn(const harness::WorkDir& dir,
                                     std::string_view name,
                                     std::optional<std::string> tail,
                                     std::string_view input = {}) {
  return harness::Run(dir, harness::BuiltProgram(name), std::move(tail), input);
}

}  // namespace standin_run
