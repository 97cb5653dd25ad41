// Whole-program tests of UNITFLD on a small basin: the product byte for byte,
// the choice of the output file, every way the run ends, and the console.
#include <gtest/gtest.h>

#include <optional>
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

// Every way a run ends: which REZULn.AUX takes the blocks, the quiet ends,
// the two messages and the run-time errors, each over the basin with one
// change.
TEST(UnitfldProgramTest, EveryWayTheRunEnds) {
  std::vector<std::string> isolated = kMask;
  isolated[0] = "202220";  // (1, 1) with land on both sides ...
  isolated[1] = "011112";
  const std::string golden = Golden();
  const std::string first_block = golden.substr(0, golden.find("  -.6750E+01"));
  const std::string zaga = Zaga(2);
  const std::string old = "old\r\n";
  struct File {
    std::string name;
    std::optional<std::string> text;  // nullopt removes the file
  };
  struct Case {
    const char* what;
    std::vector<File> changes;  // over the basin of WriteBasin
    int exit_code;
    std::string product;  // the REZULn.AUX written, "" for none
    std::string content;  // what it holds
    // Exit code 0: the whole console; 1: a text of the error line.
    std::string shown;
  } cases[] = {
      {"REZUL1.AUX present",
       {{"REZUL1.AUX", old}},
       0,
       "REZUL2.AUX",
       GoldenWithBase(5),
       ProgressConsole(2 + 2 * 16) + "\n"},
      {"REZUL1.AUX and REZUL3.AUX present",
       {{"REZUL1.AUX", old}, {"REZUL3.AUX", old}},
       0,
       "REZUL2.AUX",
       GoldenWithBase(5),
       ProgressConsole(2 + 2 * 16) + "\n"},
      {"REZUL1.AUX and REZUL2.AUX present",
       {{"REZUL1.AUX", old}, {"REZUL2.AUX", old}},
       0,
       "REZUL3.AUX",
       GoldenWithBase(10),
       ProgressConsole(2 + 2 * 16) + "\n"},
      // The first group is completed before the file is chosen.
      {"all three present",
       {{"REZUL1.AUX", old}, {"REZUL2.AUX", old}, {"REZUL3.AUX", old}},
       0,
       "",
       "",
       ProgressConsole(2 + 16) + "\n"},
      {"NGX differs from NG",
       {{"ZATOX.AUX", Zatox(kMask, 3)}},
       0,
       "",
       "",
       ProgressConsole(2) + "\n\nThe decomposition cannot be carried out\n"},
      {"empty ZAGA.AUX",
       {{"ZAGA.AUX", ""}},
       0,
       "",
       "",
       ProgressConsole(2) + "\n"},
      {"blank ZAGA.AUX",
       {{"ZAGA.AUX", "  \r\n\r\n"}},
       0,
       "",
       "",
       ProgressConsole(2) + "\n"},
      {"no groups",
       {{"ZATOX.AUX", Zatox(kMask, 0)}, {"ZAGA.AUX", Zaga(0)}},
       0,
       "",
       "",
       ProgressConsole(2) + "\n"},
      // Five rows of the boundary fill, then the first row of the isolated
      // fill meets (1, 1).
      {"isolated knot",
       {{"ZATOX.AUX", Zatox(isolated)}, {"TRAGOVI.AUX", std::nullopt}},
       0,
       "",
       "",
       ProgressConsole(2 + 5 + 1) +
           "\nThe knot  1  1 must be surrounded by other knots.\n"},
      {"TRAGOVI.AUX without OPBOVAL.AUX",
       {{"OPBOVAL.AUX", std::nullopt}},
       1,
       "",
       "",
       "OPEN(OPBOVAL.AUX)"},
      {"no ZATOX.AUX",
       {{"ZATOX.AUX", std::nullopt}},
       1,
       "",
       "",
       "OPEN(ZATOX.AUX)"},
      {"no ZAGA.AUX",
       {{"ZAGA.AUX", std::nullopt}},
       1,
       "",
       "",
       "OPEN(ZAGA.AUX)"},
      {"header without NG",
       {{"ZAGA.AUX", "  1000.0 0.2E-04\r\n"}},
       1,
       "",
       "",
       "READ(ZAGA.AUX)"},
      {"second vector short",
       {{"ZAGA.AUX", zaga.substr(0, zaga.rfind(" .4500E+01"))}},
       1,
       "REZUL1.AUX",
       first_block,
       "READ(ZAGA.AUX)"},
      {"outlet off the grid",
       {{"ZATOX.AUX", Zatox(kMask, 2, 6)}},
       1,
       "",
       "",
       "OUTLET(6,4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkDir dir;
    WriteBasin(dir);
    for (const File& file : c.changes) {
      if (file.text) {
        dir.Write(file.name, *file.text);
      } else {
        dir.Remove(file.name);
      }
    }
    const harness::RunResult result = RunUnitfld(dir);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    if (c.exit_code == 0) {
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.out, c.shown);
    } else {
      EXPECT_NE(result.err.find(c.shown), std::string::npos) << result.err;
      EXPECT_EQ(result.err.rfind("\nconcentration/unitfld/", 0), 0u)
          << result.err;
      EXPECT_NE(result.err.find(": run-time error F"), std::string::npos);
    }
    for (const char* name : {"REZUL1.AUX", "REZUL2.AUX", "REZUL3.AUX"}) {
      bool present = false;
      for (const File& file : c.changes) present |= file.name == name;
      if (present) {
        EXPECT_EQ(dir.Read(name), old) << name;
      } else if (name == c.product) {
        EXPECT_EQ(dir.Read(name), c.content) << name;
      } else {
        EXPECT_FALSE(dir.Exists(name)) << name;
      }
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
