// A working directory with the inputs of a small grid-stage run, and the run
// of the built KURO0 in it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/harness.h"

namespace kuro0 {

// A water mask of NX rows of NY digits, all water.
inline std::string AllWaterRows(int nx, int ny) {
  std::string rows;
  for (int i = 0; i < nx; ++i) rows += std::string(ny, '1') + "\n";
  return rows;
}

// The file's records without their CR LF.
inline std::vector<std::string> RecordsOf(const std::string& text) {
  std::vector<std::string> records;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    records.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return records;
}

inline std::string Padded80(std::string text) {
  text.resize(80, ' ');
  return text;
}

class StageTest : public ::testing::Test {
 protected:
  // The 10 x 9 all-water grid with X0 = 0, X1 = 9 (spacing 1 km), Y0 = 0;
  // its domain is Water for I = 3..8, J = 3..7 inside a ClosedBoundary ring.
  void SetUp() override {
    WriteGrid(10, 9, AllWaterRows(10, 9));
    dir.Write("DOMAIN.AUX",
              "DOC\\BAY1.BAY\r\n 1 1 1.0 0.0 1.0\r\n 0.0 0.0 0.0\r\nrest\r\n");
    dir.Write("SADA.AUX", "\r\n\r\n\r\n\r\n" + kSadaLine + "\r\n");
    dir.Write("SLOJ.AUX", " 10.0\r\n");
    dir.Write("INDCOL.DAT", "1 14\r\n");
    WriteBasin("");
  }

  // IZVOR.AUX with no sources unless `sources` gives record 2.
  void WriteGrid(int nx, int ny, const std::string& rows,
                 const std::string& sources = "0", const std::string& x1 = "") {
    const std::string last_x = x1.empty() ? std::to_string(nx - 1) : x1;
    dir.Write("IZVOR.AUX", std::to_string(nx) + " " + std::to_string(ny) +
                               " 7 0.0 " + last_x + " 0.0\n" + sources + "\n" +
                               rows);
  }
  // The basin data file: a title line, then `records`.
  void WriteBasin(const std::string& records) {
    dir.Write("DOC\\BAY1.BAY", "Test basin\r\n" + records);
  }

  harness::RunResult Run(const std::string& input = "",
                         std::optional<std::string> tail = "00") {
    return harness::Run(dir, harness::BuiltProgram("KURO0"), tail, input);
  }

  std::vector<std::string> Adjust() const {
    return RecordsOf(dir.Read("ADJUST.AUX"));
  }
  // The mask rows of ADJUST.AUX (records 3 .. 2 + NX).
  std::vector<std::string> MaskRows(int nx) const {
    const std::vector<std::string> records = Adjust();
    if (records.size() < static_cast<size_t>(2 + nx)) return {};
    return {records.begin() + 2, records.begin() + 2 + nx};
  }

  // Takes the owner-write bit away: the drivers' test counts the file as
  // missing, the stage's read probe does not.
  void MakeReadOnly(const std::string& name) const {
    ASSERT_EQ(chmod(dir.PathOf(name).c_str(), 0444), 0) << name;
  }

  const std::string kSadaLine = "BAY1.BAY             123    477057984";
  harness::WorkDir dir;
};

}  // namespace kuro0
