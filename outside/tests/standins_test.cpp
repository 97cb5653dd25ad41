// The stand-ins run as built programs in a temporary working directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/current_field.h"
#include "common/records.h"
#include "common/station_files.h"
#include "outside/tests/standin_run.h"
#include "outside/tests/xml_check.h"
#include "testing/harness.h"

namespace {

using harness::CountOf;
using standin_run::RunStandIn;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kListingHead = "\r\n\r\n\r\n\r\n";

// ---- POSITION ----

TEST(PositionTest, WritesDomainFileForTheOnlyListedBasin) {
  harness::WorkDir dir;
  dir.Write("SADA.AUX",
            kListingHead + "SAMPLE.BAY       1234    477057984\r\n");
  dir.Write("DOC\\SAMPLE.BAY", "Bay of tests\r\nG, 1.0, 2.0, 3.0, 4.0\r\n");

  // With a single basin in the list there is nothing to choose, so the run must succeed although
  // standard input is empty.
  const auto result = RunStandIn(dir, "POSITION");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.out, HasSubstr("DOMAIN.AUX names DOC\\SAMPLE.BAY"));
  // The name is padded with blanks to 30 characters, and the last record repeats the title line of
  // the basin file. The whole file is compared, so a change of column widths or line ends fails
  // here.
  EXPECT_EQ(dir.Read("DOMAIN.AUX"),
            "DOC\\SAMPLE.BAY                \r\n"
            "           0           0        1.000000    0.000000E+00"
            "        1.000000\r\n"
            "    0.000000E+00    0.000000E+00    0.000000E+00\r\n"
            "Bay of tests\r\n");
}

TEST(PositionTest, AsksUntilANumberOfTheListIsGiven) {
  harness::WorkDir dir;
  dir.Write("SADA.AUX", kListingHead + "ALPHA.BAY         10    477057984\r\n" +
                            "BETA.BAY          20    477057984\r\n");
  dir.Write("DOC\\BETA.BAY", "Beta\r\n");

  // The three answers cover a text that is no number, a number past the end of the list, and a
  // valid choice. The first two must each bring the question back, which is why the reminder is
  // counted twice below.
  const auto result = RunStandIn(dir, "POSITION", std::nullopt, "x\n3\n2\n");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.out, HasSubstr("\n  1) ALPHA.BAY\n"));
  EXPECT_THAT(result.out, HasSubstr("\n  2) BETA.BAY\n"));
  EXPECT_EQ(CountOf(result.out, "Answer with a number from 1 to 2."), 2u);
  // The first 32 characters are the first record: 30 for the padded name and 2 for CR LF. The
  // second basin must be there, since the accepted answer was 2.
  EXPECT_EQ(dir.Read("DOMAIN.AUX").substr(0, 32),
            "DOC\\BETA.BAY                  \r\n");
}

// Two basins force the question, and the empty input then leaves it unanswered. The run must fail
// rather than fall back on a basin, and must leave no DOMAIN.AUX that a later stage could take for
// a choice.
TEST(PositionTest, EndOfInputAtTheQuestionIsAnError) {
  harness::WorkDir dir;
  dir.Write("SADA.AUX", kListingHead + "ALPHA.BAY 10 1\r\nBETA.BAY 20 1\r\n");

  const auto result = RunStandIn(dir, "POSITION");

  EXPECT_EQ(result.exit_code, 1);
  EXPECT_THAT(result.err, HasSubstr("run-time error"));
  EXPECT_FALSE(dir.Exists("DOMAIN.AUX"));
}

TEST(PositionTest, WritesNothingWithoutAListedBasin) {
  struct Case {
    const char* what;
    std::optional<std::string> listing;
  };
  // A nullopt listing means that SADA.AUX is not written at all, which is a different case from a
  // listing that holds just its four leading empty records. None of the three is an error to the
  // program: it ends with 0 and says that nothing was written.
  const Case cases[] = {
      {"no SADA.AUX", std::nullopt},
      {"four empty records only", kListingHead},
      {"no .BAY name", kListingHead + "NOTES.TXT 10 1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::WorkDir dir;
    if (c.listing) dir.Write("SADA.AUX", *c.listing);
    const auto result = RunStandIn(dir, "POSITION");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr("no DOMAIN.AUX written"));
    EXPECT_FALSE(dir.Exists("DOMAIN.AUX"));
  }
}

