// Whole-program tests of KURO5: the drawing file, the give-up path, the
// failures and the figure title.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/harness.h"

namespace {

std::string DataFile(const std::string& name) {
  return harness::ReadFile(std::string(KURO5_TEST_DATA) + "/" + name);
}

std::string Records(const std::vector<std::string>& lines) {
  return harness::CrLfRecords(lines);
}

// Record 1 of CRTEZ.AUX for a title as given (cut or padded to 58).
std::string TitleRecord(std::string title) {
  title.resize(58, ' ');
  return " " + title + std::string(1, '\0');
}

// The bay of the golden drawing: a 3 x 4 grid with a channel one knot wide,
// a cell with diagonal water corners, land knots carrying large velocities,
// and piers on water, on land, off the grid and along the last row.
void WriteBay(const harness::WorkDir& dir) {
  for (const char* name :
       {"IZVOR.AUX", "DRAGA.AUX", "OPIER.AUX", "LEGEND.AUX"}) {
    dir.Write(name, DataFile(name));
  }
}

// The console of a drawing of the three-column bay once the title is known:
// two empty records, the progress word over the columns (nothing, "p",
// "pr"; each "+" record overwrites the line before), the progress line
// blanked with 18 blanks, and two empty records.
const std::string kDrawingConsole = "\n\rp" + std::string(14, ' ') + "\rpr" +
                                    std::string(13, ' ') + "\r" +
                                    std::string(18, ' ') + "\n\n\n";
// The beep, two empty records, the question in two records and two empty
// records; the typed line ends the open line.
const std::string kTitleQuestion =
    "\a\n\n\n Enter title for the figure of reconstructed \n"
    "                current field\n\n\n";

harness::RunResult RunKuro5(const harness::WorkDir& dir,
                            std::string_view input = {}) {
  return harness::Run(dir, harness::BuiltProgram("KURO5"), std::nullopt, input,
                      20);
}

TEST(Kuro5Test, GoldenDrawingFile) {
  harness::WorkDir dir;
  WriteBay(dir);
  const harness::RunResult r = RunKuro5(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.Read("CRTEZ.AUX"), DataFile("CRTEZ.expected"));
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  // The title came from LEGEND.AUX: no beep and no question.
  EXPECT_EQ(r.out, kDrawingConsole);
}

// A drawing needs a largest speed of at least 1.0E-12 cm/s.
struct GiveUpCase {
  const char* name;
  const char* mask_row_1;
  const char* u_row_1;
  bool draws;
};

TEST(Kuro5Test, GiveUpTable) {
  const GiveUpCase cases[] = {
      {"all land", "00", " .50E+01 .50E+01", false},
      {"largest speed 1E-13", "10", " .10E-12 .50E+01", false},
      {"largest speed 1E-10", "10", " .10E-09 .50E+01", true},
  };
  for (const GiveUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    dir.Write("IZVOR.AUX",
              Records({"2 2 0 0.0 1.0 0.0", "0", c.mask_row_1, "00"}));
    dir.Write("DRAGA.AUX", Records({c.u_row_1, " .00E+00 .00E+00",
                                    " .50E+01 .50E+01", " .00E+00 .00E+00"}));
    dir.Write("LEGEND.AUX", "slow\r\n");
    const harness::RunResult r = RunKuro5(dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(dir.Exists("LOSE.AUX"));
    std::string first = " Velocities are smaller than 0.00001 cm/s.";
    std::string second = " An illustrate of the current filed is omitted.";
    first.resize(58, ' ');
    second.resize(58, ' ');
    if (c.draws) {
      EXPECT_EQ(r.out.find("Velocities"), std::string::npos) << r.out;
      // The mean speed is far below 1.0E-4 cm/s, yet an arrow of mean speed
      // is still half a grid spacing long.
      EXPECT_EQ(dir.Read("CRTEZ.AUX"),
                Records({TitleRecord("slow"),
                         "    .00    .00   1.00   1.00   .5000E-10   .2500E+00",
                         "    .00    .00    .50    .00 1"}));
    } else {
      EXPECT_NE(r.out.find(first.substr(1) + "\n" + second.substr(1)),
                std::string::npos)
          << r.out;
      EXPECT_FALSE(dir.Exists("CRTEZ.AUX"));
    }
  }
}

struct FailureCase {
  const char* name;
  // Changes the golden bay into the failing one.
  void (*spoil)(const harness::WorkDir&);
  int exit_code;
};

TEST(Kuro5Test, FailureTable) {
  const FailureCase cases[] = {
      {"DRAGA.AUX missing",
       [](const harness::WorkDir& d) { d.Remove("DRAGA.AUX"); }, 0},
      {"IZVOR.AUX missing",
       [](const harness::WorkDir& d) { d.Remove("IZVOR.AUX"); }, 1},
      {"empty LEGEND.AUX",
       [](const harness::WorkDir& d) { d.Write("LEGEND.AUX", ""); }, 1},
      {"too many knots",
       [](const harness::WorkDir& d) {
         d.Write("IZVOR.AUX", Records({"101 50 0 0.0 1.0 0.0", "0", "0"}));
       },
       1},
      {"record 2 count above 5000",
       [](const harness::WorkDir& d) {
         d.Write("IZVOR.AUX", Records({"3 4 0 0.0 2.0 0.0", "5001 1 1", "0107",
                                       "0101", "0120"}));
       },
       1},
      {"malformed mask digit",
       [](const harness::WorkDir& d) {
         d.Write("IZVOR.AUX",
                 Records({"3 4 0 0.0 2.0 0.0", "0", "0107", "01x1", "0120"}));
       },
       1},
      {"short DRAGA.AUX",
       [](const harness::WorkDir& d) {
         std::string draga = DataFile("DRAGA.AUX");
         draga.resize(draga.rfind(" .00E+00-.30E+01"));
         d.Write("DRAGA.AUX", draga);
       },
       1},
      {"malformed DRAGA.AUX",
       [](const harness::WorkDir& d) {
         std::string draga = DataFile("DRAGA.AUX");
         draga.replace(draga.find(".80E+01"), 7, ".8?E+01");
         d.Write("DRAGA.AUX", draga);
       },
       1},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    WriteBay(dir);
    c.spoil(dir);
    const harness::RunResult r = RunKuro5(dir);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_FALSE(dir.Exists("CRTEZ.AUX"));
    EXPECT_FALSE(dir.Exists("LOSE.AUX"));
    if (c.exit_code == 0) {
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_NE(r.err.find("run-time error F"), std::string::npos) << r.err;
    }
  }
}

TEST(Kuro5Test, ExistingDrawingFileIsARunTimeErrorAndStaysUnchanged) {
  harness::WorkDir dir;
  WriteBay(dir);
  dir.Write("CRTEZ.AUX", "old drawing\r\n");
  const harness::RunResult r = RunKuro5(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("run-time error F"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("CRTEZ.AUX"), std::string::npos) << r.err;
  EXPECT_EQ(dir.Read("CRTEZ.AUX"), "old drawing\r\n");
}

const std::string kLongTitle =
    "Residual currents of the bay, summer 1994, stations A to G and "
    "the outer shoal";  // longer than 58 characters

TEST(Kuro5Test, TitleFromLegendFile) {
  for (const std::string& title : {std::string("DOC\\SHORT.BAY"), kLongTitle}) {
    SCOPED_TRACE(title);
    harness::WorkDir dir;
    WriteBay(dir);
    dir.Write("LEGEND.AUX", title + "\r\nsecond record\r\n");
    const harness::RunResult r = RunKuro5(dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string crtez = dir.Read("CRTEZ.AUX");
    EXPECT_EQ(crtez.substr(0, 62), TitleRecord(title) + "\r\n");
    EXPECT_EQ(r.out, kDrawingConsole);
  }
}

TEST(Kuro5Test, TitleDialogue) {
  for (const std::string& title : {std::string("Bay"), kLongTitle}) {
    SCOPED_TRACE(title);
    harness::WorkDir dir;
    WriteBay(dir);
    dir.Remove("LEGEND.AUX");
    const harness::RunResult r = RunKuro5(dir, title + "\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string crtez = dir.Read("CRTEZ.AUX");
    EXPECT_EQ(crtez.substr(0, 62), TitleRecord(title) + "\r\n");
    // The question and, after the typed line, the drawing as in the golden
    // file.
    EXPECT_EQ(r.out, kTitleQuestion + kDrawingConsole);
    EXPECT_EQ(crtez.substr(62), DataFile("CRTEZ.expected").substr(62));
  }
}

TEST(Kuro5Test, TitleDialogueAtEndOfInputIsARunTimeError) {
  harness::WorkDir dir;
  WriteBay(dir);
  dir.Remove("LEGEND.AUX");
  const harness::RunResult r = RunKuro5(dir, "");
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_FALSE(dir.Exists("CRTEZ.AUX"));
}

// OPIER.AUX is read up to its 1000th record: the pier pair (1, 2), (2, 2)
// gives its edge only when its second knot stands within that limit.
TEST(Kuro5Test, PierListReadsAtMostThousandRecords) {
  const std::string pier_edge = "    .00   1.00   1.00   1.00 0\r\n";
  for (int fillers : {998, 999}) {
    SCOPED_TRACE(fillers);
    harness::WorkDir dir;
    WriteBay(dir);
    std::string opier;
    for (int k = 0; k < fillers; ++k) opier += "1 1\r\n";  // land: ignored
    opier += "1 2\r\n2 2\r\n";
    dir.Write("OPIER.AUX", opier);
    const harness::RunResult r = RunKuro5(dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string expected = DataFile("CRTEZ.expected");
    if (fillers == 999) expected.resize(expected.size() - pier_edge.size());
    EXPECT_EQ(dir.Read("CRTEZ.AUX"), expected);
  }
}

}  // namespace
