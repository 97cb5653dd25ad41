// A small basin for the decomposition's tests: its files written into a
// fresh working directory with the suite's own writers, and LOADFIT run
// there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/batch_files.h"
#include "common/concentration_field.h"
#include "common/current_field.h"
#include "common/depth_field.h"
#include "common/grid.h"
#include "common/knot_code_grid.h"
#include "common/records.h"
#include "testing/harness.h"

namespace loadfit::testing {

// The model input of the decomposition: what the first run leaves in
// ZATON.BAU and PREGLED.AUX.
struct Basin {
  // The mask, one string of NY digits per row I.
  std::vector<std::string> mask = {"3333", "2112", "2112"};
  float h = 0.5f;
  common::ModelParameters params{100.0f, 1.0e-5f, 1.0f, 10.0f};
  std::vector<common::BPointRecord> bpoints;  // group: as in PREGLED.AUX
  std::vector<common::PointSourceRecord> sources;

  common::GridDims Dims() const {
    const int32_t nx = static_cast<int32_t>(mask.size());
    const int32_t ny = nx > 0 ? static_cast<int32_t>(mask[0].size()) : 0;
    return {nx, ny, nx * ny};
  }
  // ZATON.BAU and PREGLED.AUX in the working directory.
  void Write() const {
    const common::GridDims g = Dims();
    std::vector<int32_t> codes;
    for (const std::string& row : mask) {
      for (const char c : row) codes.push_back(c - '0');
    }
    common::RecordWriter bau = common::RecordWriter::CreateNew("ZATON.BAU");
    common::WriteKnotCodeHeader(bau, g, h);
    common::WriteKnotCodeMask(bau, g, codes);
    common::WriteModelParameters(bau, params);
    const int32_t nb = static_cast<int32_t>(bpoints.size());
    const int32_t nps = static_cast<int32_t>(sources.size());
    common::WriteModelCounts(bau, {{nb, nps, 0, 0, 0}, 5});
    // The rest of ZATON.BAU: ZATOM.AUX's records as 80-column copies.
    for (const common::BPointRecord& b : bpoints) {
      common::WriteCopiedLine(
          bau, common::FormatFree(
                   {b.i, b.j, b.value, 9, b.carried[0], b.carried[1]})[0]);
    }
    for (const common::PointSourceRecord& p : sources) {
      common::WriteCopiedLine(
          bau, common::FormatFree({p.i, p.j, p.value, p.type})[0]);
    }
    bau.Close();
    std::vector<int32_t> groups;
    for (const common::BPointRecord& b : bpoints) groups.push_back(b.group);
    common::WriteGroupList("PREGLED.AUX", groups);
  }
};

// A whole-grid field, the value of knot (I, J) at KnotIndex - 1.
using Field = std::vector<float>;

inline Field Uniform(const common::GridDims& g, float value) {
  return Field(static_cast<size_t>(g.nxy), value);
}
// A field with one value per row I.
inline Field ByRow(const common::GridDims& g, const std::vector<float>& rows) {
  Field f;
  for (int32_t i = 0; i < g.nx; ++i) {
    for (int32_t j = 0; j < g.ny; ++j)
      f.push_back(rows[static_cast<size_t>(i)]);
  }
  return f;
}

struct Excess {
  int32_t i = 0;
  int32_t j = 0;
  float excess = 0;
};
// A field of `c0` with the given excess at a few knots.
inline Field Bumps(const common::GridDims& g, float c0,
                   const std::vector<Excess>& bumps) {
  Field f = Uniform(g, c0);
  for (const Excess& b : bumps) {
    f[static_cast<size_t>(common::KnotIndex(g, b.i, b.j) - 1)] += b.excess;
  }
  return f;
}

struct Block {
  float decay = 1.0e-5f;
  Field field;
};

// A concentration-field file of the given blocks.
inline void WriteFieldFile(const std::string& name, const common::GridDims& g,
                           const std::vector<Block>& blocks) {
  common::RecordWriter out = common::RecordWriter::CreateNew(name);
  int32_t index = 0;
  for (const Block& b : blocks) {
    common::WriteConcentrationBlock(out, g, {0.0f, 1.0f, b.decay, ++index},
                                    b.field);
  }
  out.Close();
}

inline void WriteFlowPoints(const std::vector<common::FlowPointRecord>& flows) {
  common::RecordWriter out = common::RecordWriter::CreateNew("FLOFLX.AUX");
  for (const common::FlowPointRecord& f : flows) common::WriteFlowPoint(out, f);
  out.Close();
}

inline void WriteBoundaryLines(
    const std::vector<common::BoundaryLineRecord>& lines) {
  common::RecordWriter out = common::RecordWriter::CreateNew("OPBOVAL.AUX");
  for (const common::BoundaryLineRecord& l : lines) {
    common::WriteBoundaryLine(out, l);
  }
  out.Close();
}

inline void WriteCurrents(const common::GridDims& g, float u, float v) {
  std::vector<float> fields(static_cast<size_t>(2 * g.nxy), u);
  std::fill(fields.begin() + g.nxy, fields.end(), v);
  common::RecordWriter out = common::RecordWriter::CreateNew("DRAGA.AUX");
  common::WriteCurrentField(out, g, fields.data());
  out.Close();
}

inline void WriteDepths(const common::GridDims& g, float depth) {
  common::RecordWriter out = common::RecordWriter::CreateNew("TOPOGH.AUX");
  common::WriteDepthField(out, g, Uniform(g, depth));
  out.Close();
}

// A test whose working directory is a fresh directory with LOADFIT in it.
class InWorkDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    dir_.LinkProgram("LOADFIT");
  }
  void TearDown() override { std::filesystem::current_path(old_); }
  harness::RunResult RunLoadfit(std::string_view input = {}) {
    return harness::RunInDir(dir_, "LOADFIT", std::nullopt, input);
  }
  // Removes every file but LOADFIT, for the next case of a table.
  void Clear() {
    for (const std::string& name : dir_.List()) {
      if (name != "LOADFIT") dir_.Remove(name);
    }
  }
  harness::WorkDir dir_;
  std::filesystem::path old_;
};

}  // namespace loadfit::testing