// KURO0 finds the basin's line by the twelve characters behind "DOC\", so
// only a name of eight characters and the extension is written to DOMAIN.AUX.
TEST(PositionTest, RefusesANameThatDoesNotFitEightCharacters) {
  struct Case {
    const char* name;
    bool accepted;
  };
  // ABCDEFGH.BAY is the longest name that fits, with 8 + 4 = 12 characters, and A.bay shows that
  // the extension may be in lower case. MY.BASIN.BAY also has 12 characters in all, so its refusal
  // comes from the extra dot and not from the length.
  const Case cases[] = {
      {"ABCDEFGH.BAY", true},   {"A.bay", true},
      {"ABCDEFGHI.BAY", false}, {"LONGBASINNAME.BAY", false},
      {"MY.BASIN.BAY", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    dir.Write("SADA.AUX",
              kListingHead + c.name + "        10    477057984\r\n");
    dir.Write(std::string("DOC\\") + c.name, "Title\r\n");
    const auto result = RunStandIn(dir, "POSITION");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(dir.Exists("DOMAIN.AUX"), c.accepted);
    // A refused name is also reported with exit code 0, so the exact message is compared to make
    // sure that the file is missing for this reason and no other.
    if (!c.accepted) {
      EXPECT_EQ(result.out, std::string("POSITION: the name ") + c.name +
                                " does not fit eight characters and the "
                                "extension .BAY; no DOMAIN.AUX written.\n");
    }
  }
}

// ---- RUHELA ----

TEST(RuhelaTest, ShowsTheMessageOfThePackage) {
  struct Case {
    std::optional<std::string> package;
    std::string tail;
    std::string shown;
  };
  // The same number can have different texts: 02 is about the domain file under MARELTO and about
  // the topography under VESPRIN. Where a package has no text for a number, as with 06 under
  // MARELTO or 99, the number alone is shown. The first case runs without a PACKAGE.AUX and must
  // still find a text.
  const Case cases[] = {
      {std::nullopt, "14",
       "Message 14: The right-hand sides are being "
       "prepared."},
      {"MARELTO", "01", "Message 01: No current field was computed."},
      {"MARELTO", "02", "Message 02: There is no domain file DOMAIN.AUX."},
      {"MARELTO", "06", "Message 06"},
      {"VESPRIN", "06", "Message 06: A current field DRAGA.AUX is present."},
      {"VESPRIN", "02",
       "Message 02: An illustration of the topography of bottom is "
       "displayed."},
      {"VESPRIN", "14", "Message 14"},
      {"MARELTO", "99", "Message 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    harness::WorkDir dir;
    if (c.package) dir.Write("PACKAGE.AUX", *c.package);
    const auto result = RunStandIn(dir, "RUHELA", c.tail);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, c.shown + "\n");
  }
}

// ---- PIKTA1 ----

// A CRTEZ.AUX as the drawing stage writes it: a title record ending in a NUL,
// the plot limits, then three arrows (the second of a knot at rest, length 0)
// and two coast lines.
std::string SmallDrawing(std::string title) {
  // The title is padded or cut to 58 characters, so that with the leading blank and the closing
  // NUL the record has 60 characters whatever title a test passes.
  title.resize(58, ' ');
  return " " + title + std::string(1, '\0') + "\r\n" +
         "    .00    .00   4.00   3.00  .1000E+02  .5000E+00\r\n"
         "    .00    .00   1.00    .50 1\r\n"
         "   1.00   1.00   1.00   1.00 1\r\n"
         "   2.00   1.00   1.50   2.25 1\r\n"
         "    .00   3.00   1.00   3.00 0\r\n"
         "   1.00   3.00   1.00   2.00 0\r\n";
}

TEST(Pikta1Test, WritesAWellFormedPictureWithOneLinePerSegment) {
  harness::WorkDir dir;
  // The title carries the characters that XML reserves and the byte FF, which cannot occur in
  // UTF-8. Copied unchanged, either would make the picture malformed.
  dir.Write("CRTEZ.AUX", SmallDrawing("Bay & <tests> \xFF"));

  const auto result = RunStandIn(dir, "PIKTA1");

  EXPECT_EQ(result.exit_code, 0);
  // The arrow of the knot at rest is not drawn: its head alone would point
  // along the record's arbitrary direction.
  EXPECT_THAT(result.out, HasSubstr("CRTEZ.SVG written"));
  // Five segments go in and four come out: the second arrow runs from (1, 1) to (1, 1) and is
  // dropped, which leaves two arrows and two coast lines.
  EXPECT_THAT(result.out, HasSubstr("with 4 segments"));
  const std::string svg = dir.Read("CRTEZ.SVG");
  const xml_check::Result xml = xml_check::Check(svg);
  // This must stop the test on a fault, because the counts below are taken from a parse that ran
  // to the end.
  ASSERT_TRUE(xml.well_formed) << xml.error << "\n" << svg;
  EXPECT_EQ(xml.root, "svg");
  EXPECT_EQ(xml.elements.at("line"), 4);
  EXPECT_EQ(CountOf(svg, "<line class=\"arrow\""), 2u);
  EXPECT_EQ(CountOf(svg, "<line class=\"coast\""), 2u);
  EXPECT_THAT(svg, HasSubstr("<title>Bay &amp; &lt;tests&gt; ?</title>"));
  // y is measured down from the top of the plot (y max = 3).
  EXPECT_THAT(svg,
              HasSubstr("x1=\".000\" y1=\"3.000\" x2=\"1.000\" y2=\"2.500\""));
  // The plot limits record ends with .1000E+02 and .5000E+00; the first of these is the 10.00
  // shown here.
  EXPECT_THAT(svg, HasSubstr("10.00 cm/s"));
}

TEST(Pikta1Test, DrawsNothingFromAMissingOrDamagedFile) {
  struct Case {
    const char* what;
    std::optional<std::string> drawing;
  };
  // The bad segment follows five good ones, so the last case shows that the drawing is taken whole
  // or not at all: no picture of the readable part may be left.
  const Case cases[] = {
      {"no CRTEZ.AUX", std::nullopt},
      {"no plot limits", std::string(" title\r\n")},
      {"a bad segment",
       SmallDrawing("t") + "   1.00   x.00   1.00   2.00 0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::WorkDir dir;
    if (c.drawing) dir.Write("CRTEZ.AUX", *c.drawing);
    const auto result = RunStandIn(dir, "PIKTA1", "-s");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr("nothing drawn"));
    EXPECT_FALSE(dir.Exists("CRTEZ.SVG"));
  }
}

// ---- TOVEN and VENTIK ----

const std::string kSmallMask =
    "  3  4  0  0.0  1.0  0.0\r\n"
    "   0\r\n"
    "0110\r\n"
    "1111\r\n"
    "0110\r\n";

// The mask name is in lower case although DOMAIN.AUX has the basin in upper case, so the companion
// must be found regardless of case. The basin file holds no record starting with "T,", and so no
// POMOC.AUX may appear.
TEST(TovenTest, CopiesTheCompanionMaskAndOpenBoundaries) {
  harness::WorkDir dir;
  dir.Write("DOMAIN.AUX", "DOC\\SMALL.BAY\r\n 0 0 1. 0. 1.\r\n 0. 0. 0.\r\n");
  dir.Write("DOC\\SMALL.BAY", "Small\r\n");
  dir.Write("DOC\\small.msk", kSmallMask);
  // This file ends its line with LF alone, while the copy is expected with CR LF: the copy is made
  // record by record, not byte by byte.
  dir.Write("DOC\\SMALL.OPB", "2 1 0 1 1 2 50.0 1.0 1 0\n");

  const auto result = RunStandIn(dir, "TOVEN");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.out, HasSubstr("3 x 4 knots"));
  EXPECT_EQ(dir.Read("IZVOR.AUX"), kSmallMask);
  EXPECT_EQ(dir.Read("OPBOUN.AUX"), "2 1 0 1 1 2 50.0 1.0 1 0\r\n");
  EXPECT_FALSE(dir.Exists("POMOC.AUX"));
}

