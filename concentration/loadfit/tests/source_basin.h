// A small concentration model input for LOADFIT's tests: ZATOM.AUX with its
// B-points and point sources, the optimised field REZUL.AUX, and running the
// built program on them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "common/records.h"
#include "testing/harness.h"

namespace loadfit {

// A basin of NX x NY knots: the frame rows and columns ClosedBoundary, the
// inside Computational, so that a B-point on row I = 1 at J (2..NY-1) takes
// the source knot (2, J).
struct SourceBasin {
  int32_t nx = 4;
  int32_t ny = 14;
  std::string header = "4 14 0.5";
  std::vector<std::string> mask;
  std::string params = "1.5 0.00002 2.0 10.0";  // DK, DECAY, C0, DREF
  int32_t n3 = 0;
  int32_t n4 = 0;
  int32_t n5 = 3;
  std::vector<std::string> bpoints;  // "I J value group carried carried"
  std::vector<std::string> sources;  // "I J value type"
  // The optimised concentration of REZUL.AUX at (I, J): 10 - I, so a B-point
  // on row 1 sees 9 against 8 at its source knot.
  std::function<float(int32_t, int32_t)> c = [](int32_t i, int32_t) {
    return 10.0f - static_cast<float>(i);
  };
  float rezul_decay = 3.0e-6f;

  SourceBasin(int32_t nx_ = 4, int32_t ny_ = 14) : nx(nx_), ny(ny_) {
    header = std::to_string(nx) + " " + std::to_string(ny) + " 0.5";
    for (int32_t i = 1; i <= nx; ++i) {
      std::string row;
      for (int32_t j = 1; j <= ny; ++j) {
        const bool frame = i == 1 || i == nx || j == 1 || j == ny;
        row += frame ? '2' : '1';
      }
      mask.push_back(row);
    }
  }
  void SetCode(int32_t i, int32_t j, char code) { mask[i - 1][j - 1] = code; }
  void AddBPoint(int32_t i, int32_t j, const std::string& value, int32_t group,
                 const std::string& carried = "0.0 0.0") {
    bpoints.push_back(std::to_string(i) + " " + std::to_string(j) + " " +
                      value + " " + std::to_string(group) + " " + carried);
  }
  void AddSource(int32_t i, int32_t j, const std::string& value, int32_t type) {
    sources.push_back(std::to_string(i) + " " + std::to_string(j) + " " +
                      value + " " + std::to_string(type));
  }

  // The lines of ZATOM.AUX (the records after the counts last).
  std::vector<std::string> ZatomLines() const {
    std::vector<std::string> lines = {header};
    // A row of more than 80 digits goes on over further lines.
    for (const std::string& row : mask) {
      for (size_t from = 0; from == 0 || from < row.size(); from += 80) {
        lines.push_back(row.substr(from, 80));
      }
    }
    lines.push_back(params);
    lines.push_back(std::to_string(bpoints.size()) + " " +
                    std::to_string(sources.size()) + " " + std::to_string(n3) +
                    " " + std::to_string(n4) + " " + std::to_string(n5));
    lines.insert(lines.end(), bpoints.begin(), bpoints.end());
    lines.insert(lines.end(), sources.begin(), sources.end());
    return lines;
  }

  // Writes ZATOM.AUX and REZUL.AUX.
  void Write(const harness::WorkDir& dir) const {
    dir.Write("ZATOM.AUX", harness::CrLfRecords(ZatomLines()));
    WriteRezul(dir);
  }
  void WriteRezul(const harness::WorkDir& dir) const {
    const common::GridDims dims{nx, ny, nx * ny};
    std::vector<float> field(nx * ny);
    for (int32_t i = 1; i <= nx; ++i) {
      for (int32_t j = 1; j <= ny; ++j) field[(i - 1) * ny + j - 1] = c(i, j);
    }
    common::RecordWriter out =
        common::RecordWriter::CreateOrReplace(dir.PathOf("REZUL.AUX"));
    common::WriteConcentrationBlock(out, dims, {0.0f, 9.0f, rezul_decay, 1},
                                    field);
    out.Close();
  }
};

// A line padded with blanks to the 80 columns of a copied record.
inline std::string Pad80(std::string line) {
  line.resize(80, ' ');
  return line;
}

// Runs LOADFIT in `dir` with `input` typed at the console.
inline harness::RunResult RunLoadfit(const harness::WorkDir& dir,
                                     std::string_view input = "Y\n") {
  return harness::Run(dir, harness::BuiltProgram("LOADFIT"), std::nullopt,
                      input);
}

}  // namespace loadfit
