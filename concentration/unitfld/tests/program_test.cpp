// Whole-program tests of UNITFLD on a small basin: the product byte for byte,
// the choice of the output file, every way the run ends, and the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "common/group_solutions.h"
#include "common/knot_code_grid.h"
#include "common/records.h"
#include "testing/harness.h"

namespace unitfld {
namespace {

using harness::CrLfRecords;
using harness::WorkDir;

// The basin: 5 x 6 knots, 12 computational knots in rows 2 to 4, a pier at
// (5, 5), an open boundary at (3, 1) and (5, 4), land in three corners.
const std::vector<std::string> kMask = {"222220", "211112", "311112", "211112",
                                        "022320"};

std::string Records(std::string_view format, common::OutItems items) {
  return CrLfRecords(common::FormatRecords(format, items));
}

// ZATOX.AUX with one special record and two source records: group 1 injects
// at (3, 3) with its outlet (5, 4), R = 0.5; group 2 at (2, 4) with its
// outlet (3, 1), R = 1.
std::string Zatox(const std::vector<std::string>& mask, int32_t ngx = 2,
                  int32_t outlet_i = 5) {
  std::string text = "   5   6 .1000E+01\r\n";
  for (const std::string& row : mask) text += row + "\r\n";
  text += " .100000E+04 .200000E-04 .250000E+00 .100000E+02\r\n";
  text += Records("(10I4)", {0, 3, 0, 0, 1, ngx});
  const std::string_view layout = common::kGroupSourceRecordFormat;
  text += Records(layout, {1, 1, 0.0f, 1, 0.0f, 0.0f, 1, 1, 0.0f});
  text += Records(layout, {3, 3, 0.5f, 1, 0.0f, 0.0f, outlet_i, 4, 0.5f});
  text += Records(layout, {2, 4, 0.5f, 2, 0.0f, 0.0f, 3, 1, 1.0f});
  return text;
}

// ZAGA.AUX with `ng` groups: knot r holds r in group 1, r - 6.5 in group 2;
// `ncomp` values per group.
std::string Zaga(int32_t ng, int32_t ncomp = 12) {
  std::string text = Records("(2E15.5,I4)", {1000.0f, 0.00002f, ng});
  for (int32_t g = 1; g <= ng; ++g) {
    std::vector<float> values;
    for (int32_t r = 1; r <= ncomp; ++r) {
      values.push_back(g == 1 ? static_cast<float>(r) : r - 6.5f);
    }
    text += Records("(10E10.4)", {values});
  }
  return text;
}

// A kind-1 line (skipped), then two trace lines: down column 1 from (2, 1)
// and along row 1 from (1, 2) with STEP 2.
const char kOpboval[] =
    "   3   1   1   0   1   2   0.0   1\r\n"
    "   2   1   1   0   1   2   0.0   3\r\n"
    "   1   2   0   1   2   1   0.0   3\r\n";
const char kTragovi[] =
    " .1000E+01 .0000E+00 .3000E+01\r\n"
    " .1000E+01 .3000E+01\r\n";

void WriteBasin(const WorkDir& dir) {
  dir.Write("ZATOX.AUX", Zatox(kMask));
  dir.Write("ZAGA.AUX", Zaga(2));
  dir.Write("OPIER.AUX", "5 5\r\n3 3\r\n");  // a closed boundary, a water knot
  dir.Write("OPBOVAL.AUX", kOpboval);
  dir.Write("TRAGOVI.AUX", kTragovi);
}

harness::RunResult RunUnitfld(const WorkDir& dir) {
  return harness::Run(dir, harness::BuiltProgram("UNITFLD"), std::nullopt);
}

std::string Golden() {
  return harness::ReadFile(std::string(UNITFLD_TEST_DATA) +
                           "/basin_rezul1.aux");
}

// The golden file with the block indices base + 1 and base + 2.
std::string GoldenWithBase(int32_t base) {
  std::string text = Golden();
  const size_t second = text.find("\r\n  -.6750E+01") + 2;
  const size_t first_end = text.find("\r\n");
  text.replace(second + 36, 4, common::FormatInteger(base + 2, 4));
  text.replace(first_end - 4, 4, common::FormatInteger(base + 1, 4));
  return text;
}

// The console of a run with `shown` progress calls and the final clearing.
std::string ProgressConsole(int calls) {
  std::string out;
  for (int k = 0; k < calls; ++k) {
    std::string line = "progressing";
    if (k % 6 != 0) line += " " + std::string(k % 6, '.');
    line.resize(34, ' ');
    out += (k == 0 ? "" : "\r") + line;
  }
  return out + "\r" + std::string(34, ' ');
}

TEST(UnitfldProgramTest, BasinGivesGoldenBlocksAndProgressLine) {
  WorkDir dir;
  WriteBasin(dir);
  const harness::RunResult result = RunUnitfld(dir);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(dir.Read("REZUL1.AUX"), Golden());
  // 2 calls of the preparation, per group 5 boundary rows, 4 OPBOVAL.AUX
  // reads (the last meets the end), 5 isolated rows, outlets and range.
  EXPECT_EQ(result.out, ProgressConsole(2 + 2 * 16) + "\n");
  EXPECT_FALSE(dir.Exists("REZUL2.AUX"));
}

TEST(UnitfldProgramTest, FirstMissingFileTakesTheBlocks) {
  struct Case {
    std::vector<std::string> present;
    std::string written;  // "" when nothing is written
    int32_t base;
  } cases[] = {
      {{}, "REZUL1.AUX", 0},
      {{"REZUL1.AUX"}, "REZUL2.AUX", 5},
      {{"REZUL1.AUX", "REZUL3.AUX"}, "REZUL2.AUX", 5},
      {{"REZUL1.AUX", "REZUL2.AUX"}, "REZUL3.AUX", 10},
      {{"REZUL1.AUX", "REZUL2.AUX", "REZUL3.AUX"}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    WorkDir dir;
    WriteBasin(dir);
    for (const std::string& name : c.present) dir.Write(name, "old\r\n");
    const harness::RunResult result = RunUnitfld(dir);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    for (const std::string& name : c.present) {
      EXPECT_EQ(dir.Read(name), "old\r\n") << name;
    }
    if (c.written.empty()) {
      EXPECT_EQ(dir.List().size(), 5 + c.present.size());
      // The first group is completed before the file is chosen.
      EXPECT_EQ(result.out, ProgressConsole(2 + 16) + "\n");
    } else {
      EXPECT_EQ(dir.Read(c.written), GoldenWithBase(c.base));
    }
  }
}

TEST(UnitfldProgramTest, QuietAndMessageEndsWriteNoFile) {
  std::vector<std::string> isolated = kMask;
  isolated[0] = "202220";  // (1, 1) with land on both sides ...
  isolated[1] = "011112";
  const std::string clear = "\r" + std::string(34, ' ');
  struct Case {
    const char* what;
    std::string zatox;
    std::string zaga;
    bool traces;
    std::string console_end;
  } cases[] = {
      {"NGX differs from NG", Zatox(kMask, 3), Zaga(2), true,
       clear + "\n\nThe decomposition cannot be carried out\n"},
      {"empty ZAGA.AUX", Zatox(kMask), "", true, clear + "\n"},
      {"no groups", Zatox(kMask, 0), Zaga(0), true, clear + "\n"},
      {"isolated knot", Zatox(isolated), Zaga(2), false,
       clear + "\nThe knot  1  1 must be surrounded by other knots.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkDir dir;
    WriteBasin(dir);
    dir.Write("ZATOX.AUX", c.zatox);
    dir.Write("ZAGA.AUX", c.zaga);
    if (!c.traces) dir.Remove("TRAGOVI.AUX");
    const harness::RunResult result = RunUnitfld(dir);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    ASSERT_GE(result.out.size(), c.console_end.size());
    EXPECT_EQ(result.out.substr(result.out.size() - c.console_end.size()),
              c.console_end);
    EXPECT_FALSE(dir.Exists("REZUL1.AUX"));
  }
}

TEST(UnitfldProgramTest, RunTimeErrorsNameTheStatementAndItsPosition) {
  struct Case {
    const char* what;
    std::vector<std::string> remove;
    std::string zatox;
    std::string zaga;
    std::string error;      // expected in the error line
    bool first_block_kept;  // REZUL1.AUX holds group 1's block
  } cases[] = {
      {"TRAGOVI.AUX without OPBOVAL.AUX",
       {"OPBOVAL.AUX"},
       Zatox(kMask),
       Zaga(2),
       "OPEN(OPBOVAL.AUX)",
       false},
      {"no ZATOX.AUX", {"ZATOX.AUX"}, "", Zaga(2), "OPEN(ZATOX.AUX)", false},
      {"no ZAGA.AUX", {"ZAGA.AUX"}, Zatox(kMask), "", "OPEN(ZAGA.AUX)", false},
      {"header without NG",
       {},
       Zatox(kMask),
       "  1000.0 0.2E-04\r\n",
       "READ(ZAGA.AUX)",
       false},
      {"second vector short",
       {},
       Zatox(kMask),
       Zaga(2).substr(0, Zaga(2).rfind(" .4500E+01")),
       "READ(ZAGA.AUX)",
       true},
      {"outlet off the grid",
       {},
       Zatox(kMask, 2, 6),
       Zaga(2),
       "OUTLET(6,4)",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkDir dir;
    WriteBasin(dir);
    if (!c.zatox.empty()) dir.Write("ZATOX.AUX", c.zatox);
    if (!c.zaga.empty()) dir.Write("ZAGA.AUX", c.zaga);
    for (const std::string& name : c.remove) dir.Remove(name);
    const harness::RunResult result = RunUnitfld(dir);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    EXPECT_EQ(result.err.rfind("\nconcentration/unitfld/", 0), 0u)
        << result.err;
    EXPECT_NE(result.err.find(": run-time error F"), std::string::npos);
    if (c.first_block_kept) {
      const std::string golden = Golden();
      EXPECT_EQ(dir.Read("REZUL1.AUX"),
                golden.substr(0, golden.find("  -.6750E+01")));
    } else {
      EXPECT_FALSE(dir.Exists("REZUL1.AUX"));
    }
  }
}

TEST(UnitfldProgramTest, ConcsolvThenUnitfldKeepsTheSolvedValues) {
  const std::string concsolv = harness::BuiltProgram("CONCSOLV");
  if (harness::ReadFile(concsolv).empty()) {
    GTEST_SKIP() << "CONCSOLV is not built";
  }
  // Two groups on the basin; group 1's outlet (4, 4) is computational.
  WorkDir dir;
  std::string zatox = "   5   6 .1000E+01\r\n";
  for (const std::string& row : kMask) zatox += row + "\r\n";
  zatox += " .100000E+04 .100000E-07 .250000E+00 .100000E+02\r\n";
  zatox += Records("(10I4)", {0, 2, 0, 0, 0, 2});
  const std::string_view layout = common::kGroupSourceRecordFormat;
  zatox += Records(layout, {3, 3, 2.0f, 1, 0.0f, 0.0f, 4, 4, 0.5f});
  zatox += Records(layout, {2, 4, 1.0f, 2, 0.0f, 0.0f, 3, 1, 1.0f});
  dir.Write("ZATOX.AUX", zatox);
  dir.Write("OPIER.AUX", "5 5\r\n");
  harness::RunResult result = harness::Run(dir, concsolv, std::nullopt);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  ASSERT_TRUE(dir.Exists("ZAGA.AUX")) << result.out;
  result = RunUnitfld(dir);
  ASSERT_EQ(result.exit_code, 0) << result.err;

  const common::GridDims dims{5, 6, 30};
  std::vector<int32_t> numbers(30);
  int32_t ncomp = 0;
  for (int32_t k = 0; k < 30; ++k) {
    if (kMask[k / 6][k % 6] == '1') numbers[k] = ++ncomp;
  }
  common::RecordReader zaga =
      common::RecordReader::FromText(dir.Read("ZAGA.AUX"), "ZAGA.AUX");
  common::RecordReader rezul =
      common::RecordReader::FromText(dir.Read("REZUL1.AUX"), "REZUL1.AUX");
  common::GroupSolutionsHeader header;
  common::ReadGroupSolutionsHeader(zaga, header);
  ASSERT_EQ(header.ng, 2);
  const auto printed = [](float v) {
    return common::FormatExponent(v, 12, 6, true);
  };
  for (int32_t g = 1; g <= 2; ++g) {
    SCOPED_TRACE(g);
    std::vector<float> solved(static_cast<size_t>(ncomp));
    common::ReadGroupSolution(zaga, solved);
    common::ConcentrationHeader block;
    std::vector<float> field(30);
    ASSERT_EQ(common::TryReadConcentrationBlock(
                  rezul, dims, common::HeaderValues::kFour, block, field),
              common::ReadStatus::kOk);
    EXPECT_EQ(block.index, g);
    for (int32_t k = 0; k < 30; ++k) {
      if (numbers[k] == 0 || (g == 1 && k == 3 * 6 + 3)) continue;
      EXPECT_EQ(printed(field[k]), printed(solved[numbers[k] - 1] + 0.25f))
          << "knot " << k / 6 + 1 << "," << k % 6 + 1;
    }
    if (g == 1) {  // the outlet: 1.5 times the injection knot (3, 3)
      EXPECT_EQ(printed(field[3 * 6 + 3]),
                printed(1.5f * solved[numbers[2 * 6 + 2] - 1] + 0.25f));
    }
  }
}

}  // namespace
}  // namespace unitfld
