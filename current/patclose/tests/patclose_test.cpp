// PATCLOSE run as a built program against fake outside programs: the roads
// of its chain, the programs each starts and the files it leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "testing/fake_chain.h"
#include "testing/harness.h"

namespace patclose {
namespace {

using harness::Concat;
using ::testing::ElementsAreArray;

using Files = std::map<std::string, std::string>;
using Log = std::vector<std::string>;

const std::vector<std::string> kFakes = {
    "RUHELA",   "QZT",    "KURO8",  "PIKTA1", "TELAMO0",
    "MELDAN",   "PELIXP", "PIKTA2", "PELIXB", "PIKTA3",
    "PIKTOVAR", "PELIX1", "MIXAL3", "KURO5",  "CMD"};

// The end of an estimation with two patterns: the dialogue's flags, the
// set-aside files, and the working files the chain clears on its way.
const Files kEstimation = {{"DRAGA1.AUX", "pattern 1"},
                           {"DRAGA2.AUX", "pattern 2"},
                           {"TEMEL1.AUX", "base field"},
                           {"TRACON.AUX", "tracer"},
                           {"ADJUST.AUX", "grid"},
                           {"ABCDEF.AUX", "selection"},
                           {"DOMAIN.AUX", "copy named"},
                           {"ZWVURQ.AUX", "first flows"},
                           {"FLOFLX.AUX", "later flows"},
                           {"GRANICA.AUX", "coast"},
                           {"DALJE.AUX", ""},
                           {"DALJE0.AUX", ""},
                           {"DALJE4.AUX", ""},
                           {"KONSTR.AUX", "y\r\n"},
                           {"CRTEZ.AUX", "old drawing"},
                           {"DOPUN1.AUX", "d1"},
                           {"OPASKA.AUX", "note"},
                           {"REARR.AUX", "r"},
                           {"DRAGA.AUX", "old field"},
                           {"DOPUN2.AUX", "d2"},
                           {"TEMEL4.AUX", "t4"},
                           {"REZUL.AUX", "old tracer field"},
                           {"STRFUN.AUX", "s"},
                           {"TOCKE.AUX", "points"},
                           {"IZVOZ.AUX", "export"}};

// Each program leaves its product; a case drops some of these lines.
const std::map<std::string, std::string> kProducts = {
    {"KURO8", "KURO8 * create CRTEZ.AUX composed drawing"},
    {"MELDAN", "MELDAN * create REZUL.AUX tracer field"},
    {"PELIXP", "PELIXP * create CRTEZ.AUX tracer drawing"},
    {"PELIXB", "PELIXB * create CRTEZB.AUX bottom drawing"},
    {"MIXAL3", "MIXAL3 * create DRAGA.AUX composed field"},
    {"KURO5", "KURO5 * create CRTEZ.AUX field drawing"},
    {"TELAMO0", "TELAMO0 * create TEMEL1.AUX new base field"},
};

const Log kComposeAndDraw = {"MIXAL3|", "KURO5|", "PIKTA1|"};
const Log kTracerDrawings = {"PIKTA2|", "PELIXB|",     "PIKTOVAR|",
                             "PIKTA3|", "PIKTOVAR|-D", "PELIX1|4"};

class PatcloseTest : public harness::FakeChainTest {
 protected:
  PatcloseTest() : FakeChainTest("PATCLOSE", kFakes) {}
  void TearDown() override { unsetenv("COMSPEC"); }