TEST(TovenTest, LeavesNoMaskWithoutAUsableCompanion) {
  struct Case {
    const char* what;
    std::optional<std::string> mask;
  };
  // The second case cuts the last six characters, "0110" and its CR LF, so that two of the three
  // announced rows remain. The last case leaves record 2 empty, where a source count of 0 would
  // have to be written out.
  const Case cases[] = {
      {"no mask file", std::nullopt},
      {"a mask row missing", kSmallMask.substr(0, kSmallMask.size() - 6)},
      {"a letter in a row",
       "3 4 0 0.0 1.0 0.0\r\n0\r\n0110\r\n11x1\r\n0110\r\n"},
      {"no source count", "3 4 0 0.0 1.0 0.0\r\n\r\n0110\r\n1111\r\n0110\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::WorkDir dir;
    dir.Write("DOMAIN.AUX", "DOC\\SMALL.BAY\r\n");
    // A good open-boundary file is present in all cases, so a missing OPBOUN.AUX shows that Toven
    // gives up on the mask before it copies anything.
    dir.Write("DOC\\SMALL.OPB", "2 1 0 1 1 2 50.0 1.0 1 0\r\n");
    if (c.mask) dir.Write("DOC\\SMALL.MSK", *c.mask);
    const auto result = RunStandIn(dir, "TOVEN");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr("no water mask"));
    EXPECT_FALSE(dir.Exists("IZVOR.AUX"));
    EXPECT_FALSE(dir.Exists("OPBOUN.AUX"));
  }
}

