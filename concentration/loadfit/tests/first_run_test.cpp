// Whole-program tests of LOADFIT's first run: the files of the first batch
// byte for byte, the point-source slot, the group check, the attachment of
// B-points, the background test, the inflow groups and the early ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/depth_field.h"
#include "common/records.h"
#include "concentration/loadfit/tests/source_basin.h"
#include "testing/harness.h"

namespace loadfit {
namespace {

using harness::CrLfRecords;

// A console record of 70 characters as the screen shows it: without its
// carriage control, with its line end.
std::string Shown70(std::string record) {
  // Shorter text is padded with blanks to 70 characters. Dropping the first one, the carriage
  // control, leaves 69 on the screen, so trailing blanks count in the comparisons.
  record.resize(70, ' ');
  return record.substr(1) + "\n";
}

// The files the first run may leave.
const std::vector<std::string> kProducts = {
    "ZATON.BAU", "ZATOX.AUX", "OPERAT.AUX", "PREGLED.AUX", "ZATON.AUX"};

std::vector<std::string> ProductsLeft(const harness::WorkDir& dir) {
  std::vector<std::string> left;
  // The names come back in the order of kProducts, and an empty list means that the run left none
  // of its files behind.
  for (const std::string& name : kProducts) {
    if (dir.Exists(name)) left.push_back(name);
  }
  return left;
}

// Six groups on row 1: group 1 of two B-points (values 2 and 6), groups 2 to
// 6 of one, and a B-point of no group; the first B-point's knot is a source
// knot (4).
SourceBasin SixGroups() {
  // The B-points of a group number above 0 lie on the boundary row 1, so the one free neighbour of
  // (1, J) is (2, J). Tests that add sources, inflows or further B-points start from this basin
  // and rely on its group numbers and its order of records.
  SourceBasin basin;
  basin.SetCode(1, 2, '4');
  basin.AddBPoint(1, 2, "2.0", 1, "0.1 0.2");
  basin.AddBPoint(1, 3, "6.0", 1);
  basin.AddBPoint(1, 5, "1.0", 2);
  basin.AddBPoint(1, 7, "1.5", 3);
  basin.AddBPoint(1, 9, "2.5", 4);
  basin.AddBPoint(1, 11, "3.5", 5);
  basin.AddBPoint(1, 13, "4.5", 6, "-1.0 7.0");
  basin.AddBPoint(4, 6, "9.0", 0);
  return basin;
}

TEST(FirstRunTest, SixGroupsFillTheFirstBatchAndDeferTheSixth) {
  harness::WorkDir dir;
  const SourceBasin basin = SixGroups();
  basin.Write(dir);
  const harness::RunResult result = RunLoadfit(dir);
  ASSERT_EQ(result.exit_code, 0) << result.err;

  // The 4 that SixGroups puts at (1, 2) must come out as 2 in both files, so the first mask row
  // looks like the last one.
  const std::string mask_without_4 = "22222222222222";
  EXPECT_EQ(
      dir.Read("ZATON.BAU"),
      CrLfRecords({"   4  14  .5000E+00", mask_without_4, "21111111111112",
                   "21111111111112", mask_without_4,
                   "    .150000E+01    .300000E-05    .200000E+01"
                   "    .100000E+02",
                   "   8   0   3   3   3", Pad80("1 2 2.0 1 0.1 0.2"),
                   Pad80("1 3 6.0 1 0.0 0.0"), Pad80("1 5 1.0 2 0.0 0.0"),
                   Pad80("1 7 1.5 3 0.0 0.0"), Pad80("1 9 2.5 4 0.0 0.0"),
                   Pad80("1 11 3.5 5 0.0 0.0"), Pad80("1 13 4.5 6 -1.0 7.0"),
                   Pad80("4 6 9.0 0 0.0 0.0")}));

  // Ratio (9 - 8) / (8 - 2) for every B-point; group 1 shares 2:6.
  const std::string r = "  .1667E+00";
  // The count record says six source records in five groups: group 1 brings two records, groups 2
  // to 5 one each. The shares of group 1 are 2 / (2 + 6) = .25 and 6 / 8 = .75; a B-point alone in
  // its group gets 1. The first two columns are the source knot, the two before the ratio the
  // B-point itself.
  EXPECT_EQ(dir.Read("ZATOX.AUX"),
            CrLfRecords(
                {Pad80("   4  14  .5000E+00"), Pad80(mask_without_4),
                 Pad80("21111111111112"), Pad80("21111111111112"),
                 Pad80(mask_without_4),
                 Pad80("    .150000E+01    .300000E-05    .200000E+01"
                       "    .100000E+02"),
                 "   0   6   0   0   0   5",
                 "   2   2  .2500E+00   1  .1000E+00  .2000E+00   1   2" + r,
                 "   2   3  .7500E+00   1  .0000E+00  .0000E+00   1   3" + r,
                 "   2   5  .1000E+01   2  .0000E+00  .0000E+00   1   5" + r,
                 "   2   7  .1000E+01   3  .0000E+00  .0000E+00   1   7" + r,
                 "   2   9  .1000E+01   4  .0000E+00  .0000E+00   1   9" + r,
                 "   2  11  .1000E+01   5  .0000E+00  .0000E+00   1  11" + r}));
  // A deferred record keeps the B-point's knot, its raw value 4.5 and its old group number 6. The
  // source knot and the share are worked out when the next batch reads it: AttachBatch looks for
  // the knot again and NormaliseShares follows for the group.
  EXPECT_EQ(dir.Read("OPERAT.AUX"),
            CrLfRecords({"   1  13  .4500E+01   6 -.1000E+01  .7000E+01" + r}));
  // One record per B-point in the order of ZATOM.AUX, including the deferred group 6 and a 0 for
  // the B-point without a group.
  EXPECT_EQ(dir.Read("PREGLED.AUX"),
            CrLfRecords({"   1", "   1", "   2", "   3", "   4", "   5", "   6",
                         "   0"}));
  EXPECT_FALSE(dir.Exists("ZATON.AUX"));  // no inflows

  // The number shown is that of all six groups, although the first batch holds five of them.
  EXPECT_EQ(result.out,
            "\n\n" +
                Shown70(" The decomposition of the concentration field is a "
                        "time-consuming") +
                Shown70(" process. The user is advised, therefore,  to execute "
                        "this option") +
                Shown70(" after the half-life of considered  substance had "
                        "been optimized.") +
                "\n\nDo you wish the decomposition to be computed? (Y/N): "
                "\n\n\n\nThe number of groups of Bi-points is equal 6.\n");
}

// The record of ZATOX.AUX that the n-th line after its head holds (0: the
// count record).
std::string ZatoxRecord(const harness::WorkDir& dir, int n) {
  // The file is parsed from its text, so no reader keeps ZATOX.AUX open between the calls.
  common::RecordReader in =
      common::RecordReader::FromText(dir.Read("ZATOX.AUX"), "ZATOX.AUX");
  std::string line;
  // Six records come before the counts: the header, four mask rows and the parameters. For n = 0
  // the loop reads seven lines and keeps the last. The 6 therefore fits basins of four rows only.
  for (int k = 0; k <= 6 + n; ++k) {
    // A text instead of a failure lets a test also assert that the file ends at a given record.
    if (!in.ReadLine(line)) return "(missing)";
  }
  return line;
}

// The tail of a record that stands for no B-point: knot (1, 1) and ratio 0 fill the columns that a
// B-point record uses for its own.
const std::string kNoRatio = "   1   1  .0000E+00";

TEST(FirstRunTest, PointSourcesOrTheDistributedInputTakeTheFirstGroup) {
  struct Case {
    const char* what;
    bool two_sources;
    bool input_aux;
    std::string floflx;  // empty: no FLOFLX.AUX
    std::string counts;
    std::vector<std::string> sources;
  };
  // In the count records the second number is that of all source records, the fifth that of the
  // records in the point-source group and the sixth that of the groups. Two point sources and the
  // five B-points of groups 1 to 4 make 7; the single record for INPUT.AUX makes 6.
  const std::vector<Case> cases = {
      {"point sources, no FLOFLX.AUX",
       true,
       false,
       "",
       "   0   7   0   0   2   5",
       {"   2   4  .6000E+01   1  .0000E+00  .0000E+00" + kNoRatio,
        "   3   6  .4000E+01   1  .0000E+00  .0000E+00" + kNoRatio}},
      {"INPUT.AUX alone",
       false,
       true,
       "",
       "   0   6   0   0   1   5",
       {"   1   1  .0000E+00   1  .0000E+00  .0000E+00" + kNoRatio}},
      // Without an inflow no ZATON.AUX is written, so the point sources must
      // reach ZATOX.AUX even though FLOFLX.AUX exists.
      {"FLOFLX.AUX with outflows only",
       true,
       false,
       "5 5 -2.0\r\n",
       "   0   7   0   0   2   5",
       {"   2   4  .6000E+01   1  .0000E+00  .0000E+00" + kNoRatio,
        "   3   6  .4000E+01   1  .0000E+00  .0000E+00" + kNoRatio}},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    SourceBasin basin = SixGroups();
    if (c.two_sources) {
      // The type 1 source is scaled, 2.0 * 3 = 6.0, while the type -1 source below keeps its 4.0.
      // The expected records show both.
      basin.AddSource(2, 4, "2.0", 1);  // times the factor 3 of ULAZ.AUX
      basin.AddSource(3, 6, "4.0", -1);
      dir.Write("ULAZ.AUX", "7 1\r\n3.0\r\n");
    }
    if (c.input_aux) dir.Write("INPUT.AUX", "0\r\n");
    // An empty floflx must leave the file out altogether, because an empty file would be a
    // different case.
    if (!c.floflx.empty()) dir.Write("FLOFLX.AUX", c.floflx);
    basin.Write(dir);
    const harness::RunResult result = RunLoadfit(dir);
    ASSERT_EQ(result.exit_code, 0) << c.what << result.err;
    EXPECT_EQ(ZatoxRecord(dir, 0), c.counts) << c.what;
    // The point-source records come first, so the B-point records start at 1 + nf. With nf = 2
    // they are records 3 to 7.
    const int nf = static_cast<int>(c.sources.size());
    for (int k = 0; k < nf; ++k) {
      EXPECT_EQ(ZatoxRecord(dir, 1 + k), c.sources[k]) << c.what;
    }
    // B-point groups 1 to 4 become groups 2 to 5; 5 and 6 wait.
    EXPECT_EQ(
        ZatoxRecord(dir, 1 + nf),
        "   2   2  .2500E+00   2  .1000E+00  .2000E+00   1   2  .1667E+00")
        << c.what;
    // The last record of the batch is group 4's B-point, now in group 5. The point-source group
    // has used up one of the five places, which pushes group 5 out of this batch.
    EXPECT_EQ(
        ZatoxRecord(dir, 5 + nf),
        "   2   9  .1000E+01   5  .0000E+00  .0000E+00   1   9  .1667E+00")
        << c.what;
    EXPECT_EQ(ZatoxRecord(dir, 6 + nf), "(missing)") << c.what;
    // Deferred groups keep the numbers 5 and 6 here, not the shifted ones. ReadDeferred of the
    // next batch turns them into 5 - 5 + 1 = 1 and 6 - 5 + 1 = 2.
    EXPECT_EQ(dir.Read("OPERAT.AUX"),
              CrLfRecords({"   1  11  .3500E+01   5  .0000E+00  .0000E+00"
                           "  .1667E+00",
                           "   1  13  .4500E+01   6 -.1000E+01  .7000E+01"
                           "  .1667E+00"}))
        << c.what;
    EXPECT_FALSE(dir.Exists("ZATON.AUX")) << c.what;
  }
}

// A type 1 source needs its factor from ULAZ.AUX, which this test does not write. The two cases
// reach the missing file on different paths: without an inflow the sources go to ZATOX.AUX, with
// one to ZATON.AUX.
TEST(FirstRunTest, PositiveTypeWithoutUlazLeavesNoFiles) {
  struct Case {
    const char* what;
    bool inflow;
  };
  for (const Case& c : {Case{"source in ZATOX.AUX", false},
                        Case{"source in ZATON.AUX", true}}) {
    harness::WorkDir dir;
    SourceBasin basin = SixGroups();
    basin.AddSource(3, 6, "4.0", -1);
    // The type 1 source comes second, so one source record precedes the one that fails.
    basin.AddSource(2, 4, "2.0", 1);
    if (c.inflow) dir.Write("FLOFLX.AUX", "2 2 1.0\r\n");
    basin.Write(dir);
    const harness::RunResult result = RunLoadfit(dir);
    // A run-time error ends with exit code 1, unlike the refusals with a message in the tests
    // below, which end with 0.
    EXPECT_EQ(result.exit_code, 1) << c.what;
    EXPECT_NE(result.err.find(".cpp("), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("OPEN(ULAZ.AUX)"), std::string::npos)
        << result.err;
    // The run must take back the files it had begun, so that a later start does not find half a
    // cycle.
    EXPECT_EQ(ProductsLeft(dir), std::vector<std::string>{}) << c.what;
  }
}

TEST(FirstRunTest, GroupsWithAGapOrMoreThanFourteenAreRefused) {
  struct Case {
    const char* what;
    std::vector<int32_t> groups;
  };
  const std::vector<Case> cases = {
      {"groups 1, 2, 4", {1, 2, 4}},
      {"fifteen groups", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    // Seventeen columns give the fifteen groups room: their B-points take J = 2 to 16 and stay
    // clear of both corners.
    SourceBasin basin(4, 17);
    int32_t j = 2;
    for (int32_t g : c.groups) basin.AddBPoint(1, j++, "1.0", g);
    basin.Write(dir);
    const harness::RunResult result = RunLoadfit(dir);
    // A refusal is a normal end: the message goes to the console and the exit code stays 0.
    ASSERT_EQ(result.exit_code, 0) << c.what << result.err;
    EXPECT_NE(result.out.find(
                  Shown70(" The decomposition of input at Bi-points cannot be "
                          "carried out") +
                  Shown70(" because the number of various groups of B-points "
                          "is larger than 9")),
              std::string::npos)
        << c.what << result.out;
    EXPECT_EQ(result.out.find("The number of groups"), std::string::npos);
    EXPECT_EQ(ProductsLeft(dir), std::vector<std::string>{}) << c.what;
  }
}

// The extra 2 codes close off neighbours one by one. B-point (2, 4) is left with (2, 5) alone,
// which (1, 5) wants too, and (1, 7) is left with nothing. The expected records then show who got
// which knot.
TEST(FirstRunTest, EachFreeKnotGoesToTheFirstBPointThatAsks) {
  SourceBasin basin;
  basin.SetCode(2, 3, '2');
  basin.SetCode(2, 4, '2');
  basin.SetCode(3, 4, '2');
  basin.SetCode(2, 7, '2');
  // (2, 0) lies off the grid; the knot it would wrap onto is computational.
  basin.SetCode(1, 14, '1');
  // This B-point comes first in the file but has the higher group number, so the case tells file
  // order and group order apart.
  basin.AddBPoint(1, 5, "1.0", 2);  // its only free knot (2, 5) ...
  basin.AddBPoint(2, 4, "2.0", 1);  // ... goes to the lower group
  basin.AddBPoint(1, 7, "3.0", 3);  // no free neighbour
  basin.AddBPoint(1, 9, "5.0", 3);  // alone in its group: share 1
  basin.AddBPoint(2, 1, "4.0", 4);  // (1, 1) is a boundary: (2, 2)
  harness::WorkDir dir;
  basin.Write(dir);
  const harness::RunResult result = RunLoadfit(dir);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // Three records but four groups: group 2 has lost its only B-point, yet its number is not closed
  // up, so groups 3 and 4 keep theirs.
  EXPECT_EQ(ZatoxRecord(dir, 0), "   0   3   0   0   0   4");
  // The B-point and its source knot both lie on row 2 and have the same concentration, so the
  // ratio is 0.
  EXPECT_EQ(ZatoxRecord(dir, 1),
            "   2   5  .1000E+01   1  .0000E+00  .0000E+00   2   4  .0000E+00");
  // The share is 5 / 5 = 1. The value 3.0 of (1, 7) must not enter the sum, since that B-point
  // found no source knot; otherwise the share would be 5 / 8.
  EXPECT_EQ(ZatoxRecord(dir, 2),
            "   2   9  .1000E+01   3  .0000E+00  .0000E+00   1   9  .1667E+00");
  EXPECT_EQ(ZatoxRecord(dir, 3),
            "   2   2  .1000E+01   4  .0000E+00  .0000E+00   2   1  .0000E+00");
  // In file order the groups were 2, 1, 3, 3, 4. The two B-points without a source knot now show
  // 0, just like a B-point that never had a group.
  EXPECT_EQ(dir.Read("PREGLED.AUX"),
            CrLfRecords({"   0", "   1", "   0", "   3", "   4"}));
}

TEST(FirstRunTest, NegativeRatioWarnsAndPauses) {
  harness::WorkDir dir;
  SourceBasin basin = SixGroups();
  // The B-point (1, 5) gets 7 while its source knot (2, 5) has 10 - 2 = 8. With C0 = 2 the ratio
  // is (7 - 8) / (8 - 2) = -.1667.
  basin.c = [](int32_t i, int32_t j) {
    return i == 1 && j == 5 ? 7.0f : 10.0f - static_cast<float>(i);
  };
  basin.Write(dir);
  // The first line answers the Y/N question, the empty second one the pause after the warning.
  const harness::RunResult result = RunLoadfit(dir, "Y\n\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(
      result.out.find(
          "\n\n" +
          Shown70(
              " The concentration value at Bi-point with grid coordinates") +
          Shown70(
              "    1,  5 is smaller than the values in its neighbourhood.") +
          "\nPress ENTER to continue \n\n\n"),
      std::string::npos)
      << result.out;
  // The warning does not drop the B-point: its record goes into the batch with the negative ratio.
  // It is the third record because group 1 has two.
  EXPECT_EQ(ZatoxRecord(dir, 3),
            "   2   5  .1000E+01   2  .0000E+00  .0000E+00   1   5 -.1667E+00");
}

TEST(FirstRunTest, SourceKnotAtTheBackgroundStopsTheCycleBeforeItBegins) {
  // Group 6 is deferred: its first B-point is already in OPERAT.AUX when
  // the second one's source knot (2, 12) shows the background value C0 = 2.
  harness::WorkDir dir;
  SourceBasin basin = SixGroups();
  // This B-point has (2, 12) as its one free neighbour, and its group 6 comes after the five
  // groups of the first batch.
  basin.AddBPoint(1, 12, "1.0", 6);
  // At (2, 12) the divisor of the ratio, the concentration less C0, would be 2 - 2 = 0, so no
  // ratio exists for this B-point.
  basin.c = [](int32_t i, int32_t j) {
    return i == 2 && j == 12 ? 2.0f : 10.0f - static_cast<float>(i);
  };
  basin.Write(dir);
  const harness::RunResult result = RunLoadfit(dir);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find(
                "\n\n" +
                Shown70(" You have to change the Bi-point at the grid knot   "
                        "1, 12") +
                Shown70(" into an S-point and run this option  FROM THE "
                        "BEGINNING.")),
            std::string::npos)
      << result.out;
  // The cleanup is needed on this normal end too, not just after a run-time error: the exit code
  // is 0 and yet the files already begun must go.
  EXPECT_EQ(ProductsLeft(dir), std::vector<std::string>{});
}

// TOPOGH.AUX of the 4 x 14 basin: depth 2 everywhere but at the knot (2, 4).
void WriteDepths(const harness::WorkDir& dir, float depth_at_2_4) {
  std::vector<float> depth(4 * 14, 2.0f);
  // The vector runs row by row and counts from 0, so knot (2, 4) is at 14 + 3 = 17.
  depth[(2 - 1) * 14 + 4 - 1] = depth_at_2_4;
  common::RecordWriter out =
      common::RecordWriter::CreateNew(dir.PathOf("TOPOGH.AUX"));
  common::WriteDepthField(out, {4, 14, 56}, depth);
  out.Close();
}

// The inflow phase: FLOFLX.AUX holds one inflow (a discharge of 0) and one
// outflow, so group 6 is the inflow group and goes to ZATON.AUX with the
// point sources.
TEST(FirstRunTest, InflowGroupsAndPointSourcesGoToZatonAux) {
  // The three point sources cover the three ways a value is treated. Type 0 is divided by the
  // depth at its knot, 3.0 / 4 = .75, or kept at 3.0 without TOPOGH.AUX. Type 1 is multiplied by
  // its factor, 2.0 * 5 = 10. Type -2 keeps its 1.5.
  struct Case {
    const char* what;
    bool topogh;
    std::string type0;  // the written record of the type-0 source
  };
  const std::vector<Case> cases = {
      {"depth 4 at the source's knot", true,
       "   2   4  .7500E+00   0  .0000E+00  .0000E+00"},
      {"no TOPOGH.AUX", false, "   2   4  .3000E+01   0  .0000E+00  .0000E+00"},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    SourceBasin basin = SixGroups();
    basin.SetCode(1, 13, '4');  // kept in ZATON.AUX, 2 in ZATON.BAU
    basin.AddSource(2, 4, "3.0", 0);
    basin.AddSource(3, 6, "2.0", 1);
    basin.AddSource(3, 8, "1.5", -2);
    basin.Write(dir);
    // A discharge of exactly 0 still counts as an inflow; only the negative one is an outflow. One
    // inflow makes the last one of the six groups the inflow group.
    dir.Write("FLOFLX.AUX", "2 2 0.0\r\n3 3 -3.0\r\n");
    dir.Write("ULAZ.AUX", "7 1\r\n5.0\r\n");
    if (c.topogh) WriteDepths(dir, 4.0f);
    const harness::RunResult result = RunLoadfit(dir);
    ASSERT_EQ(result.exit_code, 0) << c.what << result.err;
    // The header is the text of ZATOM.AUX, padded but not reformatted. In the first mask row
    // column 13 keeps its 4, while column 2, also a 4 in the input, reads 2. The counts are one
    // B-point and three point sources, and the B-point keeps its group number 6 and its raw value.
    EXPECT_EQ(
        dir.Read("ZATON.AUX"),
        CrLfRecords({Pad80("4 14 0.5"), "22222222222242", "21111111111112",
                     "21111111111112", "22222222222222",
                     "    .150000E+01    .300000E-05    .200000E+01"
                     "    .100000E+02",
                     "   1   3   0   0   0",
                     "   1  13  .4500E+01   6 -.1000E+01  .7000E+01", c.type0,
                     "   3   6  .1000E+02   1  .0000E+00  .0000E+00",
                     "   3   8  .1500E+01  -2  .0000E+00  .0000E+00"}))
        << c.what;
    // The fifth number is 0: the point sources went to ZATON.AUX, so they take no group here and
    // all five places are left for B-point groups.
    EXPECT_EQ(ZatoxRecord(dir, 0), "   0   6   0   0   0   5") << c.what;
    // Groups 1 to 5 fill the batch and group 6 went to ZATON.AUX, so nothing is left to defer.
    // Without the inflow, group 6 would be here.
    EXPECT_FALSE(dir.Exists("OPERAT.AUX")) << c.what;
    EXPECT_EQ(dir.Read("PREGLED.AUX"),
              CrLfRecords({"   1", "   1", "   2", "   3", "   4", "   5",
                           "   6", "   0"}))
        << c.what;
  }
}

TEST(FirstRunTest, TypeZeroSourceAtDepthZeroLeavesNoFiles) {
  harness::WorkDir dir;
  SourceBasin basin = SixGroups();
  basin.AddSource(2, 4, "3.0", 0);
  basin.Write(dir);
  // The inflow sends the source to ZATON.AUX, where its value is divided by the depth. The depth
  // of 0 written below makes that division impossible.
  dir.Write("FLOFLX.AUX", "2 2 1.0\r\n");
  WriteDepths(dir, 0.0f);
  const harness::RunResult result = RunLoadfit(dir);
  // The run ends with a message that names the knot, not with a run-time error.
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("The point source at the grid knot   2,  4"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(ProductsLeft(dir), std::vector<std::string>{});
}

TEST(FirstRunTest, EarlyEndsWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(SourceBasin&, const harness::WorkDir&)> change;
    std::string input;
    std::string shown;  // a text the console shows, or "" for none
  };
  // An empty text stands for an end without a message of its own; the loop then checks that the
  // line with the number of groups is missing.
  const std::vector<Case> cases = {
      {"more than 100 B-points",
       [](SourceBasin& b, const harness::WorkDir&) {
         // With the eight B-points of SixGroups this makes 102, above the limit of 100.
         for (int k = 0; k < 94; ++k) b.AddBPoint(3, 3, "1.0", 1);
       },
       "Y\n", "\nThe number of B-points is larger than100\n"},
      {"N4 positive", [](SourceBasin& b, const harness::WorkDir&) { b.n4 = 1; },
       "Y\n", ""},
      {"one B-point",
       [](SourceBasin& b, const harness::WorkDir&) { b.bpoints.resize(1); },
       "Y\n", ""},
      {"only group 1",
       [](SourceBasin& b, const harness::WorkDir&) {
         // The two remaining B-points share group 1, so there are enough B-points but just one
         // group to separate.
         b.bpoints.clear();
         b.AddBPoint(1, 2, "1.0", 1);
         b.AddBPoint(1, 3, "1.0", 1);
       },
       "Y\n", ""},
      {"one B-point group beside the inflows",
       [](SourceBasin&, const harness::WorkDir& dir) {
         // Six groups, five inflows: NGB = 1.
         dir.Write("FLOFLX.AUX", "2 2 1\n2 3 1\n2 4 1\n2 5 1\n2 6 0.0\n");
       },
       "Y\n", ""},
      {"answer no", [](SourceBasin&, const harness::WorkDir&) {}, "no\n",
       "(Y/N): "},
      {"no REZUL.AUX",
       [](SourceBasin&, const harness::WorkDir& dir) {
         // The file is kept out by the condition in the loop below, which skips WriteRezul for
         // this case by its name. Renaming the case here means changing that condition as well.
         dir.Remove("REZUL.AUX");
       },
       "Y\n", ""},
      {"record beyond column 80",
       [](SourceBasin& b, const harness::WorkDir&) {
         // The fields take 10 characters and the blanks 75, so the 9 stands in column 86, beyond
         // the 80 that a copied record may have.
         b.sources.push_back("2 4 1.0 -1" + std::string(75, ' ') + "9");
       },
       "Y\n",
       "\nA record of ZATOM.AUX after its counts is longer than 80 "
       "characters.\n"},
      {"more than 300 records after the counts",
       [](SourceBasin& b, const harness::WorkDir&) {
         // Blank records count too: 8 B-points and 293 empty lines are 301 records, one more than
         // allowed.
         for (int k = 0; k < 293; ++k) b.sources.push_back("");
       },
       "Y\n", "\nZATOM.AUX holds more than 300 records after its counts.\n"},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    SourceBasin basin = SixGroups();
    c.change(basin, dir);
    // The two input files are written separately instead of by basin.Write, so that one case can
    // go without REZUL.AUX. The change has to run before this line to reach the file.
    dir.Write("ZATOM.AUX", CrLfRecords(basin.ZatomLines()));
    if (std::string(c.what) != "no REZUL.AUX") basin.WriteRezul(dir);
    const harness::RunResult result = RunLoadfit(dir, c.input);
    EXPECT_EQ(result.exit_code, 0) << c.what << result.err;
    if (c.shown.empty()) {
      EXPECT_EQ(result.out.find("The number of groups"), std::string::npos)
          << c.what;
    } else {
      EXPECT_NE(result.out.find(c.shown), std::string::npos)
          << c.what << ": " << result.out;
    }
    EXPECT_EQ(ProductsLeft(dir), std::vector<std::string>{}) << c.what;
  }
}

// A file the first run must create new is already there: a run-time error at
// its creation, the old file left as it was and none of the run's own files
// left behind. A stale OPERAT.AUX without ZATON.BAU is not read as a batch.
TEST(FirstRunTest, FilesItMustCreateNewAreLeftAsTheyWere) {
  struct Case {
    const char* name;
    bool inflow;  // group 6 an inflow group, so that ZATON.AUX is written
  };
  for (const Case& c : {Case{"ZATOX.AUX", false}, Case{"OPERAT.AUX", false},
                        Case{"PREGLED.AUX", false}, Case{"ZATON.AUX", true}}) {
    harness::WorkDir dir;
    SixGroups().Write(dir);
    // With one inflow of discharge 0, group 6 becomes the inflow group; without it the run would
    // not create ZATON.AUX and would never meet the stale file.
    if (c.inflow) dir.Write("FLOFLX.AUX", "2 2 0.0\r\n");
    dir.Write(c.name, "stale\r\n");
    const harness::RunResult result = RunLoadfit(dir);
    EXPECT_EQ(result.exit_code, 1) << c.name;
    EXPECT_NE(result.err.find("OPEN(" + std::string(c.name) + ")"),
              std::string::npos)
        << c.name << result.err;
    EXPECT_EQ(dir.Read(c.name), "stale\r\n") << c.name;
    // Just the stale file may remain. The cleanup must therefore cover the files this run created
    // and not the one whose creation failed, as RunNextBatch does by adding a name only after
    // CreateNew has returned.
    EXPECT_EQ(ProductsLeft(dir), std::vector<std::string>{c.name}) << c.name;
  }
}

TEST(FirstRunTest, DamagedInputIsARunTimeErrorWithItsPosition) {
  struct Case {
    const char* what;
    std::function<void(SourceBasin&)> change;
    std::string statement;
  };
  // The grid has rows 1 to 4 and columns 1 to 14, and each coordinate must be checked by itself.
  // As a running number, (2, 0) would be 14, the knot (1, 14), and (2, 15) would be 29, the knot
  // (3, 1), both inside the 56 knots.
  const std::vector<Case> cases = {
      {"B-point below the grid",
       [](SourceBasin& b) { b.AddBPoint(5, 3, "1.0", 2); }, "KNOT(5,3)"},
      {"B-point left of the grid",
       [](SourceBasin& b) { b.AddBPoint(2, 0, "1.0", 2); }, "KNOT(2,0)"},
      {"point source off the grid",
       [](SourceBasin& b) { b.AddSource(2, 15, "1.0", -1); }, "KNOT(2,15)"},
      {"letter in a B-point value",
       [](SourceBasin& b) { b.bpoints[3] = "1 7 x.5 3 0 0"; },
       "READ(ZATOM.AUX)"},
      {"B-point records missing",
       [](SourceBasin& b) {
         // Two whole records stay and a third breaks off after its coordinates, so the reader runs
         // out of fields in the middle of a B-point.
         b.bpoints.resize(2);
         b.bpoints.push_back("1 4");
       },
       "READ(ZATOM.AUX)"},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    SourceBasin basin = SixGroups();
    c.change(basin);
    basin.Write(dir);
    const harness::RunResult result = RunLoadfit(dir);
    EXPECT_EQ(result.exit_code, 1) << c.what;
    // The message must show the source position, the error number and the failing statement; the
    // three checks look for these parts separately, so the wording between them may change.
    EXPECT_NE(result.err.find("concentration/loadfit/"), std::string::npos)
        << c.what << result.err;
    EXPECT_NE(result.err.find("run-time error F"), std::string::npos)
        << c.what << result.err;
    EXPECT_NE(result.err.find(c.statement), std::string::npos)
        << c.what << result.err;
    EXPECT_EQ(ProductsLeft(dir), std::vector<std::string>{}) << c.what;
  }
}

}  // namespace
}  // namespace loadfit
