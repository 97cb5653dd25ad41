// What the end-to-end tests of the sample share: running run-sample with
// every program of a chain wrapped by the exit logger, reading the logger's
// log, and the record checks of the products.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/harness.h"

namespace sample_run {

inline constexpr std::string_view kLogger = "sample_exit_logger";

// Every program the residual-current chain starts, and the driver.
inline const std::vector<std::string> kCurrentChainPrograms = {
    "MARELTO",  "KURO0",  "KURO2",  "BANDSOLV", "KURO4",   "KURO5",
    "POSITION", "TOVEN",  "VENTIK", "TELAMO0",  "TELAMO1", "TELAMO2",
    "TELAMO3",  "KURO1",  "RUHELA", "PIKTA1",   "PELIX1",  "STRETCH",
    "PELPHE",   "PIKTA2", "PIKTA3", "PELXAR",   "PELIXP",  "PELIXB",
    "PIKTOVAR", "VENDUS", "GRID",   "OMITTER",  "KURO9",   "VURO1",
    "VURO4",    "KURO6",  "LATTEX", "KUROVA",   "PROBIX"};

// One start of a program, as the exit logger logs it when the program ends
// (so a program started by another is logged before it).
struct Start {
  std::string name;
  std::string tail;
  int code = -1;
};

inline std::vector<Start> ReadExitLog(const std::string& text) {
  std::vector<Start> starts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t first = line.find('|');
    const size_t last = line.rfind('|');
    if (first == std::string::npos || first == last) continue;
    starts.push_back({line.substr(0, first),
                      line.substr(first + 1, last - first - 1),
                      std::atoi(line.c_str() + last + 1)});
  }
  return starts;
}

inline std::vector<std::string> Names(const std::vector<Start>& starts) {
  std::vector<std::string> names;
  for (const Start& start : starts) names.push_back(start.name);
  return names;
}

// "NAME|tail" of every start.
inline std::vector<std::string> Calls(const std::vector<Start>& starts) {
  std::vector<std::string> calls;
  for (const Start& start : starts) {
    calls.push_back(start.name + "|" + start.tail);
  }
  return calls;
}

// True when `wanted` occurs in `names` in this order (other names between).
inline bool InOrder(const std::vector<std::string>& names,
                    const std::vector<std::string>& wanted) {
  auto at = names.begin();
  for (const std::string& name : wanted) {
    at = std::find(at, names.end(), name);
    if (at == names.end()) return false;
    ++at;
  }
  return true;
}

inline std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> records;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      records.push_back(bytes.substr(start));
      break;
    }
    records.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return records;
}

// Every line of a file the suite writes ends with CR LF.
inline bool EveryLineEndsWithCrLf(const std::string& bytes) {
  for (size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\n' && (k == 0 || bytes[k - 1] != '\r')) return false;
  }
  return bytes.empty() || bytes.ends_with("\r\n");
}

// The built programs of `programs` (and the logger) that are missing, as
// one line; empty when every one is there.
inline std::string MissingPrograms(const std::vector<std::string>& programs) {
  std::string missing;
  for (const std::string& name : programs) {
    if (access(harness::BuiltProgram(name).c_str(), X_OK) != 0) {
      missing += " " + name;
    }
  }
  if (access(harness::BuiltProgram(kLogger).c_str(), X_OK) != 0) {
    missing += " " + std::string(kLogger);
  }
  return missing;
}

// Makes `aux` hold the logger under the name of every program of
// `programs` (in aux/wrap, which run-sample then links the working directory
// to) and its log aux/EXIT.LOG.
inline void WrapPrograms(const harness::WorkDir& aux,
                         const std::vector<std::string>& programs) {
  aux.MakeDir("wrap");
  for (const std::string& name : programs) {
    std::filesystem::create_symlink(harness::BuiltProgram(kLogger),
                                    aux.PathOf("wrap/" + name));
  }
  setenv("SUITE_BIN", aux.PathOf("wrap").c_str(), 1);
  setenv("EXIT_LOG_BIN", harness::BinDir().c_str(), 1);
  setenv("EXIT_LOG_FILE", aux.PathOf("EXIT.LOG").c_str(), 1);
}

// Runs run-sample with `option` ("" for none) into the working directory
// `work`, standard input not a terminal.
inline harness::RunResult RunSample(const harness::WorkDir& aux,
                                    const harness::WorkDir& work,
                                    std::string_view option) {
  std::string script =
      "#!/bin/sh\nexec '" + std::string(SUITE_SOURCE_DIR) + "/run-sample' ";
  if (!option.empty()) script += std::string(option) + " ";
  script += "'" + work.path() + "'\n";
  aux.Write("run.sh", script);
  std::filesystem::permissions(aux.PathOf("run.sh"),
                               std::filesystem::perms::owner_all);
  return harness::Run(aux, aux.PathOf("run.sh"), std::nullopt, "", 300);
}

// The log of the starts so far, emptied.
inline std::vector<Start> TakeExitLog(const harness::WorkDir& aux) {
  const std::vector<Start> starts = ReadExitLog(aux.Read("EXIT.LOG"));
  aux.Remove("EXIT.LOG");
  return starts;
}

// Every start ended with exit code 0.
inline void ExpectEveryExitZero(const std::vector<Start>& starts) {
  for (const Start& start : starts) {
    EXPECT_EQ(start.code, 0) << start.name << " " << start.tail;
  }
}

// A test of a chain that run-sample runs: skipped when a program of the
// chain or the logger is not built; otherwise every program of the chain is
// wrapped by the logger before the test's own set-up goes on (a derived
// SetUp calls this one first and returns when the test IsSkipped()).
class ChainRunTest : public ::testing::Test {
 protected:
  explicit ChainRunTest(const std::vector<std::string>& programs)
      : programs_(programs) {}

  void SetUp() override {
    const std::string missing = MissingPrograms(programs_);
    if (!missing.empty()) {
      GTEST_SKIP() << "the end-to-end run needs the built programs" << missing
                   << " in " << harness::BinDir();
    }
    WrapPrograms(aux_, programs_);
  }

  std::vector<Start> TakeExitLog() { return sample_run::TakeExitLog(aux_); }

  harness::WorkDir aux_;   // the logger's links, its log, the run script
  harness::WorkDir work_;  // the working directory run-sample fills
  harness::RunResult main_job_;

 private:
  const std::vector<std::string> programs_;
};

}  // namespace sample_run