// VENDUS "1" and PELPHE make IZVOR.AUX from POMOC.AUX, which stays.
TEST(MaskFromPomocTest, CopiesPomocOnlyWhereTheChainNeedsAMask) {
  struct Case {
    const char* program;
    std::optional<std::string> tail;
    std::optional<std::string> pomoc;
    std::optional<std::string> izvor_before;
    std::optional<std::string> izvor_after;
  };
  // This text has no mask layout, on purpose: PELPHE must leave an existing IZVOR.AUX alone
  // without judging its content.
  const std::string kOldMask = "old mask\r\n";
  const Case cases[] = {
      {"VENDUS", "1", kSmallMask, std::nullopt, kSmallMask},
      {"VENDUS", "2", kSmallMask, std::nullopt, std::nullopt},
      {"VENDUS", "1", std::nullopt, std::nullopt, std::nullopt},
      {"VENDUS", "1", kSmallMask.substr(0, kSmallMask.size() - 6), std::nullopt,
       std::nullopt},
      {"PELPHE", "01", kSmallMask, std::nullopt, kSmallMask},
      {"PELPHE", std::nullopt, kSmallMask, std::nullopt, kSmallMask},
      {"PELPHE", "01", std::nullopt, std::nullopt, std::nullopt},
      {"PELPHE", "01", kSmallMask, kOldMask, kOldMask},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.tail.value_or("(none)") +
                 (c.pomoc ? " POMOC" : "") + (c.izvor_before ? " IZVOR" : ""));
    harness::WorkDir dir;
    if (c.pomoc) dir.Write("POMOC.AUX", *c.pomoc);
    if (c.izvor_before) dir.Write("IZVOR.AUX", *c.izvor_before);
    const auto result = RunStandIn(dir, c.program, c.tail);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(CountOf(result.out, "\n"), 1u) << result.out;
    // Both checks are needed, since a missing file is compared as an empty string below, and Read
    // alone would not tell it from an empty IZVOR.AUX.
    EXPECT_EQ(dir.Exists("IZVOR.AUX"), c.izvor_after.has_value());
    EXPECT_EQ(dir.Read("IZVOR.AUX"), c.izvor_after.value_or(""));
    EXPECT_EQ(dir.Read("POMOC.AUX"), c.pomoc.value_or(""));
  }
}

