// A test of one program run in a fresh working directory where the fake
// outside program (see harness.h) stands in for every program it starts, so
// that a test states the chain as the starts the fakes log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/harness.h"

namespace harness {

// The lists joined in order.
inline std::vector<std::string> Concat(
    std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const std::vector<std::string>& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

class FakeChainTest : public ::testing::Test {
 protected:
  // `program` is the built program under test, `fakes` the names the fake
  // is linked under.
  FakeChainTest(std::string program, std::vector<std::string> fakes)
      : program_(std::move(program)), fakes_(std::move(fakes)) {}

  void SetUp() override { Fresh(); }

  // A new working directory with the program and the fakes.
  void Fresh() {
    dir_ = std::make_unique<WorkDir>();
    dir().LinkProgram(program_);
    dir().InstallFakes(fakes_);
  }
  const WorkDir& dir() const { return *dir_; }

  // Runs the program without a command tail, `input` on standard input; a
  // run that has to be killed fails the test.
  RunResult RunProgram(std::string_view input, int timeout_seconds = 60) const {
    RunResult result =
        RunInDir(dir(), program_, std::nullopt, input, timeout_seconds);
    EXPECT_FALSE(result.timed_out);
    return result;
  }

  // A file that holds "NAME bytes".
  void Touch(std::string_view name) const {
    dir().Write(name, std::string(name) + " bytes");
  }
  void TouchAll(const std::vector<std::string>& names) const {
    for (const std::string& name : names) Touch(name);
  }
  void ExpectPresent(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
      EXPECT_TRUE(dir().Exists(name)) << name << " is missing";
    }
  }
  void ExpectAbsent(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
      EXPECT_FALSE(dir().Exists(name)) << name << " is still there";
    }
  }

  // Every file of the directory with its bytes, but the program, the fakes
  // and their FAKE.LOG and FAKE.SCN; directories are left out.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir().List()) {
      if (name == program_ || name == "FAKE.LOG" || name == "FAKE.SCN" ||
          std::find(fakes_.begin(), fakes_.end(), name) != fakes_.end() ||
          std::filesystem::is_directory(dir().PathOf(name))) {
        continue;
      }
      files[name] = dir().Read(name);
    }
    return files;
  }

  std::unique_ptr<WorkDir> dir_;

 private:
  std::string program_;
  std::vector<std::string> fakes_;
};

}  // namespace harness
