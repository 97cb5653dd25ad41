// Tests of the decomposition's inputs, the mass balance of a unit-load field
// and the field loop, run in memory on files of a small basin.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/run_time_error.h"
#include "concentration/loadfit/decomposition.h"
#include "concentration/loadfit/tests/decomposition_fixture.h"

namespace loadfit {
namespace {

using common::BoundaryLineRecord;
using common::FlowPointRecord;
using testing::Basin;
using testing::Block;
using testing::ByRow;
using testing::Uniform;

// The decomposition's inputs and field loop, run on the files in the working
// directory.
class Decomposed {
 public:
  Decomposed() : console_(out_, keys_) {}
  void Run() {
    common::RecordReader bau = common::RecordReader::Open("ZATON.BAU");
    ASSERT_TRUE(ReadDecompositionInputs(*state, *d, bau, console_));
    ReadUnitLoadFields(*state, *d, console_);
    console_.Finish();
  }
  std::string Console() const { return out_.str(); }
  std::unique_ptr<LoadfitState> state = std::make_unique<LoadfitState>();
  std::unique_ptr<Decomposition> d = std::make_unique<Decomposition>();

 private:
  std::ostringstream out_;
  common::TextLineSource keys_{""};
  common::StageConsole console_;
};

struct BalanceCase {
  const char* name;
  std::vector<std::string> mask;
  std::vector<float> rows;  // the field's value in each row I
  float decay;
  std::vector<BoundaryLineRecord> lines;
  std::optional<std::pair<float, float>> currents;  // U, V of DRAGA.AUX
  std::optional<float> depth;                       // TOPOGH.AUX, every knot
  std::vector<FlowPointRecord> flows;
  float input;               // the expected FieldInput (kg/day)
  const char* console = "";  // a text the console must show
};

class MassBalanceTest : public testing::InWorkDir {};

// H = 0.5 km, DK = 100, C0 = 1, DREF = 10 throughout. The mask "3333",
// "2112", "2112" has an open-boundary row I = 1 and closed-boundary ends.
TEST_F(MassBalanceTest, FieldInputOfEachTerm) {
  const std::vector<std::string> open_row = {"3333", "2112", "2112"};
  const std::vector<std::string> water = {"1111", "1111", "1111"};
  // A diffusive or advective line along J on row 1 (inward knots in row 2,
  // sign -1), and along I on column 1 (inward knots in column 2).
  const BoundaryLineRecord along_j{1, 1, 0, 1, 1, 3, 0.0f, 2};
  const BoundaryLineRecord advective_along_j{1, 1, 0, 1, 1, 3, 0.0f, 1};
  const BoundaryLineRecord advective_along_i{1, 1, 1, 0, 1, 2, 0.0f, 1};
  const std::vector<BalanceCase> cases = {
      // Six cells of excess 1 decaying: 6 * 0.25 * 1e-5 * 86400 * DREF.
      {"uniform field", water, {2, 2, 2}, 1.0e-5f, {}, {}, {}, {}, 12.96f},
      // The land knot (2, 2) takes four of the six cells out.
      {"land knot",
       {"1111", "1011", "1111"},
       {2, 2, 2},
       1.0e-5f,
       {},
       {},
       {},
       {},
       4.32f},
      // Relative depth 2 at every knot doubles the decay.
      {"depth weighted decay",
       water,
       {2, 2, 2},
       1.0e-5f,
       {},
       {},
       20.0f,
       {},
       25.92f},
      // Four knots, each -DK * 8.64e-6 * (5 - 3), times DREF.
      {"diffusive line",
       open_row,
       {5, 3, 2},
       0.0f,
       {along_j},
       {},
       {},
       {},
       -0.06912f},
      // Row 2 as a line: its knots of code 1 are passed over, the two of code
      // 2 diffuse toward row 3.
      {"diffusive line over computational knots",
       open_row,
       {5, 3, 2},
       0.0f,
       {{2, 1, 0, 1, 1, 3, 0.0f, 2}},
       {},
       {},
       {},
       -0.01728f},
      // Along J the current across the line is U: 4 * (5 - 1) * 2 * 0.432.
      {"advective line along J",
       open_row,
       {5, 3, 2},
       0.0f,
       {advective_along_j},
       std::pair{2.0f, 7.0f},
       {},
       {},
       -138.24f},
      // Along I it is V: (4 + 2 + 1) * 7 * 0.432.
      {"advective line along I",
       open_row,
       {5, 3, 2},
       0.0f,
       {advective_along_i},
       std::pair{2.0f, 7.0f},
       {},
       {},
       -211.68f},
      // Row 3 is land, so the inward knots lie in row 1 and the sign is +1.
      {"land inward knot",
       {"1111", "3333", "0000"},
       {3, 5, 9},
       0.0f,
       {{2, 1, 0, 1, 1, 3, 0.0f, 1}},
       std::pair{2.0f, 7.0f},
       {},
       {},
       138.24f},
      {"advective line without currents",
       open_row,
       {5, 3, 2},
       0.0f,
       {advective_along_j},
       {},
       {},
       {},
       0.0f},
      // The currents are weighted by the relative depth 2.
      {"advective line with depths",
       open_row,
       {5, 3, 2},
       0.0f,
       {advective_along_j},
       std::pair{2.0f, 7.0f},
       20.0f,
       {},
       -276.48f},
      // The largest boundary value near (2, 2) is 5: (5 - 1) * 3 * 0.5 * 10 *
      // 0.864 leaves; the inflow is not counted.
      {"outflow near the boundary",
       open_row,
       {5, 3, 2},
       0.0f,
       {},
       {},
       {},
       {{2, 2, -3.0f}, {1, 1, 5.0f}},
       51.84f},
      // Only negative concentrations: CM = 0.
      {"outflow of negative concentrations",
       open_row,
       {-2, -2, -2},
       0.0f,
       {},
       {},
       {},
       {{2, 2, -1.0f}},
       -4.32f},
      // At the grid corner the block knots off the grid are passed over.
      {"outflow at the grid corner",
       open_row,
       {5, 3, 2},
       0.0f,
       {},
       {},
       {},
       {{1, 1, -1.0f}},
       17.28f},
      {"outflow far from the boundary",
       water,
       {2, 2, 2},
       0.0f,
       {},
       {},
       {},
       {{2, 2, -1.0f}},
       0.0f,
       "\nA flow-point (F-point) is far from the boundary.\n"
       "This may cause an error in the mass balance.\n"},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Basin basin;
    basin.mask = c.mask;
    basin.Write();
    const common::GridDims g = basin.Dims();
    testing::WriteFieldFile("REZUL1.AUX", g, {{c.decay, ByRow(g, c.rows)}});
    if (!c.lines.empty()) testing::WriteBoundaryLines(c.lines);
    if (c.currents)
      testing::WriteCurrents(g, c.currents->first, c.currents->second);
    if (c.depth) testing::WriteDepths(g, *c.depth);
    if (!c.flows.empty()) testing::WriteFlowPoints(c.flows);
    Decomposed run;
    run.Run();
    ASSERT_EQ(run.d->nfld, 1);
    EXPECT_NEAR(run.d->field_input(1), c.input, 1e-5 * std::fabs(c.input));
    EXPECT_NE(run.Console().find(c.console), std::string::npos)
        << run.Console();
  }
}

TEST_F(MassBalanceTest, KnotsOffTheGridAreRunTimeErrors) {
  struct OffGridCase {
    const char* name;
    std::vector<std::string> mask;
    std::vector<BoundaryLineRecord> lines;
    std::vector<FlowPointRecord> flows;
  };
  const std::vector<OffGridCase> cases = {
      // Step 4 of the line reaches (1, 5) on a grid of NY = 4.
      {"line knot",
       {"3333", "2112", "2112"},
       {{1, 1, 0, 1, 1, 4, 0.0f, 2}},
       {}},
      // Row 2 is land, so the inward knot would be row 0.
      {"inward knot",
       {"3333", "0000", "1111"},
       {{1, 1, 0, 1, 1, 3, 0.0f, 2}},
       {}},
      {"flow point", {"3333", "2112", "2112"}, {}, {{0, 2, -1.0f}}},
  };
  for (const OffGridCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Basin basin;
    basin.mask = c.mask;
    basin.Write();
    const common::GridDims g = basin.Dims();
    testing::WriteFieldFile("REZUL1.AUX", g, {{0.0f, Uniform(g, 2.0f)}});
    if (!c.lines.empty()) testing::WriteBoundaryLines(c.lines);
    if (!c.flows.empty()) testing::WriteFlowPoints(c.flows);
    Decomposed run;
    try {
      run.Run();
      ADD_FAILURE() << "no run-time error";
    } catch (const common::RunTimeError& e) {
      EXPECT_EQ(e.kind(), common::ErrorKind::kIndexOutOfBounds);
    }
  }
}

// The point-source total from the records of ZATON.BAU: F0 = DK * DREF *
// 8.64e-6 = 0.00864 for type 0, over the relative depth 2 when TOPOGH.AUX
// holds 20 m; ULAZ.AUX for a positive type; the value itself for a negative
// one.
TEST_F(MassBalanceTest, PointSourceInputs) {
  struct SourceCase {
    const char* name;
    std::vector<common::PointSourceRecord> sources;
    std::optional<float> depth;
    bool ulaz;
    float total;
    bool flag;
  };
  const std::vector<SourceCase> cases = {
      {"negative type", {{2, 2, 5.0f, -1}}, {}, false, 5.0f, true},
      {"negative type, no input", {{2, 2, 0.0f, -1}}, {}, false, 0.0f, false},
      {"type 0", {{2, 2, 1000.0f, 0}}, {}, false, 8.64f, true},
      {"type 0 over the depth",
       {{2, 2, 1000.0f, 0}},
       20.0f,
       false,
       4.32f,
       true},
      // The factors of ULAZ.AUX go to the sources of positive type in order.
      {"positive types",
       {{2, 2, 99.0f, 3}, {2, 3, 1.0f, -1}, {3, 3, 99.0f, 1}},
       {},
       true,
       7.5f + 1.0f + 0.25f,
       true},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Basin basin;
    basin.sources = c.sources;
    basin.Write();
    if (c.depth) testing::WriteDepths(basin.Dims(), *c.depth);
    const std::vector<float> factors = {7.5f, 0.25f};
    if (c.ulaz) common::WriteInputFactorList("ULAZ.AUX", {2, 0}, factors);
    Decomposed run;
    run.Run();
    EXPECT_NEAR(run.state->point_source_total, c.total, 1e-5 * c.total);
    EXPECT_EQ(run.state->point_source_flag, c.flag);
    EXPECT_EQ(run.d->nps, static_cast<int32_t>(c.sources.size()));
  }
}

// A type-0 source at depth 0, or depths with DREF = 0, end the run with one
// line instead of dividing by zero; a positive type without ULAZ.AUX is the
// run-time error of its OPEN.
TEST_F(MassBalanceTest, PointSourceInputsThatCannotBeFormed) {
  Basin basin;
  basin.sources = {{2, 3, 1000.0f, 0}};
  basin.Write();
  common::RecordWriter topogh = common::RecordWriter::CreateNew("TOPOGH.AUX");
  common::GridDims g = basin.Dims();
  testing::Field depth = testing::Uniform(g, 20.0f);
  depth[static_cast<size_t>(common::KnotIndex(g, 2, 3) - 1)] = 0.0f;
  common::WriteDepthField(topogh, g, depth);
  topogh.Close();
  harness::RunResult result = RunLoadfit();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out,
            "The point source at the grid knot   2,   3 lies at depth 0.\n");
  EXPECT_FALSE(dir_.Exists("INFORM5.AUX"));