// Every stand-in without a product of its own leaves the directory as it
// found it (PELXAR keeps the profile data it does not draw) and says so in
// one line.
TEST(QuietStandInTest, LeavesNothingAndSaysOneLine) {
  // A nullopt runs the program without an argument, whereas "" passes an empty one. A name may be
  // listed more than once with different tails.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"PELIX1", "3"}, {"PELIX1", "4"}, {"STRETCH", std::nullopt},
      {"PIKTA2", ""},  {"PIKTA3", ""},  {"PIKTOVAR", "-D"},
      {"PELXAR", ""},  {"PELIXP", ""},  {"PELIXB", ""},
      {"GRID", "1"},   {"OMITTER", ""}, {"TELAMO1", ""},
      {"TELAMO2", ""}, {"KURO9", ""},   {"KURO6", "0"},
      {"LATTEX", ""},  {"KUROVA", ""},  {"PROBIX", ""},
      {"VURO1", "01"},
  };
  for (const auto& [program, tail] : cases) {
    SCOPED_TRACE(program);
    harness::WorkDir dir;
    dir.Write("PRODAT.AUX", "1 2 3\r\n");
    const auto result = RunStandIn(dir, program, tail);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(CountOf(result.out, "\n"), 1u) << result.out;
    EXPECT_THAT(result.out, HasSubstr(program));
    // The whole listing is compared, so both a new file and a lost PRODAT.AUX fail the test.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"PRODAT.AUX"});
  }
}

TEST(VentikTest, WritesTheMeanOfTheDepthRecords) {
  harness::WorkDir dir;
  dir.Write("DOMAIN.AUX", "DOC\\B.BAY\r\n");
  // The mean is (10.0 + 20.5) / 2 = 15.25; the G record between the two must not count. The second
  // depth record mixes commas and blanks, which free reading accepts as separators.
  dir.Write("DOC\\B.BAY",
            "Title\r\nH, 1.0, 2.0, 10.0\r\nG, 1.0, 2.0, 3.0, 4.0\r\n"
            "H,3.0 4.0,20.5\r\n");

  const auto result = RunStandIn(dir, "VENTIK");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir.Read("SLOJ.AUX"), "       15.250000\r\n");
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  EXPECT_THAT(result.out, HasSubstr("15.25 m of 2 depth records"));
}

TEST(VentikTest, RejectsABasinWithoutUsableDepthRecords) {
  // In order: no depth record at all, an H without the comma right behind it, and a record with x
  // and y but no depth. The last two reject the whole basin instead of skipping the line.
  const std::string cases[] = {
      "Title\r\nG, 1.0, 2.0, 3.0, 4.0\r\n",
      "Title\r\nH 1.0 2.0 10.0\r\n",
      "Title\r\nH, 1.0, 2.0\r\n",
  };
  for (const std::string& basin : cases) {
    SCOPED_TRACE(basin);
    harness::WorkDir dir;
    dir.Write("DOMAIN.AUX", "DOC\\B.BAY\r\n");
    dir.Write("DOC\\B.BAY", basin);
    const auto result = RunStandIn(dir, "VENTIK");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_FALSE(dir.Exists("SLOJ.AUX"));
    ASSERT_TRUE(dir.Exists("LOSE.AUX"));
    // The reason must not be followed or preceded by an empty record.
    EXPECT_THAT(dir.Read("LOSE.AUX"), Not(HasSubstr("\r\n\r\n")));
    EXPECT_THAT(result.out, HasSubstr("LOSE.AUX left"));
  }
}

// ---- The base fields and the wind-driven stand-ins ----

// Reads NX rows of NY values in (10E10.4) and tells whether all are zero and
// the file ends there.
bool ZeroRowsToTheEnd(common::RecordReader& file, int nx, int ny) {
  // The reader must already stand at the first row, so callers read the leading record first. With
  // 12 values to a row and 10 to a line, one read takes two lines, and the next row starts on a
  // new line.
  std::vector<float> row(static_cast<size_t>(ny));
  for (int i = 0; i < nx; ++i) {
    if (file.TryRead("(10E10.4)", {row}) != common::ReadStatus::kOk) {
      return false;
    }
    for (float value : row) {
      if (value != 0.0f) return false;
    }
  }
  // Without this check a field written for a larger grid would pass, as its first rows are zero
  // too.
  return file.AtEnd();
}

