// KURO0 on the basin data: record kinds, bad records, limits, the listing
// line, placement of the points and the tracer file; and the value scanner
// of the basin records.
#include <span>

#include "current/kuro0/grid_stage.h"
#include "current/kuro0/tests/stage_fixture.h"

namespace kuro0 {
namespace {

using BasinDataTest = StageTest;

// Joins the given number of copies of the line; a count of 0 gives an empty string. The line must
// carry its own line end, as nothing is put between the copies.
std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += line;
  return text;
}

// One record of each kind goes through a single run, so the test also fixes which output each kind
// reaches. Lines of the other letters, the lower-case c3 line and the blank line leave no trace
// and do not stop the run.
TEST_F(BasinDataTest, EachRecordKindTakesItsPlace) {
  WriteBasin(
      "C3, 5.2 3.1 20 30\r\n"
      "C , 4.5 4.5 1 2\r\n"
      "F, 0.5 4.2 50\r\n"
      "FC\r\n"
      "G,4.5,,5.5 3 4\r\n"
      "D, 5 5 1 1\r\n"
      "T, 5 5 7\r\n"
      "H, 1 2 3\r\nM, 1\r\nI, 1\r\nB, 1 2\r\nS, 1 2\r\nQ1 1 2\r\n"
      "c3, 1 2 3 4\r\n"
      "\r\n");
  const harness::RunResult result = Run();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> records = Adjust();
  // Twelve records come before the points: two leading ones and the 10 mask rows of the grid. The
  // point records therefore start at index 12.
  ASSERT_EQ(records.size(), 12u + 4u);
  // Each count takes four columns. The first is class 0, where the G point and the C point with a
  // blank class make 2; the fourth is class 3, and the eleventh counts the flow points.
  EXPECT_EQ(records[1], "   2   0   0   1   0   0   0   0   0   0   1   0");
  // Type 0 in list order (the blank class digit first), then class 3, then
  // the flow point; the D and T points are never written.
  EXPECT_EQ(records[12], "   5   5   .10000E+01   .20000E+01");
  EXPECT_EQ(records[13], "   5   6   .30000E+01   .40000E+01");
  EXPECT_EQ(records[14], "   6   4   .20000E+02   .30000E+02");
  // The point 0.5, 4.2 truncates to knot (1,5), which is not on the boundary, so it moves to the
  // first boundary knot around it, (2,4). Its value is 50 / (1 * 10) * 0.1 = 0.5, with spacing 1
  // and mean depth 10.
  EXPECT_EQ(records[15], "   2   4   .50000E+00   .00000E+00");
  // Only the C, F, G and D lines are copied, in input order and padded to 80 columns. FC shows up
  // as FLOWCON.AUX instead, and T goes to TRACON.AUX.
  EXPECT_EQ(dir.Read("USERF.AUX"), Padded80("C3, 5.2 3.1 20 30") + "\r\n" +
                                       Padded80("C , 4.5 4.5 1 2") + "\r\n" +
                                       Padded80("F, 0.5 4.2 50") + "\r\n" +
                                       Padded80("G,4.5,,5.5 3 4") + "\r\n" +
                                       Padded80("D, 5 5 1 1") + "\r\n");
  EXPECT_EQ(dir.Read("FLOWCON.AUX"), "F\r\n");
  EXPECT_EQ(dir.Read("TRACON.AUX"),
            "    .500000E+01    .500000E+01    .700000E+01\r\n");
}

struct BadRecord {
  const char* line;
  bool copied;  // the kind characters were right, so USERF.AUX holds it
};

// The kind characters are checked before the line is copied and the values after it, so a line
// with a right kind and bad values is still the last one in USERF.AUX. T lines are not copied in
// either case.
TEST_F(BasinDataTest, BadRecordEndsWithItsRowNumber) {
  const std::string good = "G, 4.5 4.5 1 1";
  const BadRecord cases[] = {
      {"G 4.5 4.5 1 1", false}, {"CX, 1 2 3 4", false}, {"C3 1 2 3 4", false},
      {"F; 1 2 3", false},      {"D 1 2 3 4", false},   {"T 1 2 3", false},
      {"G, 1 2 3", true},       {"G, 1 2 abc 4", true}, {"C1, 1 2 3", true},
      {"F, 1 2", true},         {"D, 1;2 3 4 5", true}, {"T, 1 2", false},
  };
  for (const BadRecord& c : cases) {
    WriteBasin(good + "\r\n" + c.line + "\r\n" + good + "\r\n");
    const harness::RunResult result = Run();
    EXPECT_EQ(result.exit_code, 0) << c.line;
    // The title line of the basin file counts as row 1 and the good record as row 2, which puts
    // the bad one in row 3. The stage reports it and still exits with 0.
    EXPECT_EQ(result.out, "\n\nIncorrect data in the row:    3.\n") << c.line;
    EXPECT_FALSE(dir.Exists("ADJUST.AUX")) << c.line;
    EXPECT_FALSE(dir.Exists("LOSE.AUX")) << c.line;
    // The good record after the bad one must not appear, which shows that reading stops at the
    // first bad line.
    std::string userf = Padded80(good) + "\r\n";
    if (c.copied) userf += Padded80(c.line) + "\r\n";
    EXPECT_EQ(dir.Read("USERF.AUX"), userf) << c.line;
  }
}

TEST_F(BasinDataTest, DroppedKindCharactersLeaveNoStaleValues) {
  // Three values, the last in columns 79 and 80: after the kind "G," is
  // dropped the line must not repeat " 5" at its end as a fourth value.
  std::string line = "G, 4.5 4.5";
  // Padding to 78 columns makes the two characters appended next fill columns 79 and 80, the very
  // end of the record.
  line.resize(78, ' ');
  line += " 5";
  WriteBasin(line + "\r\n");
  const harness::RunResult result = Run();
  EXPECT_NE(result.out.find("Incorrect data in the row:    2."),
            std::string::npos)
      << result.out;
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

TEST_F(BasinDataTest, ValueAfterManyBlanksIsReadWhole) {
  WriteBasin("G," + std::string(20, ' ') + "4.5" + std::string(20, ' ') +
             "4.5 123.25 1\r\n");
  ASSERT_EQ(Run().exit_code, 0);
  const std::vector<std::string> records = Adjust();
  ASSERT_EQ(records.size(), 13u);
  EXPECT_EQ(records[12], "   5   5   .12325E+03   .10000E+01");
}

struct VelocityCase {
  const char* line;
  bool refused;
};

// The limit applies to the size of either component and is inclusive: 1000 and -1000 pass, while
// 1000.01 and -1000.01 are refused. F and D records carry 5000 without complaint.
TEST_F(BasinDataTest, VelocitiesAbove1000AreRefusedForGAndCOnly) {
  const VelocityCase cases[] = {
      {"G, 4.5 4.5 1000 -1000", false}, {"G, 4.5 4.5 1000.01 0", true},
      {"C1, 4.5 4.5 0 -1000.01", true}, {"F, 0.5 4.2 5000", false},
      {"D, 4.5 4.5 5000 5000", false},
  };
  for (const VelocityCase& c : cases) {
    // An ADJUST.AUX left by the previous case would make the stage end with a run-time error, and
    // would also hide a refusal from the check below.
    dir.Remove("ADJUST.AUX");
    WriteBasin(std::string(c.line) + "\r\n");
    // The line end answers the ENTER pause that follows the framed message; the accepted cases do
    // not show that message.
    const harness::RunResult result = Run("\n");
    EXPECT_EQ(result.exit_code, 0) << c.line << result.err;
    EXPECT_EQ(dir.Exists("ADJUST.AUX"), !c.refused) << c.line;
    const bool framed =
        result.out.find("║  the velocities have amplitudes larger than  ║") !=
            std::string::npos &&
        result.out.find("║                    10m/s.                    ║") !=
            std::string::npos &&
        result.out.find(
            "Press ENTER to continue \n\n\n\n\nIncorrect data in "
            "the row:    2.") != std::string::npos;
    EXPECT_EQ(framed, c.refused) << c.line << ": " << result.out;
  }
}

// The title, G and H lines are rows 1 to 3, so the reported row 4 is one past the end: the depth
// is refused only after all the records have been read.
TEST_F(BasinDataTest, MeanDepthOfZeroIsIncorrectDataAfterTheLastLine) {
  WriteBasin("G, 4.5 4.5 1 1\r\nH, 1\r\n");
  dir.Write("SLOJ.AUX", "0.0\r\n");
  const harness::RunResult result = Run();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.out.find("The average depth is equal      .00 m.\n\n\n\n"
                            "Incorrect data in the row:    4."),
            std::string::npos)
      << result.out;
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

TEST_F(BasinDataTest, MeanDepthAbove100IsWarnedAboutAndAccepted) {
  WriteBasin("F, 0.5 4.2 150\r\n");
  dir.Write("SLOJ.AUX", "150\r\n");
  const harness::RunResult result = Run("\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("The average depth is equal   150.00 m.\n\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("║        the depth is larger than 100 m.       ║"),
            std::string::npos);
  const std::vector<std::string> records = Adjust();
  ASSERT_EQ(records.size(), 13u);
  // The discharge scaled by DX and the mean depth: 150 / (1 * 150) * 0.1.
  EXPECT_EQ(records[12], "   2   4   .10000E+00   .00000E+00");
}

// One basin content and its outcome at the limit of 200 points.
struct PlaceLimitCase {
  const char* name;
  std::string records;
  bool refused;
  // Compared as the four-column field of the file, hence the leading blank; left empty for refused
  // cases, where it is not looked at.
  const char* count;  // the count of G points written
};

// With 200 points held, one more line of any tried kind is refused, even FC or a skipped H line
// that adds no point. With 199 held, a final FC still passes.
TEST_F(BasinDataTest, TwoHundredPlacesAtMost) {
  const std::string g = "G, 4.5 4.5 1 1\r\n";
  const PlaceLimitCase cases[] = {
      {"200 points", Repeated(g, 200), false, " 200"},
      {"199 points and FC", Repeated(g, 199) + "FC\r\n", false, " 199"},
      {"201 points", Repeated(g, 201), true, ""},
      {"200 points and FC", Repeated(g, 200) + "FC\r\n", true, ""},
      {"200 points and a skipped line", Repeated(g, 200) + "H, 1\r\n", true,
       ""},
  };
  for (const PlaceLimitCase& c : cases) {
    dir.Remove("ADJUST.AUX");
    WriteBasin(c.records);
    const harness::RunResult result = Run();
    EXPECT_EQ(result.exit_code, 0) << c.name;
    EXPECT_EQ(dir.Exists("ADJUST.AUX"), !c.refused) << c.name;
    EXPECT_EQ(result.out.find(
                  "The total number of data on current exceeds  200\n\n") !=
                  std::string::npos,
              c.refused)
        << c.name << ": " << result.out;
    if (!c.refused) {
      EXPECT_EQ(Adjust()[1].substr(0, 4), c.count) << c.name;
    }
  }
}

TEST_F(BasinDataTest, OnlyTheFirst1000DataLinesAreRead) {
  const std::string skipped = "H, 1\r\n";
  const std::string g = "G, 4.5 4.5 1 1\r\n";
  WriteBasin(Repeated(skipped, 999) + g + g);
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_EQ(Adjust()[1].substr(0, 4), "   1");
}

struct PlacementCase {
  const char* name;
  const char* line2;  // two unused integers, C, S, SCALE
  const char* line3;  // XC, unused, YC
  const char* record;
  const char* expected;
};

TEST_F(BasinDataTest, PointsAreScaledAndTurnedAboutTheCentre) {
  // The coordinates are multiplied by SCALE first and then turned about the centre: x = XC + C*dx
  // + S*dy, y = YC - S*dx + C*dy. In the first case (2, 2.5) becomes (4, 5), so dx = 0 and dy = 1
  // give (5, 4), which is knot (6,5). With 1.02 y is 5.96, row 6; with 1.005 it would be 5.99, so
  // the expected 7 shows that this scale is not applied. Currents turn the same way but are not
  // scaled: (10, 5) with C = 0.6 and S = 0.8 gives (10, -5).
  const PlacementCase cases[] = {
      {"quarter turn, scale 2", "0 0 0.0 1.0 2.0", "4.0 9.9 4.0",
       "G, 2.0 2.5 10 0", "   6   5   .00000E+00  -.10000E+02"},
      {"quarter turn, scale 1.005 ignored", "0 0 0.0 1.0 1.005", "4.0 9.9 4.0",
       "G, 2.0 2.5 10 0", "   3   7   .00000E+00  -.10000E+02"},
      {"quarter turn, scale 1.02", "0 0 0.0 1.0 1.02", "4.0 9.9 4.0",
       "G, 2.0 2.5 10 0", "   3   6   .00000E+00  -.10000E+02"},
      {"current turned at the centre", "0 0 0.6 0.8 1.0", "4.5 0 4.5",
       "C2, 4.5 4.5 10 5", "   5   5   .10000E+02  -.50000E+01"},
      // The flow moves with the turn and snaps to (3,2); its value does not
      // turn.
      {"flow point", "0 0 0.0 1.0 2.0", "4.0 9.9 4.0", "F, 2.0 2.5 50",
       "   3   2   .50000E+00   .00000E+00"},
  };
  for (const PlacementCase& c : cases) {
    dir.Remove("ADJUST.AUX");
    // The first line names the basin file; the turn, the scale and the centre follow on the next
    // two.
    dir.Write("DOMAIN.AUX", std::string("DOC\\BAY1.BAY\r\n") + c.line2 +
                                "\r\n" + c.line3 + "\r\n");
    WriteBasin(std::string(c.record) + "\r\n");
    ASSERT_EQ(Run().exit_code, 0) << c.name;
    const std::vector<std::string> records = Adjust();
    ASSERT_EQ(records.size(), 13u) << c.name;
    EXPECT_EQ(records[12], c.expected) << c.name;
  }
}

// Tracer coordinates are not shifted by one as those of the other points are: the cases fit a
// point being kept when they round to 1..10 and 1..9. So 10.4 and 9.4 stay, while 0.4, -0.4 and
// 10.6 are dropped. The kept points are written with their unrounded coordinates.
TEST_F(BasinDataTest, TracerPointsWithANearbyKnotGoToTracon) {
  WriteBasin(
      "T, 0.4 4 9\r\n"
      "T, 10.4 4 1\r\n"
      "T, 10.6 4 9\r\n"
      "T, 5 -0.4 9\r\n"
      "T, 5 9.4 2\r\n");
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_EQ(dir.Read("TRACON.AUX"),
            "    .104000E+02    .400000E+01    .100000E+01\r\n"
            "    .500000E+01    .940000E+01    .200000E+01\r\n");
  // Tracer points add nothing to the counts of the domain grid file.
  EXPECT_EQ(Adjust()[1], "   0   0   0   0   0   0   0   0   0   0   0   0");
}

// With no point kept, the file is absent rather than empty, and the stage still goes on to write
// the grid.
TEST_F(BasinDataTest, TraconIsDeletedWhenNoTracerPointIsNearTheGrid) {
  WriteBasin("T, 0.4 4 9\r\nT, 50 50 1\r\n");
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_FALSE(dir.Exists("TRACON.AUX"));
  EXPECT_TRUE(dir.Exists("ADJUST.AUX"));
}

// Unlike bad basin data, which ends with exit code 0, a leftover TRACON.AUX gives exit code 1, and
// its old content is kept.
TEST_F(BasinDataTest, ExistingTraconIsARunTimeError) {
  WriteBasin("T, 5 5 1\r\n");
  dir.Write("TRACON.AUX", "old");
  const harness::RunResult result = Run();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("TRACON.AUX"), std::string::npos);
  EXPECT_EQ(dir.Read("TRACON.AUX"), "old");
  EXPECT_FALSE(dir.Exists("ADJUST.AUX"));
}

TEST_F(BasinDataTest, ListingLineIsFoundByBaseNameAndDot) {
  // This line comes before the wanted one and also starts with BAY1, so only a comparison that
  // includes the dot passes over it.
  const std::string longer = "BAY12.BAY            456    477057984";
  dir.Write("SADA.AUX",
            "\r\n\r\n\r\n\r\n" + longer + "\r\n" + kSadaLine + "\r\n");
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_EQ(dir.Read("HYDROD.AUX"), Padded80(kSadaLine) + "\r\n");
}

struct ListingCase {
  const char* name;
  std::string sada;  // empty: no SADA.AUX
  std::string domain_name;
  bool listed;   // HYDROD.AUX written
  bool goes_on;  // ADJUST.AUX written
  int exit_code;
};

// Running out of lines ends the stage silently, but 1000 lines without a match let it go on
// without HYDROD.AUX. Too few leading lines is a run-time error. A missing SADA.AUX stops the run
// for BAY1.BAY and not for ABCDEF.AUX.
TEST_F(BasinDataTest, ListingLineSilentEndsAndErrors) {
  const std::string four = "\r\n\r\n\r\n\r\n";
  const ListingCase cases[] = {
      {"only a longer name listed", four + "BAY12.BAY  1  1\r\n",
       "DOC\\BAY1.BAY", false, false, 0},
      {"case differs", four + "bay1.bay  1  1\r\n", "DOC\\BAY1.BAY", false,
       false, 0},
      {"no SADA.AUX", "", "DOC\\BAY1.BAY", false, false, 0},
      {"name without a dot", four + "BAY1  1  1\r\n", "DOC\\BAY1", false, false,
       0},
      {"dot first", four + ".BAY  1  1\r\n", "DOC\\.BAY", false, false, 0},
      {"1000 other lines",
       four + Repeated("OTHER.BAY  1  1\r\n", 1000) + kSadaLine + "\r\n",
       "DOC\\BAY1.BAY", false, true, 0},
      {"fewer than four lines", "\r\n\r\n\r\n", "DOC\\BAY1.BAY", false, false,
       1},
      {"basin file from the pattern dialogue", "", "ABCDEF.AUX", false, true,
       0},
  };
  for (const ListingCase& c : cases) {
    // SADA.AUX is removed too, because a case with an empty text means no such file and must not
    // find the listing of the case before.
    for (const char* name :
         {"ADJUST.AUX", "HYDROD.AUX", "USERF.AUX", "SADA.AUX"}) {
      dir.Remove(name);
    }
    if (!c.sada.empty()) dir.Write("SADA.AUX", c.sada);
    dir.Write("DOMAIN.AUX", c.domain_name +
                                "\r\n 1 1 1.0 0.0 1.0\r\n"
                                " 0.0 0.0 0.0\r\n");
    // The basin file exists under the name of each case, so an early end comes from the listing
    // and not from a missing basin.
    dir.Write(c.domain_name, "title\r\nG, 4.5 4.5 1 1\r\n");
    const harness::RunResult result = Run();
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name << result.err;
    EXPECT_EQ(dir.Exists("HYDROD.AUX"), c.listed) << c.name;
    EXPECT_EQ(dir.Exists("ADJUST.AUX"), c.goes_on) << c.name;
    if (!c.goes_on) {
      // The listing is searched before any basin record is copied.
      EXPECT_FALSE(dir.Exists("USERF.AUX")) << c.name;
      if (c.exit_code == 0) {
        EXPECT_EQ(result.out, "") << c.name;
      }
    }
  }
}

// The count is both the size of the output and the number of values the line must supply; the
// values are compared only when ok is true.
struct ValuesCase {
  const char* line;
  size_t count;
  bool ok;
  std::vector<float> values;
};

TEST(ExtractRecordValuesTest, TakesTheFirstNumbersBetweenBlanksAndCommas) {
  // The table keeps only a pointer to this text, so the string has to be a named variable that
  // outlives the loop.
  const std::string far = std::string(20, ' ') + "123.5 1 2 3";
  // A run of blanks and commas is one separator, so ",,1,,2" has no empty values. Each piece must
  // be a number as a whole, which rules out "1;2", but text after the last value needed is
  // ignored, as in "1 2 3 4 junk".
  const ValuesCase cases[] = {
      {"1 2 3 4", 4, true, {1, 2, 3, 4}},
      {",,1,,2 ,3, 4", 4, true, {1, 2, 3, 4}},
      {far.c_str(), 4, true, {123.5f, 1, 2, 3}},
      {"1.5e2 -2 +3 .5", 4, true, {150, -2, 3, 0.5f}},
      {"1 2 3 4 junk", 4, true, {1, 2, 3, 4}},
      {"7 8", 2, true, {7, 8}},
      {"1 2 3", 4, false, {}},
      {"1 2 x 4", 4, false, {}},
      {"1;2 3 4 5", 4, false, {}},
      {"", 1, false, {}},
      {"  ,  ", 1, false, {}},
  };
  for (const ValuesCase& c : cases) {
    // The fill value occurs in no expected list, so an element that was never written makes the
    // comparison fail.
    std::vector<float> values(c.count, -99.0f);
    EXPECT_EQ(ExtractRecordValues(c.line, values), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(values, c.values) << c.line;
    }
  }
}

}  // namespace
}  // namespace kuro0