  // Runs PATCLOSE on `files` with every product made but those of `dropped`.
  harness::RunResult Run(const Files& files,
                         const std::set<std::string>& dropped = {}) const {
    for (const auto& [name, bytes] : files) dir().Write(name, bytes);
    std::string scenario;
    for (const auto& [program, line] : kProducts) {
      if (!dropped.contains(program)) scenario += line + "\n";
    }
    dir().SetScenario(scenario);
    return RunProgram({});
  }
};

TEST_F(PatcloseTest, ComposesTheEstimationAndRestoresWhatWasSetAside) {
  const harness::RunResult result = Run(kEstimation);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_THAT(dir().FakeLog(),
              ElementsAreArray(Concat({{"RUHELA|08", "QZT|00", "KURO8|",
                                        "PIKTA1|", "MELDAN|", "PELIXP|"},
                                       kTracerDrawings,
                                       kComposeAndDraw})));
  // The highest pattern is the third now; the working files of the drawings
  // are gone, the composed field and its drawing stay, the basin selection
  // and the flows of the first pattern are back, the flags are gone.
  EXPECT_EQ(Snapshot(), (Files{{"DRAGA1.AUX", "pattern 1"},
                               {"DRAGA3.AUX", "pattern 2"},
                               {"TEMEL1.AUX", "base field"},
                               {"TRACON.AUX", "tracer"},
                               {"ADJUST.AUX", "grid"},
                               {"DOMAIN.AUX", "selection"},
                               {"FLOFLX.AUX", "first flows"},
                               {"GRANICA.AUX", "coast"},
                               {"CRTEZB.AUX", "bottom drawing"},
                               {"DRAGA.AUX", "composed field"},
                               {"CRTEZ.AUX", "field drawing"}}));
}

// Each road of the chain: what the case changes in the estimation's files
// (nullptr removes a file), which products are not made, the programs
// started, and some files afterwards (nullptr: missing).
TEST_F(PatcloseTest, EveryRoadStartsItsProgramsAndEndsInTheFinalBlock) {
  struct Case {
    const char* name;
    std::map<std::string, const char*> changed;
    std::set<std::string> dropped;
    Log started;
    std::map<std::string, const char*> after;
  };
  const Log kOpening = {"RUHELA|08", "QZT|00", "KURO8|", "PIKTA1|"};
  const Log kTracer = {"MELDAN|", "PELIXP|"};
  const std::map<std::string, const char*> kFinal = {
      {"DOMAIN.AUX", "selection"}, {"FLOFLX.AUX", "first flows"},
      {"ABCDEF.AUX", nullptr},     {"ZWVURQ.AUX", nullptr},
      {"DALJE.AUX", nullptr},      {"DALJE0.AUX", nullptr},
      {"DALJE4.AUX", nullptr},     {"KONSTR.AUX", nullptr},
      {"TRAINT.AUX", nullptr}};
  auto with_final = [&](std::map<std::string, const char*> after) {
    after.insert(kFinal.begin(), kFinal.end());
    return after;
  };
  const Case cases[] = {
      {"no pattern: message 07 and the final block only",
       {{"DRAGA1.AUX", nullptr}, {"DRAGA2.AUX", nullptr}},
       {},
       {"RUHELA|07"},
       with_final(
           {{"CRTEZ.AUX", "old drawing"}, {"REZUL.AUX", "old tracer field"}})},
      {"only the first pattern: it becomes the third",
       {{"DRAGA2.AUX", nullptr}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings, kComposeAndDraw}),
       with_final({{"DRAGA1.AUX", nullptr}, {"DRAGA3.AUX", "pattern 1"}})},
      {"a third pattern: no pattern moves",
       {{"DRAGA3.AUX", "pattern 3"}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings, kComposeAndDraw}),
       {{"DRAGA1.AUX", "pattern 1"},
        {"DRAGA2.AUX", "pattern 2"},
        {"DRAGA3.AUX", "pattern 3"}}},
      {"no composed drawing: QZT once more, then the final block",
       {},
       {"KURO8"},
       {"RUHELA|08", "QZT|00", "KURO8|", "QZT|01"},
       with_final({{"DRAGA.AUX", "old field"}, {"GRANICA.AUX", "coast"}})},
      {"no TEMEL1.AUX: TELAMO0 makes it",
       {{"TEMEL1.AUX", nullptr}},
       {},
       Concat(
           {kOpening, {"TELAMO0|"}, kTracer, kTracerDrawings, kComposeAndDraw}),
       with_final({{"TEMEL1.AUX", "new base field"}})},
      {"no tracer points at all: given up after the deletions",
       {{"TRACON.AUX", nullptr}},
       {},
       kOpening,
       with_final({{"DRAGA.AUX", nullptr},
                   {"REZUL.AUX", nullptr},
                   {"ADJUST.AUX", "grid"}})},
      {"the set-aside tracer points come back",
       {{"TRACON.AUX", nullptr}, {"TRACOR.AUX", "first tracer"}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings, kComposeAndDraw}),
       with_final({{"TRACON.AUX", "first tracer"}, {"TRACOR.AUX", nullptr}})},
      {"both tracer files: the set-aside copy stays",
       {{"TRACOR.AUX", "first tracer"}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings, kComposeAndDraw}),
       with_final({{"TRACON.AUX", "tracer"}, {"TRACOR.AUX", "first tracer"}})},
      {"no tracer field: given up",
       {},
       {"MELDAN"},
       Concat({kOpening, {"MELDAN|"}}),
       with_final({{"DRAGA.AUX", nullptr}})},
      {"no tracer drawing: the drawing group is skipped",
       {},
       {"PELIXP"},
       Concat({kOpening, kTracer, kComposeAndDraw}),
       with_final({{"DRAGA.AUX", "composed field"}})},
      {"no bottom drawing: its display is skipped",
       {},
       {"PELIXB"},
       Concat({kOpening, kTracer, {"PIKTA2|", "PELIXB|"}, kComposeAndDraw}),
       with_final({{"IZVOZ.AUX", nullptr}})},
      {"no grid at all: the composition is given up",
       {{"ADJUST.AUX", nullptr}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings}),
       with_final({{"DRAGA.AUX", nullptr}, {"ADJUSR.AUX", nullptr}})},
      {"the set-aside grid comes back",
       {{"ADJUST.AUX", nullptr}, {"ADJUSR.AUX", "first grid"}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings, kComposeAndDraw}),
       with_final({{"ADJUST.AUX", "first grid"}, {"ADJUSR.AUX", nullptr}})},
      {"both grid files: the set-aside copy stays",
       {{"ADJUSR.AUX", "first grid"}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings, kComposeAndDraw}),
       with_final({{"ADJUST.AUX", "grid"}, {"ADJUSR.AUX", "first grid"}})},
      {"no drawing of the composed field: no display",
       {},
       {"KURO5"},
       Concat({kOpening, kTracer, kTracerDrawings, {"MIXAL3|", "KURO5|"}}),
       with_final({{"CRTEZ.AUX", nullptr}})},
      {"nothing set aside: DOMAIN.AUX and FLOFLX.AUX keep their contents",
       {{"ABCDEF.AUX", nullptr}, {"ZWVURQ.AUX", nullptr}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings, kComposeAndDraw}),
       {{"DOMAIN.AUX", "copy named"}, {"FLOFLX.AUX", "later flows"}}},
      {"set-aside flows without FLOFLX.AUX come back",
       {{"FLOFLX.AUX", nullptr}},
       {},
       Concat({kOpening, kTracer, kTracerDrawings, kComposeAndDraw}),
       with_final({})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Files files = kEstimation;
    for (const auto& [name, bytes] : c.changed) {
      if (bytes == nullptr) {
        files.erase(name);
      } else {
        files[name] = bytes;
      }
    }
    const harness::RunResult result = Run(files, c.dropped);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_THAT(dir().FakeLog(), ElementsAreArray(c.started));
    for (const auto& [name, bytes] : c.after) {
      if (bytes == nullptr) {
        EXPECT_FALSE(dir().Exists(name)) << name;
      } else {
        EXPECT_EQ(dir().Read(name), bytes) << name;
      }
    }
  }
}