  dir_.Remove("ZATON.BAU");
  dir_.Remove("PREGLED.AUX");
  basin.params.dref = 0.0f;
  basin.Write();
  result = RunLoadfit();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out,
            "The reference depth is 0: the depths cannot be related to it.\n");
  EXPECT_FALSE(dir_.Exists("INFORM5.AUX"));

  dir_.Remove("ZATON.BAU");
  dir_.Remove("PREGLED.AUX");
  dir_.Remove("TOPOGH.AUX");
  basin.sources = {{2, 3, 1.0f, 2}};
  basin.Write();
  result = RunLoadfit();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("OPEN(ULAZ.AUX) - "), std::string::npos)
      << result.err;
  EXPECT_EQ(result.err.find("READ"), std::string::npos) << result.err;
}

// The field loop: which blocks become the point-source field and which the
// columns of the FieldMatrix. Every block is uniform, so the column of a field
// holds its excess over C0 = 1 at both B-points.
TEST_F(MassBalanceTest, FieldLoopOverTheFiles) {
  struct LoopCase {
    const char* name;
    bool point_source;  // ZATON.BAU holds one point source of negative type
    std::vector<std::pair<int, std::vector<float>>> files;  // digit, blocks
    const char* garbled = nullptr;  // REZUL1.AUX holds this after its blocks
    int32_t nps;
    int32_t nfld;
    std::vector<double> columns;  // excess of each column
    double taken_off;             // what the point-source field took off
  };
  const std::vector<LoopCase> cases = {
      {"groups only", false, {{1, {2, 3}}}, nullptr, 0, 2, {1, 2}, 0},
      {"first block is the point-source field",
       true,
       {{1, {2, 3}}},
       nullptr,
       1,
       2,
       {2},
       1},
      // REZUL0.AUX makes NPS 1; its second block is column 1.
      {"REZUL0.AUX", false, {{0, {4, 5}}, {1, {6}}}, nullptr, 1, 3, {4, 5}, 3},
      {"REZUL0.AUX and REZUL1.AUX missing",
       false,
       {{2, {2}}},
       nullptr,
       0,
       0,
       {},
       0},
      // REZUL2.AUX is missing, so REZUL3.AUX is never read.
      {"gap in the names", false, {{1, {2}}, {3, {7}}}, nullptr, 0, 1, {1}, 0},
      // A header that cannot be read ends REZUL1.AUX; REZUL2.AUX follows.
      {"garbled header",
       false,
       {{1, {2}}, {2, {5}}},
       "  bad header\r\n",
       0,
       2,
       {1, 4},
       0},
      {"five blocks then three",
       false,
       {{1, {2, 3, 4, 5, 6}}, {2, {7, 8, 9}}},
       nullptr,
       0,
       8,
       {1, 2, 3, 4, 5, 6, 7, 8},
       0},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Basin basin;
    basin.bpoints = {{2, 2, 10.0f, 1, {}}, {3, 3, 20.0f, 2, {}}};
    if (c.point_source) basin.sources = {{2, 3, 5.0f, -1}};
    basin.Write();
    const common::GridDims g = basin.Dims();
    for (const auto& [digit, values] : c.files) {
      std::vector<Block> blocks;
      for (const float v : values) blocks.push_back({1.0e-5f, Uniform(g, v)});
      const std::string name = "REZUL" + std::to_string(digit) + ".AUX";
      testing::WriteFieldFile(name, g, blocks);
      if (digit == 1 && c.garbled) {
        dir_.Write(name, dir_.Read(name) + c.garbled +
                             dir_.Read(name));  // a later block is never read
      }
    }
    Decomposed run;
    run.Run();
    EXPECT_EQ(run.d->nps, c.nps);
    EXPECT_EQ(run.d->nfld, c.nfld);
    EXPECT_DOUBLE_EQ(run.d->bvalue(1), 10.0 - c.taken_off);
    EXPECT_DOUBLE_EQ(run.d->bvalue(2), 20.0 - c.taken_off);
    for (size_t k = 0; k < c.columns.size(); ++k) {
      const int32_t col = static_cast<int32_t>(k) + 1;
      EXPECT_DOUBLE_EQ(run.d->Matrix(1, col), c.columns[k]) << col;
      EXPECT_DOUBLE_EQ(run.d->Matrix(2, col), c.columns[k]) << col;
    }
    EXPECT_EQ(run.d->Matrix(1, static_cast<int32_t>(c.columns.size()) + 1),
              0.0);
  }
}

}  // namespace
}  // namespace loadfit