TEST(BaseFieldTest, FieldsFitTheGridOfAdjust) {
  harness::WorkDir dir;
  dir.Write("ADJUST.AUX", "   3  12  .00000E+00  .10000E+01  .00000E+00\r\n");
  ASSERT_EQ(RunStandIn(dir, "TELAMO0").exit_code, 0);
  ASSERT_EQ(RunStandIn(dir, "TELAMO3", "00").exit_code, 0);
  ASSERT_EQ(RunStandIn(dir, "KURO1").exit_code, 0);

  // Reading the bell parameters also moves the reader on to the first row, where ZeroRowsToTheEnd
  // takes over.
  auto temel1 = common::RecordReader::FromText(dir.Read("TEMEL1.AUX"), "T1");
  const common::BellParameters bell = common::ReadBellParameters(temel1);
  EXPECT_EQ(bell.width_i, 2.0f);
  EXPECT_EQ(bell.width_j, 2.0f);
  EXPECT_EQ(common::SmearRadius(bell.smear_reach), 3);
  EXPECT_TRUE(ZeroRowsToTheEnd(temel1, 3, 12));

  auto temel2 = common::RecordReader::FromText(dir.Read("TEMEL2.AUX"), "T2");
  // One integer precedes the rows of TEMEL2.AUX. It has to be readable, but its value is not
  // checked.
  int32_t unused = -1;
  ASSERT_EQ(temel2.TryReadFree({unused}), common::ReadStatus::kOk);
  EXPECT_TRUE(ZeroRowsToTheEnd(temel2, 3, 12));

  EXPECT_EQ(dir.Read("PARAM.AUX"),
            "   0   0   0   0   0   0   0   0   0   0\r\n");
  EXPECT_FALSE(dir.Exists("DESNA.AUX"));
}

// Without ADJUST.AUX the grid size is unknown, so no field can be written; this still ends with 0.
TEST(BaseFieldTest, NoGridNoField) {
  harness::WorkDir dir;
  EXPECT_EQ(RunStandIn(dir, "TELAMO0").exit_code, 0);
  EXPECT_EQ(RunStandIn(dir, "TELAMO3", "00").exit_code, 0);
  EXPECT_FALSE(dir.Exists("TEMEL1.AUX"));
  EXPECT_FALSE(dir.Exists("TEMEL2.AUX"));
}

TEST(WindDrivenTest, LeavesTheLeastValidProducts) {
  harness::WorkDir dir;
  dir.Write("ADJUST.AUX", "   2  11  .00000E+00  .10000E+01  .00000E+00\r\n");
  ASSERT_EQ(RunStandIn(dir, "VURO1", "00").exit_code, 0);
  ASSERT_EQ(RunStandIn(dir, "VURO4").exit_code, 0);
  EXPECT_EQ(dir.Read("PARAMS.AUX"),
            "   0   0   0   0   0   0   0   0   0   0\r\n");
  // RJESE.AUX has to exist and be empty, so its presence is checked apart from its content.
  EXPECT_TRUE(dir.Exists("RJESE.AUX"));
  EXPECT_EQ(dir.Read("RJESE.AUX"), "");
  // Two rows of U and V, eleven values each: 10 and 1 per group.
  const std::string zero10 =
      " .00E+00 .00E+00 .00E+00 .00E+00 .00E+00 .00E+00 .00E+00 .00E+00"
      " .00E+00 .00E+00\r\n .00E+00\r\n";
  // Two rows for each of U and V make four groups, and 11 values break into a line of ten and a
  // line of one.
  EXPECT_EQ(dir.Read("DRAGA.AUX"), zero10 + zero10 + zero10 + zero10);
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));

  harness::WorkDir empty;
  ASSERT_EQ(RunStandIn(empty, "VURO1", "01").exit_code, 0);
  ASSERT_EQ(RunStandIn(empty, "VURO4").exit_code, 0);
  // Without ADJUST.AUX the reason in LOSE.AUX must be the only thing left, with no partial product
  // beside it.
  EXPECT_EQ(empty.List(), std::vector<std::string>{"LOSE.AUX"});
}

// ---- Naming ----

TEST(DispatchTest, AnUnknownNameDoesNothing) {
  harness::WorkDir dir;
  const auto result = RunStandIn(dir, "OUTSIDE");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_THAT(result.out, HasSubstr("nothing done"));
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace
