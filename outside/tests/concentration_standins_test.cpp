// The stand-ins of the concentration chain run as built programs in a
// temporary working directory: the model input from the basin's
// concentration file, its check, the field drawing and its picture, and the
// boundary-concentration products.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/concentration_field.h"
#include "common/records.h"
#include "outside/tests/standin_run.h"
#include "outside/tests/xml_check.h"
#include "testing/harness.h"

namespace {

using harness::CountOf;
using standin_run::RunStandIn;
using ::testing::HasSubstr;
using ::testing::Not;

// A bay of 4 x 5 knots: land in the corners, closed boundary around six
// computational knots, the open boundary along I = 4.
const std::vector<std::string> kTinyCodes = {"02220", "21112", "21112",
                                             "03330"};

// Twelve records come out of this without extra ones, and the refusal messages tested below count
// them: the title is 1, CODES 2, the mask rows 3 to 6, MODEL 7, the first B 8, P 11 and F 12. The
// empty record 9 is there on purpose, to show that a blank record between two B-points is passed
// over but still counted. A record added or moved here shifts the expected numbers.
std::string TinyConcentrationFile(const std::vector<std::string>& extra = {}) {
  std::vector<std::string> lines = {"Tiny bay", "CODES, 4, 5, 0.5"};
  lines.insert(lines.end(), kTinyCodes.begin(), kTinyCodes.end());
  lines.insert(lines.end(),
               {"MODEL, 1.0E5, 1.0E-5, 0.05, 10.0", "B, 1, 3, 0.25, 1", "",
                "B, 2, 1, 0.5, 2", "P, 3, 3, 2.0, 1", "F, 1, 2, 12.0"});
  lines.insert(lines.end(), extra.begin(), extra.end());
  return harness::CrLfRecords(lines);
}

// ZATOM.AUX as the tiny concentration file gives it.
const std::string kTinyModel = harness::CrLfRecords(
    {"   4   5  .5000E+00", "02220", "21112", "21112", "03330",
     "    .100000E+06    .100000E-04    .500000E-01    .100000E+02",
     "   2   1   0   0   0", "   1   3  .2500E+00   1  .0000E+00  .0000E+00",
     "   2   1  .5000E+00   2  .0000E+00  .0000E+00",
     "   3   3  .2000E+01   1  .0000E+00  .0000E+00"});

// A working directory whose DOMAIN.AUX names DOC\TINY.BAY, beside which the
// concentration file lies.
void WriteBasin(const harness::WorkDir& dir, const std::string& concentration,
                std::string_view name = "DOC\\tiny.con") {
  // Three records and the title, as POSITION writes them: the basin's name, two integers with the
  // turn 1, 0 and the scale 1, then the centre.
  dir.Write("DOMAIN.AUX",
            "DOC\\TINY.BAY\r\n 0 0 1. 0. 1.\r\n 0. 0. 0.\r\nTiny bay\r\n");
  dir.Write("DOC\\TINY.BAY", "Tiny bay\r\n");
  // The default name is in lower case while DOMAIN.AUX has TINY in capitals, so every test that
  // finds the file also shows that the case of the name does not matter. Another name leaves the
  // basin without a concentration file.
  dir.Write(name, concentration);
}

// ---- VENDUS "2", PELIX0, PELXFI ----

TEST(ConcentrationInputTest, VendusAndPelix0MakeTheModelInput) {
  harness::WorkDir dir;
  WriteBasin(dir, TinyConcentrationFile());

  // VENDUS has to run first, since PELIX0 makes ZATON.AUX from the ZATOM.AUX left here.
  const auto vendus = RunStandIn(dir, "VENDUS", "2");
  EXPECT_EQ(vendus.exit_code, 0);
  EXPECT_EQ(vendus.out,
            "VENDUS 2: ZATOM.AUX from DOC\\tiny.con (4 x 5 knots, 2 B-points "
            "in 2 groups, 1 point source).\n");
  // The fourth record from the end opens with 2 and 1, the numbers of B-points and point sources.
  // The F record has no place in ZATOM.AUX.
  EXPECT_EQ(dir.Read("ZATOM.AUX"), kTinyModel);

  const auto pelix0 = RunStandIn(dir, "PELIX0");
  EXPECT_EQ(pelix0.exit_code, 0);
  EXPECT_THAT(pelix0.out, HasSubstr("FLOFLX.AUX with 1 flow point"));
  EXPECT_EQ(dir.Read("ZATON.AUX"), kTinyModel);
  // The only F record, 1, 2, 12.0, becomes one line with the knot and its flow. PELIX0 must take
  // it from the concentration file, because ZATOM.AUX does not carry it.
  EXPECT_EQ(dir.Read("FLOFLX.AUX"),
            "           1           2       12.000000\r\n");
  EXPECT_FALSE(dir.Exists("LOSE1.AUX"));
}

TEST(ConcentrationInputTest, Pelix0KeepsTheFlowPointsOfAFileWithoutAny) {
  harness::WorkDir dir;
  std::string file = TinyConcentrationFile();
  // F is the last record, so erasing from it to the end of the text takes away just the flow point
  // and leaves the other records whole.
  file.erase(file.find("F, 1, 2"));
  WriteBasin(dir, file);
  dir.Write("FLOFLX.AUX", "  5  5  -3.0\r\n");
  ASSERT_EQ(RunStandIn(dir, "VENDUS", "2").exit_code, 0);

  const auto result = RunStandIn(dir, "PELIX0");

  EXPECT_EQ(result.out, "PELIX0: ZATON.AUX from ZATOM.AUX.\n");
  // The old line is compared byte for byte. Its spacing differs from the columns PELIX0 writes, so
  // a file read and written again would also fail here.
  EXPECT_EQ(dir.Read("FLOFLX.AUX"), "  5  5  -3.0\r\n");
}

TEST(ConcentrationInputTest, PelxfiMakesBothFilesAtOnce) {
  harness::WorkDir dir;
  WriteBasin(dir, TinyConcentrationFile());

  // No VENDUS run comes before this one: PELXFI starts from the concentration file itself and must
  // leave ZATOM.AUX as well as ZATON.AUX.
  const auto result = RunStandIn(dir, "PELXFI");

  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(dir.Read("ZATOM.AUX"), kTinyModel);
  EXPECT_EQ(dir.Read("ZATON.AUX"), kTinyModel);
  // The concentration file does have an F record, yet flow points are left to PELIX0.
  EXPECT_FALSE(dir.Exists("FLOFLX.AUX"));
}

// A concentration file that cannot be used is refused with the record and
// the reason, and nothing is written.
TEST(ConcentrationInputTest, RefusesAConcentrationFileThatCannotBeUsed) {
  const std::string good = TinyConcentrationFile();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string file = good;
    // Only the first occurrence is replaced, so the text searched for must be long enough to hit
    // the right record: 21112 alone would change mask row 2, and with 03330 behind it row 3 is
    // changed. A text that does not occur makes replace throw std::out_of_range, so a stale case
    // fails instead of testing the good file.
    file.replace(file.find(from), from.size(), to);
    return file;
  };
  struct Case {
    const char* what;
    std::optional<std::string> file;  // nullopt: no DOC\TINY.CON
    std::string said;
    bool adjust = false;  // an ADJUST.AUX of 30 x 20 knots beside it
  };
  // Each case spoils one thing, and the expected number follows from the twelve good records. Mask
  // row 3 is record 2 + 3 = 5. The grid of 100 x 51 has 5100 knots, just over 5000. With a B
  // record put before XMODEL, the B is record 7 and is accepted, so the refusal falls on record 8.
  // The second CODES is appended as record 13. In the last case the file itself is good and only
  // the comparison with ADJUST.AUX refuses it.
  const Case cases[] = {
      {"no file", std::nullopt, "there is no concentration file DOC\\TINY.CON"},
      {"no codes", replaced("CODES", "CODEZ"),
       "record 2 of DOC\\tiny.con is no CODES, MODEL, B, P or F record"},
      {"a short mask row", replaced("21112\r\n03330", "2111\r\n03330"),
       "record 5 of DOC\\tiny.con is not row 3 of the knot codes (5 digits)"},
      {"a letter in the mask", replaced("03330", "0x330"),
       "record 6 of DOC\\tiny.con is not row 4 of the knot codes"},
      {"the mask cut short",
       harness::CrLfRecords({"T", "CODES, 4, 5, 0.5", "02220"}),
       "the end of DOC\\tiny.con is not row 2 of the knot codes"},
      {"a grid beyond 5000 knots", replaced("CODES, 4, 5", "CODES, 100, 51"),
       "the grid of DOC\\tiny.con is not 1 to 5000 knots"},
      {"no model", replaced("MODEL", "B, 1, 1, 1.0, 1\r\nXMODEL"),
       "record 8 of DOC\\tiny.con is no CODES"},
      {"a zero diffusion", replaced("MODEL, 1.0E5", "MODEL, 0.0"),
       "DK, DECAY and DREF in record 7 of DOC\\tiny.con must be positive"},
      {"a B-point with a real group", replaced("0.25, 1", "0.25, 1.5"),
       "record 8 of DOC\\tiny.con is not B, I, J, value, group"},
      {"a B-point off the grid", replaced("B, 1, 3", "B, 5, 3"),
       "the knot 5, 3 of record 8 of DOC\\tiny.con is not on the grid of 4 "
       "x 5 knots"},
      {"a second CODES record", good + "CODES, 4, 5, 0.5\r\n",
       "record 13 of DOC\\tiny.con is a second CODES record"},
      {"a grid that is not the current model's", good,
       "the grid of DOC\\tiny.con is 4 x 5 knots, the one of ADJUST.AUX 30 "
       "x 20",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::WorkDir dir;
    if (c.file) {
      WriteBasin(dir, *c.file);
    } else {
      // A concentration file under another basin's name is present, so the refusal shows that the
      // name is matched and not just any .CON file taken.
      WriteBasin(dir, "", "DOC\\OTHER.CON");
    }
    if (c.adjust) {
      dir.Write("ADJUST.AUX",
                "  30  20   .00000E+00   .14500E+02   .00000E+00\r\n"
                "   3   1   1   0   0   0   0   0   0   0   1   0\r\n");
    }
    const auto result = RunStandIn(dir, "VENDUS", "2");
    // A refusal still ends with exit code 0; only the message and the absent ZATOM.AUX tell it
    // from a success.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr(c.said));
    EXPECT_THAT(result.out, HasSubstr("; no ZATOM.AUX."));
    EXPECT_FALSE(dir.Exists("ZATOM.AUX"));
  }
}

// Without a usable input the loop's stage asks whether to read it again;
// only a yes leaves LOSE1.AUX (the driver then runs the loop again), and
// at the end of the answers the stage ends with an error instead of asking
// on, so that a scripted run cannot loop.
TEST(ConcentrationInputTest, WithoutUsableInputAsksWhetherToReadAgain) {
  struct Case {
    const char* program;
    const char* answer;
    bool repeat;
    int exit_code;
  };
  // The empty answer stands for the end of input and is the one case with exit code 1. Both y and
  // Y count as yes.
  const Case cases[] = {
      {"PELIX0", "y\n", true, 0},
      {"PELIX0", "N\n", false, 0},
      {"PELIX0", "", false, 1},
      {"PELXFI", "Y\n", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " answered '" + c.answer + "'");
    harness::WorkDir dir;
    WriteBasin(dir, "", "DOC\\OTHER.CON");
    // VENDUS has not run, so PELIX0 finds no ZATOM.AUX, and PELXFI finds no concentration file of
    // the basin. The last argument is what the program reads as the user's answers.
    const auto result = RunStandIn(dir, c.program, std::nullopt, c.answer);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_THAT(result.out, HasSubstr("; no ZATON.AUX."));
    EXPECT_THAT(result.out,
                HasSubstr("Read the concentration file again? (Y/N): "));
    EXPECT_EQ(dir.Exists("LOSE1.AUX"), c.repeat);
    EXPECT_FALSE(dir.Exists("ZATON.AUX"));
  }
}

// ---- PELIX1 ----

TEST(Pelix1Test, ChecksTheModelInputBeforeTheSolver) {
  auto model = [](const std::string& from, const std::string& to) {
    std::string file = kTinyModel;
    // The texts replaced below keep their length and leading blanks, so the fixed columns of
    // ZATON.AUX stay in place and only the value changes.
    file.replace(file.find(from), from.size(), to);
    return file;
  };
  struct Case {
    const char* what;
    std::optional<std::string> zaton;
    std::optional<std::string> fault;  // the ANALYSIS.AUX record
  };
  // With 03130 the knot 4, 3 gets code 1 in the last row, which is the frame. The knot 2, 1 has
  // code 2, a closed boundary, so no source may stand there. The B-point at 1, 1 has code 2 at
  // both 1, 2 and 2, 1; the computational knot 2, 2 is only diagonal to it and does not count as
  // beside it. The last case drops the point source record while the counts still promise one, so
  // reading runs into the end of the file.
  const Case cases[] = {
      {"a good input", kTinyModel, std::nullopt},
      {"no ZATON.AUX", std::nullopt, " ZATON.AUX cannot be read."},
      {"a computational knot on the frame", model("03330", "03130"),
       " the computational knot 4, 3 lies on the grid frame."},
      {"a point source off the water",
       model("   3   3  .2000E+01", "   2   1  .2000E+01"),
       " the point source at 2, 1 is not on a computational knot."},
      {"a B-point of a group away from the water",
       model("   2   1  .5000E+00", "   1   1  .5000E+00"),
       " the B-point at 1, 1 has no computational knot beside it."},
      {"a B-point off the grid",
       model("   1   3  .2500E+00", "   9   3  .2500E+00"),
       " the B-point at 9, 3 is not on the grid."},
      {"a record missing", kTinyModel.substr(0, kTinyModel.rfind("   3   3")),
       " ZATON.AUX cannot be read: run-time error F6501 READ(ZATON.AUX) - end "
       "of file encountered."},
  };
  // Both tails ask for the same check, so every case runs under each.
  for (const char* tail : {"00", "0"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(tail) + ": " + c.what);
      harness::WorkDir dir;
      if (c.zaton) dir.Write("ZATON.AUX", *c.zaton);
      // An old ANALYSIS.AUX is planted because its presence is the sign of a fault: a good input
      // must delete it, and a bad one must replace its text, not add to it.
      dir.Write("ANALYSIS.AUX", " left from an earlier run\r\n");
      const auto result = RunStandIn(dir, "PELIX1", tail);
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(CountOf(result.out, "\n"), 1u) << result.out;
      if (c.fault) {
        EXPECT_EQ(dir.Read("ANALYSIS.AUX"), *c.fault + "\r\n");
        EXPECT_THAT(result.out, HasSubstr("ANALYSIS.AUX left."));
      } else {
        EXPECT_FALSE(dir.Exists("ANALYSIS.AUX"));
        EXPECT_THAT(result.out, HasSubstr("ZATON.AUX checked"));
      }
    }
  }
}

TEST(Pelix1Test, OtherTailsLeaveEverythingAsItIs) {
  for (const char* tail : {"01", "3", "4"}) {
    SCOPED_TRACE(tail);
    harness::WorkDir dir;
    // This content would be reported as a fault if it were checked, so a directory holding nothing
    // but ZATON.AUX proves that these tails do not check it.
    dir.Write("ZATON.AUX", "damaged\r\n");
    const auto result = RunStandIn(dir, "PELIX1", tail);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(CountOf(result.out, "\n"), 1u);
    EXPECT_EQ(dir.List(), std::vector<std::string>{"ZATON.AUX"});
  }
}

// ---- PELIXP and PIKTA2 ----

// REZUL.AUX with one block on the tiny grid: land at the background, the
// water rising from 0.1 at (1, 2) to 1.8 at (4, 4), by knot index.
std::string TinyField() {
  const common::GridDims dims{4, 5, 20};
  // The values lie row by row, knot (I, J) at k = (I - 1) * 5 + J, and all start at the background
  // 0.05.
  std::vector<float> field(20, 0.05f);
  for (int32_t k = 1; k <= 20; ++k) {
    // The four numbers left out are the land corners. For the rest the value grows with k: knot
    // (1, 2) is k = 2 and gets 0.1, knot (4, 4) is k = 19 and gets 1.8, the maximum given in the
    // header below.
    if (k != 1 && k != 5 && k != 16 && k != 20) field[k - 1] = 0.1f * (k - 1);
  }
  std::vector<std::string> lines;
  for (const std::string& record :
       common::FormatRecords(common::kConcentrationHeaderFormat,
                             {0.05f, 1.8f, 1.0e-5f, int32_t{1}})) {
    lines.push_back(record);
  }
  for (int32_t i = 1; i <= dims.nx; ++i) {
    const std::span<const float> row(field.data() + (i - 1) * dims.ny, 5);
    for (const std::string& record :
         common::FormatRecords(common::kConcentrationRowFormat, {row})) {
      lines.push_back(record);
    }
  }
  return harness::CrLfRecords(lines);
}

TEST(ConcentrationDrawingTest, PelixpAndPikta2DrawTheFieldWithItsMarks) {
  harness::WorkDir dir;
  WriteBasin(dir, TinyConcentrationFile());
  // The model input is written directly, without VENDUS and PELIX0, so that a fault in those does
  // not show up here. The basin is still needed for the title of the drawing.
  dir.Write("ZATON.AUX", kTinyModel);
  dir.Write("REZUL.AUX", TinyField());

  const auto pelixp = RunStandIn(dir, "PELIXP");
  EXPECT_EQ(pelixp.exit_code, 0);
  EXPECT_THAT(pelixp.out, HasSubstr("CRTEZ.AUX holds the concentration field"));
  const std::string drawing = dir.Read("CRTEZ.AUX");
  EXPECT_THAT(drawing, ::testing::StartsWith(
                           " Concentration field: Tiny bay\r\n"
                           "   4   5  .5000E+00\r\n02220\r\n21112\r\n"));
  // The range of the water knots; the marks behind the field.
  EXPECT_THAT(drawing, HasSubstr("   .1000E+00   .1800E+01   .1000E-04   0"));
  // The two counts come first, then the B-points with their groups, then the point source. The
  // range checked above starts at .1 and not at .05, so the land corners are left out of it.
  EXPECT_THAT(drawing, ::testing::EndsWith("   2   1\r\n   1   3   1\r\n"
                                           "   2   1   2\r\n   3   3   1\r\n"));

  // PIKTA2 draws from the CRTEZ.AUX that PELIXP has just left, so the order of the two runs
  // matters.
  const auto pikta2 = RunStandIn(dir, "PIKTA2");
  EXPECT_EQ(pikta2.exit_code, 0);
  EXPECT_THAT(pikta2.out, HasSubstr("KONC.SVG written"));
  const std::string svg = dir.Read("KONC.SVG");
  const xml_check::Result xml = xml_check::Check(svg);
  // An assertion that ends the test, since the element counts used below mean nothing when the
  // text does not parse.
  ASSERT_TRUE(xml.well_formed) << xml.error << "\n" << svg;
  EXPECT_EQ(xml.root, "svg");
  // The class is left without its closing quote so that the land knots are counted too: 4 x 5 = 20
  // in all, 4 of them land.
  EXPECT_EQ(CountOf(svg, "<rect class=\"knot"), 20u);
  EXPECT_EQ(CountOf(svg, "<rect class=\"knot land\""), 4u);
  // Two sides of every land corner face water.
  EXPECT_EQ(CountOf(svg, "<line class=\"coast\""), 8u);
  EXPECT_EQ(xml.elements.at("circle"), 2 + 1);  // and the legend
  EXPECT_EQ(CountOf(svg, "<rect class=\"source\""), 1u + 1u);
  EXPECT_EQ(CountOf(svg, "<rect class=\"scale\""), 10u);
  // The lowest water knot (1, 2) at the bottom of the scale, the highest
  // (4, 4) at its top; knot (I, J) is drawn at x = I - 1, y = NY - J.
  EXPECT_THAT(svg, HasSubstr("fill=\"#2c7bb6\" x=\"-.500\" y=\"2.500\""));
  // The rectangle starts half a knot before its centre: (4, 4) is centred at x = 3, y = 5 - 4 = 1
  // and starts at 2.5, .5. In the same way (1, 2) is centred at 0, 3 and starts at -.5, 2.5.
  EXPECT_THAT(svg, HasSubstr("fill=\"#d7191c\" x=\"2.500\" y=\".500\""));
  EXPECT_THAT(svg, HasSubstr(">.100E+00</text>"));
  EXPECT_THAT(svg, HasSubstr(">.180E+01</text>"));
  EXPECT_THAT(svg, HasSubstr("<title>Concentration field: Tiny bay</title>"));
}

TEST(ConcentrationDrawingTest, DrawsNothingWithoutItsInputs) {
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::pair<std::string, std::string>> files;
    const char* said;
  };
  // The short field loses its last record, cut at the last line break followed by a blank and a
  // point. The vector plot is a CRTEZ.AUX of another kind, which PIKTA2 has to tell by its content
  // because the name is the same.
  const Case cases[] = {
      {"no REZUL.AUX",
       "PELIXP",
       {{"ZATON.AUX", kTinyModel}},
       "there is no REZUL.AUX"},
      {"no ZATON.AUX",
       "PELIXP",
       {{"REZUL.AUX", TinyField()}},
       "ZATON.AUX cannot be read"},
      {"a field short of the grid",
       "PELIXP",
       {{"ZATON.AUX", kTinyModel},
        {"REZUL.AUX", TinyField().substr(0, TinyField().rfind("\r\n ."))}},
       "REZUL.AUX does not fit the grid of ZATON.AUX"},
      {"no CRTEZ.AUX", "PIKTA2", {}, "CRTEZ.AUX is missing"},
      {"a vector plot",
       "PIKTA2",
       {{"CRTEZ.AUX",
         " Currents\r\n    .00    .00   4.00   3.00  .1000E+02  .5000E+00\r\n"
         "    .00    .00   1.00    .50 1\r\n"}},
       "CRTEZ.AUX is no concentration drawing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::WorkDir dir;
    std::vector<std::string> names;
    for (const auto& [name, text] : c.files) {
      dir.Write(name, text);
      names.push_back(name);
    }
    // The names are sorted because they are compared with the directory listing as a sequence,
    // where a different order would count as a difference.
    std::sort(names.begin(), names.end());
    const auto result = RunStandIn(dir, c.program);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(result.out, HasSubstr(c.said));
    EXPECT_EQ(CountOf(result.out, "\n"), 1u);
    // Exactly the inputs remain, so neither a partial drawing nor an empty picture may be left
    // behind.
    EXPECT_EQ(dir.List(), names);
  }
}

// ---- The boundary-concentration step ----

TEST(NubexTest, LeavesThePatchCentreAndTheBoundaryConcentrations) {
  harness::WorkDir dir;
  dir.Write("ZATON.AUX", kTinyModel);

  const auto result = RunStandIn(dir, "NUBEX", "2");

  EXPECT_EQ(result.exit_code, 0);
  // The computational knots' mean lies at (2.5, 3): of the two nearest
  // knots the first in grid order.
  EXPECT_EQ(dir.Read("CENTRE.AUX"), "           2           3\r\n");
  // Only the knots with code 3 in row 4 are listed, J = 2 to 4; the land corners 4, 1 and 4, 5 are
  // not. The value 0.05 is the third number of the model record.
  EXPECT_EQ(dir.Read("CONFLX.AUX"),
            "           4           2    5.000000E-02\r\n"
            "           4           3    5.000000E-02\r\n"
            "           4           4    5.000000E-02\r\n");
  EXPECT_THAT(result.out, HasSubstr("at 3 open-boundary knots"));
}

TEST(NubexTest, NoModelInputNoProducts) {
  harness::WorkDir dir;
  const auto result = RunStandIn(dir, "NUBEX", "2");
  EXPECT_EQ(result.exit_code, 0);
  // A missing input is no error for the exit code; the message names both products that were not
  // made.
  EXPECT_THAT(result.out, HasSubstr("no CENTRE.AUX, no CONFLX.AUX."));
  EXPECT_TRUE(dir.List().empty());
}

TEST(BoundaryStepTest, TheInteractiveProgramsLeaveNothing) {
  for (const char* program : {"LUMPEX", "TOLVIK", "PELXVA", "TELAVA"}) {
    SCOPED_TRACE(program);
    harness::WorkDir dir;
    // The model input is there, so leaving nothing is not just the result of a missing file.
    dir.Write("ZATON.AUX", kTinyModel);
    const auto result = RunStandIn(dir, program);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(CountOf(result.out, "\n"), 1u);
    // All four names lead to the same outcome, and the single line must name the program that was
    // started.
    EXPECT_THAT(result.out, HasSubstr(program));
    EXPECT_EQ(dir.List(), std::vector<std::string>{"ZATON.AUX"});
  }
}

}  // namespace
