// Whole-program tests of LOADFIT's next batch and of the choice of branch:
// the batches of a whole cycle, the renumbering of OPERAT.AUX, and what a
// batch that cannot be written leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/knot_code_grid.h"
#include "common/records.h"
#include "concentration/loadfit/tests/source_basin.h"
#include "testing/harness.h"

namespace loadfit {
namespace {

using harness::CrLfRecords;

// The B-point records of a ZATOX.AUX: B-point knot and group in the batch.
struct BatchRecord {
  int32_t i;
  int32_t j;
  int32_t group;
};
std::vector<BatchRecord> BPointRecords(const std::string& zatox) {
  common::RecordReader in = common::RecordReader::FromText(zatox, "ZATOX.AUX");
  common::GridDims dims;
  float h = 0;
  common::ReadKnotCodeHeader(in, dims, h);
  common::SkipKnotCodeMask(in, dims);
  (void)in.ReadLineOrThrow();
  const common::ModelCounts counts = common::ReadModelCounts(in, 6);
  std::vector<BatchRecord> records;
  for (int32_t k = 0; k < counts.values[1]; ++k) {
    const common::GroupSourceRecord r = common::ReadGroupSourceRecord(in);
    if (k >= counts.values[4])
      records.push_back({r.bpoint_i, r.bpoint_j, r.group});
  }
  return records;
}

std::string CountRecord(const std::string& zatox, int32_t ny) {
  common::RecordReader in = common::RecordReader::FromText(zatox, "ZATOX.AUX");
  std::string line;
  for (int32_t k = 0; k < 2 + 4 * common::MaskRecordsPerRow(ny); ++k) {
    (void)in.ReadLine(line);
  }
  return in.ReadLineOrThrow();
}

// Runs LOADFIT and moves the ZATOX.AUX it wrote out of the way, as the
// solver's run would; returns that ZATOX.AUX.
std::string RunBatch(const harness::WorkDir& dir, std::string_view input = "") {
  const harness::RunResult result = RunLoadfit(dir, input);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::string zatox = dir.Read("ZATOX.AUX");
  dir.Remove("ZATOX.AUX");
  return zatox;
}

TEST(NextBatchTest, FourteenGroupsWithTheSlotTakeThreeBatches) {
  // One point source takes the slot; B-point groups 1 to 14 on row 1. With
  // NY = 100 every mask row takes two records, which each pass over the
  // files must count.
  harness::WorkDir dir;
  SourceBasin basin(4, 100);
  for (int32_t g = 1; g <= 14; ++g) basin.AddBPoint(1, g + 1, "1.0", g);
  basin.AddSource(2, 8, "2.0", -1);
  basin.Write(dir);

  std::vector<std::string> batches;
  batches.push_back(RunBatch(dir, "Y\n"));
  ASSERT_TRUE(dir.Exists("OPERAT.AUX"));
  batches.push_back(RunBatch(dir));
  // Groups 10 to 14 of the first run are back in OPERAT.AUX as 6 to 10.
  std::string operat;
  for (int32_t g = 10; g <= 14; ++g) {
    operat += "   1  " + common::FormatInteger(g + 1, 2) + "  .1000E+01" +
              common::FormatInteger(g - 4, 4) +
              "  .0000E+00  .0000E+00  .1667E+00\r\n";
  }
  EXPECT_EQ(dir.Read("OPERAT.AUX"), operat);
  batches.push_back(RunBatch(dir));
  EXPECT_FALSE(dir.Exists("OPERAT.AUX"));

  EXPECT_EQ(CountRecord(batches[0], 100), "   0   5   0   0   1   5");
  EXPECT_EQ(CountRecord(batches[1], 100), "   0   5   0   0   0   5");
  EXPECT_EQ(CountRecord(batches[2], 100), "   0   5   0   0   0   5");

  // Every B-point group reaches exactly one batch, as groups 1 to 5 there.
  std::set<std::pair<int32_t, int32_t>> seen;
  for (size_t b = 0; b < batches.size(); ++b) {
    for (const BatchRecord& r : BPointRecords(batches[b])) {
      EXPECT_TRUE(seen.insert({r.i, r.j}).second) << r.i << "," << r.j;
      // Knot J = group of the first run + 1; batch b starts at group 5b.
      EXPECT_EQ(r.j, r.group + 5 * static_cast<int32_t>(b)) << "batch " << b;
    }
  }
  EXPECT_EQ(seen.size(), 14u);

  // The first run copies the header and the mask records of ZATON.BAU as
  // 80-column lines; a next batch writes them anew, without trailing blanks.
  const std::string frame(100, '2');
  const std::string inside = "2" + std::string(98, '1') + "2";
  std::vector<std::string> head = {"   4 100  .5000E+00"};
  for (const std::string& row : {frame, inside, inside, frame}) {
    head.push_back(row.substr(0, 80));
    head.push_back(row.substr(80));
  }
  std::vector<std::string> copied_head;
  for (const std::string& line : head) copied_head.push_back(Pad80(line));
  EXPECT_EQ(batches[0].substr(0, batches[0].find("    .15")),
            CrLfRecords(copied_head));
  EXPECT_EQ(batches[1].substr(0, batches[1].find("    .15")),
            CrLfRecords(head));
}

// The cycle's ZATON.BAU from a first run of six groups, with OPERAT.AUX
// replaced by `operat`.
void PrepareNextBatch(const harness::WorkDir& dir, const std::string& operat,
                      SourceBasin basin = SourceBasin()) {
  for (int32_t g = 1; g <= 6; ++g) basin.AddBPoint(1, 2 * g, "1.0", g);
  basin.Write(dir);
  (void)RunBatch(dir, "Y\n");
  dir.Remove("OPERAT.AUX");
  dir.Write("OPERAT.AUX", operat);
}

TEST(NextBatchTest, DeferredGroupsAreRenumberedFromTheFirstRecord) {
  struct Case {
    const char* what;
    std::string operat;
    std::string counts;
    std::vector<std::string> records;
    std::string left;  // OPERAT.AUX afterwards ("" when deleted)
  };
  const std::string r = "  .5000E+00";
  const std::vector<Case> cases = {
      {"empty OPERAT.AUX", "", "   0   0   0   0   0   1", {}, ""},
      {"groups 6, 7 and 8",
       "1 3 2.0 6 0.1 0.2 0.5\n1 5 6.0 6 0 0 0.5\n1 7 1.0 7 0 0 0.5\n"
       "1 9 1.0 8 0 0 -0.5\n",
       "   0   4   0   0   0   3",
       {"   2   3  .2500E+00   1  .1000E+00  .2000E+00   1   3" + r,
        "   2   5  .7500E+00   1  .0000E+00  .0000E+00   1   5" + r,
        "   2   7  .1000E+01   2  .0000E+00  .0000E+00   1   7" + r,
        "   2   9  .1000E+01   3  .0000E+00  .0000E+00   1   9 -.5000E+00"},
       ""},
      // Group 11 has no free neighbour but waits for a later batch all the
      // same; group 16 is kept too.
      {"groups 6 to 11 and 16",
       "1 3 1.0 6 0 0 0.5\n1 5 1.0 7 0 0 0.5\n1 7 1.0 8 0 0 0.5\n"
       "1 9 1.0 9 0 0 0.5\n1 11 1.0 10 0 0 0.5\n4 1 1.0 11 0 0 0.5\n"
       "1 13 1.0 16 0 0 0.5\n",
       "   0   5   0   0   0   5",
       {"   2   3  .1000E+01   1  .0000E+00  .0000E+00   1   3" + r,
        "   2   5  .1000E+01   2  .0000E+00  .0000E+00   1   5" + r,
        "   2   7  .1000E+01   3  .0000E+00  .0000E+00   1   7" + r,
        "   2   9  .1000E+01   4  .0000E+00  .0000E+00   1   9" + r,
        "   2  11  .1000E+01   5  .0000E+00  .0000E+00   1  11" + r},
       CrLfRecords({"   4   1  .1000E+01   6  .0000E+00  .0000E+00" + r,
                    "   1  13  .1000E+01  11  .0000E+00  .0000E+00" + r})},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    PrepareNextBatch(dir, c.operat);
    const std::string zatox = RunBatch(dir);
    EXPECT_EQ(CountRecord(zatox, 14), c.counts) << c.what;
    std::vector<std::string> records;
    common::RecordReader in =
        common::RecordReader::FromText(zatox, "ZATOX.AUX");
    std::string line;
    for (int k = 0; k < 7; ++k) (void)in.ReadLine(line);
    while (in.ReadLine(line)) records.push_back(line);
    EXPECT_EQ(records, c.records) << c.what;
    EXPECT_EQ(dir.Read("OPERAT.AUX"), c.left) << c.what;
    EXPECT_EQ(dir.Exists("OPERAT.AUX"), !c.left.empty()) << c.what;
    EXPECT_FALSE(dir.Exists("OPERAT.NEW")) << c.what;
  }
}

TEST(NextBatchTest, BatchThatCannotBeWrittenKeepsOperatAux) {
  struct Case {
    const char* what;
    std::string operat;
    bool zatox_exists;
    std::string statement;
  };
  const std::vector<Case> cases = {
      {"ZATOX.AUX still there", "1 3 1.0 6 0 0 0.5\n1 5 1.0 12 0 0 0.5\n", true,
       "OPEN(ZATOX.AUX)"},
      {"B-point off the grid", "1 3 1.0 6 0 0 0.5\n9 5 1.0 7 0 0 0.5\n", false,
       "KNOT(9,5)"},
      {"letters in a record", "1 3 1.0 6 0 0 0.5\n1 5 x 7 0 0 0.5\n", false,
       "READ(OPERAT.AUX)"},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    PrepareNextBatch(dir, c.operat);
    if (c.zatox_exists) dir.Write("ZATOX.AUX", "solver's input\r\n");
    const harness::RunResult result = RunLoadfit(dir);
    EXPECT_EQ(result.exit_code, 1) << c.what;
    EXPECT_NE(result.err.find(c.statement), std::string::npos)
        << c.what << result.err;
    EXPECT_NE(result.err.find("concentration/loadfit/"), std::string::npos)
        << c.what << result.err;
    EXPECT_EQ(dir.Read("OPERAT.AUX"), c.operat) << c.what;
    EXPECT_EQ(dir.Read("ZATOX.AUX"), c.zatox_exists ? "solver's input\r\n" : "")
        << c.what;
    EXPECT_FALSE(dir.Exists("OPERAT.NEW")) << c.what;
  }
}

TEST(BranchTest, FilesPresentChooseTheBranch) {
  struct Case {
    const char* what;
    bool bau;            // a first run's ZATON.BAU
    bool bau_read_only;  // ... that cannot be written
    bool operat;         // an OPERAT.AUX of one deferred group
    std::string branch;  // "first run", "next batch" or "decomposition"
  };
  const std::vector<Case> cases = {
      {"no ZATON.BAU", false, false, false, "first run"},
      {"ZATON.BAU and OPERAT.AUX", true, false, true, "next batch"},
      {"read-only ZATON.BAU and OPERAT.AUX", true, true, true, "next batch"},
      {"ZATON.BAU alone", true, false, false, "decomposition"},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    if (c.bau) PrepareNextBatch(dir, "1 3 1.0 6 0 0 0.5\n");
    if (!c.operat) dir.Remove("OPERAT.AUX");
    if (c.bau_read_only) {
      const std::string bau = dir.Read("ZATON.BAU");
      dir.Remove("ZATON.BAU");
      dir.Write("ZATON.BAU", bau);
      ASSERT_EQ(::chmod(dir.PathOf("ZATON.BAU").c_str(), 0444), 0);
    }
    dir.Remove("ZATOM.AUX");  // only a first run reads it
    const harness::RunResult result = RunLoadfit(dir);
    const bool first_run =
        result.err.find("OPEN(ZATOM.AUX)") != std::string::npos;
    const bool next_batch = dir.Exists("ZATOX.AUX");
    const std::string branch = first_run    ? "first run"
                               : next_batch ? "next batch"
                                            : "decomposition";
    EXPECT_EQ(branch, c.branch) << c.what << result.err;
  }
}

}  // namespace
}  // namespace loadfit