// With COMSPEC naming a program, every command line of a road reaches it
// behind "/c" exactly as written (leading blanks and the one trailing blank
// included). The named program carries nothing out, so the file tests see
// the files as they were at the start.
TEST_F(PatcloseTest, HandsItsCommandLinesToComspecExactly) {
  const Log kHead = {"     RUHELA 08",
                     "   IF EXIST CRTEZ.AUX DEL CRTEZ.AUX",
                     " IF EXIST DOPUN1.AUX DEL DOPUN1.AUX",
                     " IF EXIST OPASKA.AUX DEL OPASKA.AUX",
                     "   IF EXIST REARR.AUX DEL REARR.AUX",
                     "    QZT.EXE 00",
                     "         KURO8"};
  const Log kDrawn = {"IF EXIST GRANICA.AUX REN GRANICA.AUX GRANA.AUX",
                      "        PIKTA1",
                      "IF EXIST OPASKA.AUX DEL OPASKA.AUX ",
                      "  IF EXIST GRANA.AUX REN GRANA.AUX GRANICA.AUX",
                      "   IF EXIST CRTE*.AUX DEL CRTE*.AUX",
                      "   IF EXIST DRAGA.AUX DEL DRAGA.AUX",
                      " IF EXIST DOPUN2.AUX DEL DOPUN2.AUX",
                      " IF EXIST TEMEL4.AUX DEL TEMEL4.AUX",
                      "   IF EXIST REZUL.AUX DEL REZUL.AUX",
                      " IF EXIST STRFUN.AUX DEL STRFUN.AUX",
                      "   IF EXIST TOCKE.AUX DEL TOCKE.AUX"};
  const Log kTracer = {"    MELDAN.EXE", "        PELIXP",
                       "        PIKTA2", "   IF EXIST IZVOZ.AUX DEL IZVOZ.AUX",
                       "        PELIXB", "  PIKTOVAR.EXE",
                       "        PIKTA3", "   PIKTOVAR -D",
                       "  PELIX1.EXE 4", "           REN REZUL.AUX TRAINT.AUX"};
  const Log kCompose = {"        MIXAL3", "   IF EXIST CRTEZ.AUX DEL CRTEZ.AUX",
                        "         KURO5", "        PIKTA1"};
  const Log kFinal = {"DEL DOMAIN.AUX",
                      "          REN ABCDEF.AUX DOMAIN.AUX",
                      " IF EXIST FLOFLX.AUX DEL FLOFLX.AUX",
                      "          REN ZWVURQ.AUX FLOFLX.AUX",
                      "   IF EXIST DALJ*.AUX DEL DALJ*.AUX",
                      " IF EXIST KONSTR.AUX DEL KONSTR.AUX",
                      " IF EXIST TRAINT.AUX DEL TRAINT.AUX"};
  Files set_aside = kEstimation;
  for (const char* name : {"TEMEL1.AUX", "TRACON.AUX", "ADJUST.AUX"}) {
    set_aside.erase(name);
  }
  set_aside["TRACOR.AUX"] = "first tracer";
  set_aside["ADJUSR.AUX"] = "first grid";
  struct Case {
    const char* name;
    Files files;
    Log lines;
  };
  Files with_bottom = kEstimation;
  with_bottom["CRTEZB.AUX"] = "bottom drawing";
  set_aside["CRTEZB.AUX"] = "bottom drawing";
  const Case cases[] = {
      {"every product there", with_bottom,
       Concat({{"          REN DRAGA2.AUX DRAGA3.AUX"},
               kHead,
               kDrawn,
               kTracer,
               kCompose,
               kFinal})},
      {"the set-aside files and no base field", set_aside,
       Concat({{"          REN DRAGA2.AUX DRAGA3.AUX"},
               kHead,
               kDrawn,
               {"   TELAMO0.EXE", "          REN TRACOR.AUX TRACON.AUX"},
               kTracer,
               {"          REN ADJUSR.AUX ADJUST.AUX"},
               kCompose,
               kFinal})},
      {"only the first pattern and nothing drawn",
       {{"DRAGA1.AUX", "pattern 1"}},
       Concat({{"          REN DRAGA1.AUX DRAGA3.AUX"},
               kHead,
               {"    QZT.EXE 01"},
               {kFinal.begin() + 4, kFinal.end()}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const auto& [name, bytes] : c.files) dir().Write(name, bytes);
    setenv("COMSPEC", "CMD", 1);
    const harness::RunResult result = harness::RunInDir(dir(), "PATCLOSE", {});
    unsetenv("COMSPEC");
    EXPECT_EQ(result.exit_code, 0);
    Log expected;
    for (const std::string& line : c.lines)
      expected.push_back("CMD|/c " + line);
    EXPECT_THAT(dir().FakeLog(), ElementsAreArray(expected));
  }
}

}  // namespace
}  // namespace patclose
