// A whole source-load cycle on a small basin: LOADFIT's first run, a next
// batch and the decomposition, with the unit-load fields of every batch made
// by hand from the B-points that the batch hands out. The B-point values are
// the point-source field plus the group fields with known weights, and the
// decomposition must recover those weights and their loads.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "common/grid.h"
#include "common/knot_code_grid.h"
#include "common/records.h"
#include "concentration/loadfit/tests/source_basin.h"
#include "platform/platform.h"
#include "testing/harness.h"

namespace loadfit {
namespace {

constexpr int32_t kNx = 5;
constexpr int32_t kNy = 9;
constexpr float kC0 = 2.0f;  // C0 of SourceBasin's parameter record
const common::GridDims kDims{kNx, kNy, kNx* kNy};

// The B-points, all on row I = 1 so that each takes the source knot (2, J),
// and their groups: group 3 has two B-points, so there are fewer group
// fields than B-points.
struct BPointAt {
  int32_t j;
  int32_t group;
};
const std::vector<BPointAt> kBPoints = {{2, 1}, {3, 2}, {4, 3}, {5, 3},
                                        {6, 4}, {7, 5}, {8, 6}};
// The weight of each group's unit-load field in the observed field.
const std::vector<double> kWeights = {1.5, 2.0, 0.5, 3.0, 1.0, 2.5};

// Excess over C0 of every knot, at KnotIndex - 1. All the values are binary
// fractions that the (5E12.6) rows hold exactly.
using Excess = std::vector<double>;

double& At(Excess& e, int32_t i, int32_t j) {
  return e[static_cast<size_t>(common::KnotIndex(kDims, i, j) - 1)];
}

// The unit-load field of a group whose B-points lie at (1, J), J in `js`: 1
// at each B-point, 0.5 at its source knot and 0.25 at the frame knots beside
// it that are no B-point of the group.
Excess GroupField(const std::vector<int32_t>& js) {
  Excess e(static_cast<size_t>(kDims.nxy), 0.0);
  for (const int32_t j : js) {
    for (const int32_t side : {j - 1, j + 1}) At(e, 1, side) = 0.25;
  }
  for (const int32_t j : js) {
    At(e, 1, j) = 1.0;
    At(e, 2, j) = 0.5;
  }
  return e;
}

// The point-source field: 0.125 along the two upper rows, 0.375 at (3, 5).
Excess PointSourceField() {
  Excess e(static_cast<size_t>(kDims.nxy), 0.0);
  for (int32_t j = 2; j <= 8; ++j) At(e, 1, j) = At(e, 2, j) = 0.125;
  At(e, 3, 5) = 0.375;
  return e;
}

std::vector<int32_t> GroupKnots(int32_t group) {
  std::vector<int32_t> js;
  for (const BPointAt& b : kBPoints) {
    if (b.group == group) js.push_back(b.j);
  }
  return js;
}

// The observed field: the point-source field plus the weighted group fields.
Excess ObservedField() {
  Excess e = PointSourceField();
  for (size_t g = 0; g < kWeights.size(); ++g) {
    const Excess f = GroupField(GroupKnots(static_cast<int32_t>(g) + 1));
    for (size_t k = 0; k < e.size(); ++k) e[k] += kWeights[g] * f[k];
  }
  return e;
}

std::string Decimal(double v) {
  std::ostringstream text;
  text.precision(10);
  text << v;
  return text.str();
}

// ZATOM.AUX with the B-points and one point source of negative type, and the
// observed field as REZUL.AUX. The B-point values are what the fit matches
// with the excess of the fields over C0: the observed excess. No FLOFLX.AUX,
// so the point source takes the first source slot.
void WriteModelInput(const harness::WorkDir& dir) {
  SourceBasin basin(kNx, kNy);
  Excess observed = ObservedField();
  for (const BPointAt& b : kBPoints) {
    basin.AddBPoint(1, b.j, Decimal(At(observed, 1, b.j)), b.group);
  }
  basin.AddSource(3, 5, "5.0", -1);
  basin.rezul_decay = 1.0e-5f;
  basin.c = [observed](int32_t i, int32_t j) mutable {
    return static_cast<float>(kC0 + At(observed, i, j));
  };
  basin.Write(dir);
}

// The groups of ZATOX.AUX: for each group of the batch, the J of its
// B-points, or {0} for the point-source group.
std::map<int32_t, std::vector<int32_t>> BatchGroups() {
  common::RecordReader in = common::RecordReader::Open("ZATOX.AUX");
  common::GridDims dims;
  float h = 0;
  common::ReadKnotCodeHeader(in, dims, h);
  common::SkipKnotCodeMask(in, dims);
  EXPECT_TRUE(in.SkipRecord());  // the parameter record
  const common::ModelCounts counts = common::ReadModelCounts(in, 6);
  const int32_t nr = counts.values[1];
  const int32_t nf = counts.values[4];
  std::map<int32_t, std::vector<int32_t>> groups;
  for (int32_t n = 1; n <= nr; ++n) {
    const common::GroupSourceRecord r = common::ReadGroupSourceRecord(in);
    groups[r.group].push_back(n <= nf ? 0 : r.bpoint_j);
  }
  EXPECT_EQ(static_cast<int32_t>(groups.size()), counts.values[5]);
  return groups;
}

// What CONCSOLV and UNITFLD leave for the batch in ZATOX.AUX: one block per
// group, in group order, in `name`; ZATOX.AUX is used up.
void SolveBatch(const std::map<int32_t, std::vector<int32_t>>& groups,
                const std::string& name) {
  common::RecordWriter out = common::RecordWriter::CreateNew(name);
  for (const auto& [group, js] : groups) {
    const Excess e =
        js == std::vector<int32_t>{0} ? PointSourceField() : GroupField(js);
    std::vector<float> field;
    for (const double v : e) field.push_back(static_cast<float>(kC0 + v));
    common::WriteConcentrationBlock(out, kDims, {kC0, 4.0f, 1.0e-5f, group},
                                    field);
  }
  out.Close();
  EXPECT_TRUE(platform::DeleteFile("ZATOX.AUX"));
}

std::string Golden(const std::string& name) {
  return harness::ReadFile(std::string(LOADFIT_TEST_DATA) + "/cycle/" + name);
}

TEST(DecompositionCycleTest, RecoversTheGroupWeightsOfTheObservedField) {
  harness::CurrentWorkDir dir;
  WriteModelInput(dir);

  // First run: the point source and groups 1 to 4 go to the first batch,
  // groups 5 and 6 are deferred.
  harness::RunResult run = RunLoadfit(dir);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  using Groups = std::map<int32_t, std::vector<int32_t>>;
  const Groups first = BatchGroups();
  EXPECT_EQ(first,
            (Groups{{1, {0}}, {2, {2}}, {3, {3}}, {4, {4, 5}}, {5, {6}}}));
  ASSERT_TRUE(dir.Exists("OPERAT.AUX"));
  SolveBatch(first, "REZUL1.AUX");

  // Next batch: groups 5 and 6 as groups 1 and 2.
  run = RunLoadfit(dir, "");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const Groups second = BatchGroups();
  EXPECT_EQ(second, (Groups{{1, {7}}, {2, {8}}}));
  EXPECT_FALSE(dir.Exists("OPERAT.AUX"));
  SolveBatch(second, "REZUL2.AUX");

  // Decomposition.
  run = RunLoadfit(dir, "");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "\nThe number of point sources is  1 and their total input is "
            ".50E+01 kg/day.\n\n");
  // The weights: the point-source field's 1.0, then the six group weights.
  std::vector<double> weights = {1.0};
  weights.insert(weights.end(), kWeights.begin(), kWeights.end());
  std::vector<std::string> tezine =
      common::FormatRecords("(2I4,E11.4)", {7, 6, kC0});
  for (const std::string& line :
       common::FormatRecords("(10E10.4)", {weights})) {
    tezine.push_back(line);
  }
  EXPECT_EQ(dir.Read("TEZINE.AUX"), harness::CrLfRecords(tezine));
  // The loads: a group field's input is 2.16 kg/day per unit of its excess
  // summed over the cells (H = 0.5, DECAY = 1e-5, DREF = 10), 2.7 for a
  // B-point's field, 2.565 next to the grid corner, 4.86 for group 3, whose
  // load 2.43 is shared 1.125 : 1.375. The point-source field's input is
  // 3.645 and the loads add up to 28.89.
  EXPECT_EQ(dir.Read("INFORM5.AUX"), Golden("INFORM5.AUX"));
  EXPECT_EQ(dir.Read("IZLAZ.AUX"), Golden("IZLAZ.AUX"));
  EXPECT_EQ(dir.Read("TEZINE.AUX"), Golden("TEZINE.AUX"));
}

}  // namespace
}  // namespace loadfit
