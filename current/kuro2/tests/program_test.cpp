// Whole-program tests of KURO2: stations, passes, kept vectors, the files it
// rewrites and the ways it ends early.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "common/domain_grid.h"
#include "common/records.h"
#include "common/station_files.h"
#include "common/unknown_knots.h"
#include "testing/harness.h"

namespace kuro2 {
namespace {

// An NX x NY grid of Water knots with `per_type[t]` point records of type t,
// the points on knots (4 + k % 20, 5 + k / 20) in reading order k.
common::DomainGrid MakeGrid(int32_t nx, int32_t ny,
                            const std::vector<int32_t>& per_type) {
  common::DomainGrid grid;
  grid.dims = {nx, ny, nx * ny};
  grid.x1 = 10.0f;
  // Codes are stored from index 1, so element 0 stays unused; UnknownsOf skips it with data() + 1.
  for (int32_t k = 1; k <= nx * ny; ++k) grid.code[k] = 1;
  // k is not reset between types, so points of different types still get different knots: k = 0 is
  // (4, 5), k = 19 is (23, 5) and k = 20 is (4, 6).
  int32_t k = 0;
  for (size_t type = 0; type < per_type.size(); ++type) {
    grid.counts[type] = per_type[type];
    for (int32_t n = 0; n < per_type[type]; ++n, ++k) {
      common::DomainPoint p;
      p.type = static_cast<int32_t>(type);
      p.i = 4 + k % 20;
      p.j = 5 + k / 20;
      // U differs from point to point, so a station list in the wrong order shows up in PARAM.AUX.
      p.u = 0.5f * static_cast<float>(k);
      p.v = -1.25f;
      grid.points.push_back(p);
    }
  }
  return grid;
}

// Numbers the knots a second time, outside the program, to learn NN; the numbers themselves are
// thrown away. The pier rule is off, in keeping with WriteFiles, which writes no OPIER.AUX.
int32_t UnknownsOf(const common::DomainGrid& grid) {
  std::vector<int32_t> numbers(grid.dims.nxy);
  return common::NumberUnknownKnots(
      grid.dims, std::span<const int32_t>(grid.code.data() + 1, grid.dims.nxy),
      numbers, false);
}

// Writes a complete set of inputs that a test can then overwrite or remove file by file. `param`
// must bring its own line end. A reach of 1.0 in TEMEL1.AUX gives a smear radius of 3, and the
// second record there is one the stage does not read.
void WriteFiles(
    const harness::WorkDir& dir, const common::DomainGrid& grid,
    const std::string& param = "   0   0   0   0   0   0   0   0   0   0\r\n") {
  common::WriteDomainGrid(dir.PathOf("ADJUST.AUX"), grid);
  dir.Write("TEMEL1.AUX", "  1.0  1.5  1.0  7.0\r\n  base field rows\r\n");
  dir.Write("PARAM.AUX", param);
}

// The tests see the program only through the files left in `dir` and the exit code, output and
// error text returned here.
harness::RunResult RunKuro2(const harness::WorkDir& dir) {
  return harness::Run(dir, harness::BuiltProgram("KURO2"), std::nullopt);
}

struct Vector {
  std::vector<int32_t> header;  // every integer of the header record
  std::vector<float> values;
};
// Reads the whole vectors of DESNA.AUX, NN values each.
std::vector<Vector> ReadDesna(const harness::WorkDir& dir, int32_t nn) {
  std::vector<Vector> vectors;
  common::RecordReader reader =
      common::RecordReader::FromText(dir.Read("DESNA.AUX"), "DESNA.AUX");
  std::string line;
  // Header and values alternate, so `nn` must be the grid's real NN; with another value the next
  // header would be looked for in the wrong place.
  while (reader.ReadLine(line)) {
    Vector v;
    std::istringstream words(line);
    for (int32_t x; words >> x;) v.header.push_back(x);
    v.values.resize(nn);
    // An incomplete vector is left out and ends the reading, so a test notices it as a smaller
    // vector count.
    if (common::TryReadVectorValues(reader, v.values) !=
        common::ReadStatus::kOk) {
      break;
    }
    vectors.push_back(v);
  }
  return vectors;
}

// Makes input vectors that can be told apart: the values of vector l are 0.1 times ten to the
// power l % 10, so vector 3 holds 100. The 99 is a surplus header integer that the program is
// expected to drop.
std::string DesnaText(int32_t vectors, int32_t nn) {
  std::string text;
  for (int32_t l = 1; l <= vectors; ++l) {
    text += "  " + std::to_string(l) + "  99\r\n";
    for (int32_t k = 1; k <= nn; ++k) {
      text += " .1000E+0" + std::to_string(l % 10);
      // Ten values of 10 characters fill a record. With NN 25 a vector has records of 102, 102 and
      // 52 characters, line ends included; the KeptVectors test relies on these lengths.
      if (k % 10 == 0 || k == nn) text += "\r\n";
    }
  }
  return text;
}

// Ten types of six records offer 60 points, but reading stops at 50: types 0 to 7 give 48 stations
// and type 8 gives the last two.
TEST(Kuro2ProgramTest, SixtyPointRecordsGiveFiftyStationsInOnePass) {
  harness::WorkDir dir;
  const common::DomainGrid grid =
      MakeGrid(30, 25, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6});
  const int32_t nn = UnknownsOf(grid);
  // With NN up to 1000 the store of 100000 values has room for 100 vectors, so the 50 stations
  // need no second pass.
  ASSERT_LE(nn, 1000);
  WriteFiles(dir, grid);
  const harness::RunResult r = RunKuro2(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");

  std::string console = "\n";
  for (int32_t s = 1; s <= 50; ++s) {
    console += "\nData on current for the station" +
               common::FormatInteger(s, 3) + " are being prepared.";
  }
  EXPECT_EQ(r.out, console + "\n");

  const std::vector<Vector> desna = ReadDesna(dir, nn);
  ASSERT_EQ(desna.size(), 100u);
  for (int32_t g = 1; g <= 100; ++g) {
    // Vectors 2s - 1 and 2s belong to station s, so g = 1 and 2 give points[0], and g = 99 and 100
    // give points[49].
    const common::DomainPoint& p = grid.points[(g - 1) / 2];
    EXPECT_EQ(desna[g - 1].header, (std::vector<int32_t>{g, p.i, p.j}));
  }
  std::string param = "   0   0   0   0   0   0   0   0   0   0\r\n";
  // The expected station list is made with the common record writer in a scratch file, created
  // after the run. This checks which stations are listed and in what order, not the record format
  // itself.
  common::RecordWriter w =
      common::RecordWriter::CreateOrReplace(dir.PathOf("X"));
  for (int32_t s = 0; s < 50; ++s) {
    const common::DomainPoint& p = grid.points[s];
    common::WriteStationRecord(w, {p.i, p.j, p.u, p.v});
  }
  w.Close();
  EXPECT_EQ(dir.Read("PARAM.AUX"), param + dir.Read("X"));
}

TEST(Kuro2ProgramTest, VectorsOfAStationAreItsTwoPointPairs) {
  harness::WorkDir dir;
  const common::DomainGrid grid = MakeGrid(14, 16, {1});  // station (4, 5)
  WriteFiles(dir, grid);
  ASSERT_EQ(RunKuro2(dir).exit_code, 0);
  const int32_t nn = UnknownsOf(grid);
  const std::vector<Vector> desna = ReadDesna(dir, nn);
  ASSERT_EQ(desna.size(), 2u);
  // Unknowns run over I = 3..12, J = 3..14: 12 per row.
  auto number = [](int32_t i, int32_t j) { return (i - 3) * 12 + (j - 3) + 1; };
  // Unknown numbers start at 1 and `values` at 0. Knot (5, 5) has number 2 * 12 + 2 + 1 = 27 and
  // so is values[26].
  auto at = [&](int v, int32_t i, int32_t j) {
    return desna[v].values[number(i, j) - 1];
  };
  // Pair along I: +1 at (5, 5), -1 at (3, 5); along J: (4, 6) and (4, 4).
  EXPECT_GT(at(0, 5, 5), 0.0f);
  EXPECT_LT(at(0, 3, 5), 0.0f);
  EXPECT_NEAR(at(0, 4, 5), 0.0f, 1e-5f);  // midway, the two cancel
  EXPECT_GT(at(1, 4, 6), 0.0f);
  EXPECT_LT(at(1, 4, 4), 0.0f);
  // At (5, 5): the box sum of the +1 point there less that of the -1 point
  // two steps away along I, with the widths 1 and 1.5 of TEMEL1.AUX.
  auto box = [](int32_t di, int32_t dj) {
    // Sums the bell over the 3 x 3 knots around the offset (di, dj); 2.25 is the square of the
    // width 1.5 along J.
    float sum = 0;
    for (int32_t a = -1; a <= 1; ++a) {
      for (int32_t b = -1; b <= 1; ++b) {
        const float x = static_cast<float>(di + a);
        const float y = static_cast<float>(dj + b);
        sum += 1.0f / (x * x * 1.0f + y * y * (1.0f / 2.25f) + 1.0f);
      }
    }
    return sum;
  };
  // box(0, 0) is about 5.021 and box(2, 0) about 2.177, so roughly 2.844 is expected.
  EXPECT_NEAR(at(0, 5, 5), box(0, 0) - box(2, 0), 5e-4f);
  // Knot (4, 7) is one step from the +1 point (4, 6) and three from the -1 point (4, 4): about
  // 4.400 - 1.766 = 2.634.
  EXPECT_NEAR(at(1, 4, 7), box(0, 1) - box(0, 3), 5e-4f);
}

TEST(Kuro2ProgramTest, PassesSplitTheVectorsAndAgreeWithOneStationRuns) {
  // NN = 2500: PassCapacity 40, so 25 stations need passes of 40 and 10.
  harness::WorkDir dir;
  const common::DomainGrid grid = MakeGrid(54, 54, {25});
  // The pass sizes follow from NN, so a change in the numbering must stop the test here rather
  // than let it run with a single pass.
  ASSERT_EQ(UnknownsOf(grid), 2500);
  WriteFiles(dir, grid);
  const harness::RunResult r = RunKuro2(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<Vector> desna = ReadDesna(dir, 2500);
  ASSERT_EQ(desna.size(), 50u);
  // The header number runs on across the pass boundary: the second pass starts at 41, not at 1.
  for (int32_t g = 1; g <= 50; ++g) EXPECT_EQ(desna[g - 1].header[0], g);

  // Station 25 alone, on the same knot.
  harness::WorkDir alone;
  common::DomainGrid one = grid;
  // The count must match the number of points left, because the program reads as many records as
  // the counts announce.
  one.counts[0] = 1;
  one.points = {grid.points[24]};
  WriteFiles(alone, one);
  ASSERT_EQ(RunKuro2(alone).exit_code, 0);
  const std::vector<Vector> single = ReadDesna(alone, 2500);
  ASSERT_EQ(single.size(), 2u);
  // Station 25 owns vectors 49 and 50, which fall in the second pass. Only the values are
  // compared, since the lone station's headers are numbered 1 and 2.
  EXPECT_EQ(single[0].values, desna[48].values);
  EXPECT_EQ(single[1].values, desna[49].values);
}

// 100000 / 3000 gives 33, which is rounded down to 32. With 33, vector 33 would be the first of
// station 17 and its partner 34 would land in the next pass.
TEST(Kuro2ProgramTest, OddPassCapacityNoLongerSplitsAStation) {
  // NN = 3000: PassCapacity 33; passes of 32 and 8 vectors.
  harness::WorkDir dir;
  const common::DomainGrid grid = MakeGrid(64, 54, {20});
  ASSERT_EQ(UnknownsOf(grid), 3000);
  WriteFiles(dir, grid);
  const harness::RunResult r = RunKuro2(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find("Too many data"), std::string::npos);
  EXPECT_NE(r.out.find("station 20 are being prepared."), std::string::npos);
  const std::vector<Vector> desna = ReadDesna(dir, 3000);
  ASSERT_EQ(desna.size(), 40u);
  // Index 32 is the first vector of the second pass, where the numbering must continue.
  EXPECT_EQ(desna[32].header[0], 33);
  const std::string param = dir.Read("PARAM.AUX");
  // One record of counts and 20 station records.
  EXPECT_EQ(std::count(param.begin(), param.end(), '\n'), 21);
}

// The sum of the ten counts decides how many leading vectors survive, and the end of DESNA.AUX may
// lower that number. The station's two vectors follow the kept ones.
TEST(Kuro2ProgramTest, KeptVectors) {
  const common::DomainGrid grid = MakeGrid(9, 9, {1});  // NN 25
  struct Case {
    const char* what;
    const char* counts;         // PARAM.AUX record 1
    std::string desna;          // "" for no DESNA.AUX
    std::vector<int32_t> kept;  // first header integers kept
  };
  std::string cut = DesnaText(3, 25);
  // 52 characters are the last record of a vector with NN 25: five values and the line end.
  cut.resize(cut.size() - 52);  // the third vector loses its last record
  // Ten is the largest sum accepted, so "ten of twelve" tests the limit itself. In the last case
  // substr(9) cuts off the nine-character header of vector 1, so that another header can stand
  // before the same values.
  const std::vector<Case> cases = {
      {"two of twelve",
       "   2   0   0   0   0   0   0   0   0   0",
       DesnaText(12, 25),
       {1, 2}},
      {"ten of twelve",
       "   1   1   1   1   1   1   1   1   1   1",
       DesnaText(12, 25),
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"none wanted",
       "   0   0   0   0   0   0   0   0   0   0",
       DesnaText(5, 25),
       {}},
      {"no file", "   1   0   0   0   0   0   0   0   0   0", "", {}},
      {"third cut short",
       "   0   3   0   0   0   0   0   0   0   0",
       cut,
       {1, 2}},
      {"old header 3 17 40",
       "   1   0   0   0   0   0   0   0   0   0",
       "   3  17  40\r\n" + DesnaText(1, 25).substr(9),
       {3}},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    WriteFiles(dir, grid, std::string(c.counts) + "\r\n");
    if (!c.desna.empty()) dir.Write("DESNA.AUX", c.desna);
    // Must be read before the run, which rewrites DESNA.AUX. For the cut file this also stops
    // after two vectors, like the program.
    const std::vector<Vector> before =
        c.desna.empty() ? std::vector<Vector>{} : ReadDesna(dir, 25);
    const harness::RunResult r = RunKuro2(dir);
    ASSERT_EQ(r.exit_code, 0) << c.what << r.err;
    const std::vector<Vector> desna = ReadDesna(dir, 25);
    ASSERT_EQ(desna.size(), c.kept.size() + 2) << c.what;
    for (size_t l = 0; l < c.kept.size(); ++l) {
      // Only the first header integer is carried over: "1 99" comes back as 1 and "3 17 40" as 3.
      EXPECT_EQ(desna[l].header, std::vector<int32_t>{c.kept[l]}) << c.what;
      EXPECT_EQ(desna[l].values, before[l].values) << c.what;
    }
    // Station vectors are numbered from 1 however many kept vectors stand before them.
    EXPECT_EQ(desna[c.kept.size()].header, (std::vector<int32_t>{1, 4, 5}))
        << c.what;
    // Ten counts of width 4 and the line end make 42 characters. The counts stay as given even
    // where fewer vectors could be kept.
    EXPECT_EQ(dir.Read("PARAM.AUX").substr(0, 42),
              std::string(c.counts) + "\r\n")
        << c.what;
  }
}

// The counts 1 + 1 keep two vectors and three stations add six. A second run must again keep only
// the first two; keeping what it had appended would give 14.
TEST(Kuro2ProgramTest, SecondRunOnItsOwnOutputChangesNothing) {
  harness::WorkDir dir;
  const common::DomainGrid grid = MakeGrid(12, 12, {2, 1});
  WriteFiles(dir, grid, "   1   0   1   0   0   0   0   0   0   0\r\n");
  dir.Write("DESNA.AUX", DesnaText(2, UnknownsOf(grid)));
  ASSERT_EQ(RunKuro2(dir).exit_code, 0);
  // The reference is the first run's output, not the input, because that run already drops the 99
  // from the kept headers.
  const std::string desna = dir.Read("DESNA.AUX");
  const std::string param = dir.Read("PARAM.AUX");
  ASSERT_EQ(ReadDesna(dir, UnknownsOf(grid)).size(), 8u);
  ASSERT_EQ(RunKuro2(dir).exit_code, 0);
  EXPECT_EQ(dir.Read("DESNA.AUX"), desna);
  EXPECT_EQ(dir.Read("PARAM.AUX"), param);
}

TEST(Kuro2ProgramTest, ReachFarBeyondTheGridSmearsOverTheWholeGrid) {
  // A radius of 2100000000 knots covers the grid as one of 30 does; the run
  // ends at once all the same.
  const common::DomainGrid grid = MakeGrid(9, 9, {2});
  std::string desna[2];
  // The radius is three times the truncated reach: 10.0 gives 30 and 7.0E+08 gives 2100000000,
  // still below the 32-bit limit of 2147483647.
  for (int k = 0; k < 2; ++k) {
    harness::WorkDir dir;
    WriteFiles(dir, grid);
    dir.Write("TEMEL1.AUX",
              k == 0 ? "  1.0  1.5  10.0\r\n" : "  1.0  1.5  7.0E+08\r\n");
    const harness::RunResult r = RunKuro2(dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    desna[k] = dir.Read("DESNA.AUX");
    const std::vector<Vector> vectors = ReadDesna(dir, 25);
    ASSERT_EQ(vectors.size(), 4u);
    // The last unknown, (7, 7), lies 4 knots from the -1 point at (3, 5),
    // beyond a radius of 3, and still gets its share.
    EXPECT_NE(vectors[0].values[24], 0.0f);
  }
  // Both radii cover the 9 x 9 grid completely, so the files must agree byte for byte.
  EXPECT_EQ(desna[1], desna[0]);
}

// These ends are reported on the console at most and still return exit code 0, unlike the run-time
// errors of the next test.
TEST(Kuro2ProgramTest, EarlyEndsTouchNoFile) {
  struct Case {
    const char* what;
    common::DomainGrid grid;
    const char* temel1;  // nullptr: no TEMEL1.AUX
    const char* counts;
    std::string out;
  };
  const std::string counts = "   0   0   0   0   0   0   0   0   0   0";
  // NN 2500 gives a capacity of 40, one less than the 41 stations of the case. The text starts
  // with one line end too many, which substr(1) removes.
  std::string too_many =
      "\n\nToo many data\n\nYou must limit the number of "
      "data on currents to 40\n";
  // The 4 x 40 grid has no unknowns because two knots are lost at each side, leaving 4 - 4 = 0
  // along I. The counts 2 + 9 = 11 exceed the limit of ten. The counts 2 and -1 sum to a harmless
  // 1, so that case passes only if each count is checked for its sign.
  const std::vector<Case> cases = {
      {"no TEMEL1.AUX", MakeGrid(9, 9, {1}), nullptr, counts.c_str(), ""},
      {"bell width 0", MakeGrid(9, 9, {1}), " 0.0 1.0 1.0\r\n", counts.c_str(),
       "\nInvalid bell width in TEMEL1.AUX.\n"},
      {"no unknowns", MakeGrid(4, 40, {1}), " 1.0 1.0 1.0\r\n", counts.c_str(),
       "\nThe grid has no unknown knots.\n"},
      {"more stations than a pass holds", MakeGrid(54, 54, {41}),
       " 1.0 1.0 1.0\r\n", counts.c_str(), too_many.substr(1)},
      {"no stations", MakeGrid(9, 9, {}), " 1.0 1.0 1.0\r\n", counts.c_str(),
       ""},
      {"eleven group vectors", MakeGrid(9, 9, {1}), " 1.0 1.0 1.0\r\n",
       "   2   0   0   0   0   9   0   0   0   0",
       "\nInvalide file PARAM.AUX.\n"},
      {"negative count", MakeGrid(9, 9, {1}), " 1.0 1.0 1.0\r\n",
       "   2  -1   0   0   0   0   0   0   0   0",
       "\nInvalide file PARAM.AUX.\n"},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    WriteFiles(dir, c.grid, std::string(c.counts) + "\r\n");
    if (c.temel1) {
      dir.Write("TEMEL1.AUX", c.temel1);
    } else {
      // WriteFiles has already created the file, so the case without it has to delete it again.
      dir.Remove("TEMEL1.AUX");
    }
    dir.Write("DESNA.AUX", DesnaText(2, 25));
    // Taken after the inputs are in place, so a file that the program creates or deletes changes
    // the list.
    const std::vector<std::string> before = dir.List();
    const harness::RunResult r = RunKuro2(dir);
    EXPECT_EQ(r.exit_code, 0) << c.what << r.err;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(dir.List(), before) << c.what;
    EXPECT_EQ(dir.Read("DESNA.AUX"), DesnaText(2, 25)) << c.what;
    EXPECT_EQ(dir.Read("PARAM.AUX"), std::string(c.counts) + "\r\n") << c.what;
  }
}

// In contrast to the early ends, these failures give exit code 1 and a message on the error
// stream, and DESNA.AUX must survive them.
TEST(Kuro2ProgramTest, RunTimeErrorsPrintTheirPositionAndTouchNoFile) {
  struct Case {
    const char* what;
    const char* remove;
    const char* adjust;  // replaces ADJUST.AUX when not null
    const char* statement;
    const char* temel1 = nullptr;  // replaces TEMEL1.AUX when not null
  };
  // An empty TEMEL1.AUX opens but has no record to read, so it is an error, while a missing one
  // ends the run quietly. The 100 x 51 grid has 5100 knots. In the last case the header announces
  // two points and only one record follows.
  const std::vector<Case> cases = {
      // 3 * trunc(T3 + 0.1) does not fit 32 bits; refused before DESNA.AUX.
      {"reach beyond 32 bits", nullptr, nullptr, "INTEGER(*)",
       "  1.0  1.0  1.0E+09\r\n"},
      {"no ADJUST.AUX", "ADJUST.AUX", nullptr, "OPEN(ADJUST.AUX)"},
      // Checked before DESNA.AUX is rewritten, so nothing is lost.
      {"no PARAM.AUX", "PARAM.AUX", nullptr, "OPEN(PARAM.AUX)"},
      {"empty TEMEL1.AUX", nullptr, nullptr, "READ(TEMEL1.AUX)"},
      {"grid beyond MaxKnots", nullptr,
       " 100  51  .00000E+00  .10000E+02  .00000E+00\r\n"
       "   1   0   0   0   0   0   0   0   0   0   0   0\r\n",
       "code"},
      {"point records cut short", nullptr,
       "   9   9  .00000E+00  .10000E+02  .00000E+00\r\n"
       "   2   0   0   0   0   0   0   0   0   0   0   0\r\n"
       "111111111\r\n111111111\r\n111111111\r\n111111111\r\n111111111\r\n"
       "111111111\r\n111111111\r\n111111111\r\n111111111\r\n"
       "   5   5  .10000E+01  .10000E+01\r\n",
       "READ(ADJUST.AUX)"},
  };
  for (const Case& c : cases) {
    harness::WorkDir dir;
    WriteFiles(dir, MakeGrid(9, 9, {1}));
    // This case is picked by its label, so the text here and in the table must stay the same.
    if (std::string(c.what) == "empty TEMEL1.AUX") dir.Write("TEMEL1.AUX", "");
    if (c.temel1) dir.Write("TEMEL1.AUX", c.temel1);
    if (c.remove) dir.Remove(c.remove);
    if (c.adjust) dir.Write("ADJUST.AUX", c.adjust);
    dir.Write("DESNA.AUX", DesnaText(1, 25));
    const harness::RunResult r = RunKuro2(dir);
    EXPECT_EQ(r.exit_code, 1) << c.what;
    EXPECT_NE(r.err.find("run-time error F"), std::string::npos)
        << c.what << r.err;
    // The statement text shows that the run failed at the intended place and not at some earlier
    // input.
    EXPECT_NE(r.err.find(c.statement), std::string::npos) << c.what << r.err;
    // The line begins with the source position of the statement.
    EXPECT_NE(r.err.find(".cpp("), std::string::npos) << c.what << r.err;
    EXPECT_EQ(dir.Read("DESNA.AUX"), DesnaText(1, 25)) << c.what;
  }
}

}  // namespace
}  // namespace kuro2
