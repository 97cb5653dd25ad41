// Whole-program tests of CONCSOLV: solutions against an independent double
// solve, ZAGA.AUX's layout, the stops in their order, the size limits, the
// sources, the distributed input, LOSE.AUX and the ends on damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/batch_files.h"
#include "common/current_field.h"
#include "common/group_solutions.h"
#include "concentration/concsolv/tests/fixtures.h"
#include "testing/harness.h"

namespace concsolv {
namespace {

using testing::Basin;
using testing::OpenEndedBasin;
using testing::Source;
using testing::WalledBasin;

// Runs the built program with `dir` as its working directory and `input` as what is typed at the
// console. The default is no input at all, so a test that reaches the pause passes its own text.
harness::RunResult RunConcsolv(const harness::WorkDir& dir,
                               std::string_view input = {}) {
  return harness::Run(dir, harness::BuiltProgram("CONCSOLV"), std::nullopt,
                      input);
}

// Right-hand sides in equation order, from the basin's source records.
std::vector<std::vector<double>> RightHandSides(const Basin& b, int32_t ng) {
  // The count of equations comes back through `n` and sizes each vector; a group without a record
  // keeps a zero right-hand side.
  int32_t n = 0;
  const std::vector<int32_t> numbers = testing::EquationNumbers(b, n);
  std::vector<std::vector<double>> rhs(ng, std::vector<double>(n, 0.0));
  for (const common::GroupSourceRecord& s : b.sources) {
    // `ng` must be at least the largest group in the records, and each source must stand on a knot
    // that has an equation number, since that number less one is the index. Values are assigned
    // and not summed, so two records of one group on one knot would leave only the later one here.
    rhs[s.group - 1]
       [numbers[common::KnotIndex(b.dims, s.source_i, s.source_j) - 1] - 1] =
           s.value;
  }
  return rhs;
}

void ExpectAgreesWithDoubleSolve(const harness::WorkDir& dir, const Basin& b,
                                 const std::vector<float>& u,
                                 const std::vector<float>& v, int32_t ng) {
  int32_t n = 0;
  (void)testing::EquationNumbers(b, n);
  const testing::Zaga zaga = testing::ReadZaga(dir, n);
  ASSERT_EQ(zaga.ng, ng);
  const auto want = testing::SolveInDouble(b, u, v, RightHandSides(b, ng));
  // The allowance grows with the number of equations, as rounding in single precision does: 1064
  // equations give 1e-6 + 2.128e-5, about 2.2e-5. The rounding of the printed digits is not part
  // of it, because PrintedRelativeError has already taken that off.
  const double tolerance = 1e-6 + 2e-8 * n;
  for (int32_t g = 0; g < ng; ++g) {
    EXPECT_LE(testing::PrintedRelativeError(zaga.groups[g], want[g]), tolerance)
        << "group " << g + 1;
  }
}

TEST(Concsolv, ZeroCurrentsAgreeWithAnIndependentDoubleSolve) {
  harness::WorkDir dir;
  Basin b = OpenEndedBasin(40, 30);  // 1064 equations, band 57
  // Two records share group 1 on different knots, so that group's solution has to carry both
  // loads. The largest group, 3, is the number of solutions expected.
  b.sources = {Source(5, 5, 1.0f, 1), Source(20, 15, 2.5f, 2),
               Source(38, 29, 0.75f, 3), Source(10, 20, 1.0f, 1)};
  testing::WriteZatox(dir, b);
  // No DRAGA.AUX is written, and the run takes the currents as zero without reporting an error.
  const harness::RunResult r = RunConcsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  const std::vector<std::string> shown = testing::ShownLines(r.out);
  ASSERT_GE(shown.size(), 6u);
  EXPECT_EQ(shown[0], "");
  EXPECT_EQ(shown[1], "    SOLVING THE SYSTEM:");
  EXPECT_EQ(shown[3], "     forward reduction:  1064");
  EXPECT_EQ(shown.back(), " backward substitution:  1064");
  ExpectAgreesWithDoubleSolve(dir, b, {}, {}, 3);
}

TEST(Concsolv, StrongCurrentsAgreeWithAnIndependentDoubleSolve) {
  harness::WorkDir dir;
  Basin b = OpenEndedBasin(20, 16);
  std::vector<float> u(b.codes.size()), v(b.codes.size());
  for (int32_t i = 1; i <= b.dims.nx; ++i) {
    for (int32_t j = 1; j <= b.dims.ny; ++j) {
      // Towards the open end along I, swirling along J: cell Peclet numbers
      // from about 0.5 up to the upwind range.
      u[common::KnotIndex(b.dims, i, j) - 1] = 0.1f + 0.3f * j;
      v[common::KnotIndex(b.dims, i, j) - 1] = 2.0f * std::sin(0.7f * i);
    }
  }
  b.sources = {Source(6, 8, 1.0f, 1), Source(12, 3, 1.0f, 2)};
  testing::WriteZatox(dir, b);
  testing::WriteCurrents(dir, b.dims, u, v);
  // The currents as the file holds them, two digits each.
  std::vector<float> fields(2 * u.size());
  // The reference has to use what the program reads, not what was computed here. At I = 1, V is 2
  // sin(0.7) = 1.288 but the file holds 1.3, a difference far above the tolerance of the
  // comparison.
  ASSERT_TRUE(
      common::ReadCurrentField(dir.PathOf("DRAGA.AUX"), b.dims, fields.data()));
  // The field comes back as all of U followed by all of V, 320 values each for this 20 x 16 grid.
  // Assigning U leaves its size unchanged, so it still marks where V begins.
  u.assign(fields.begin(), fields.begin() + u.size());
  v.assign(fields.begin() + u.size(), fields.end());
  const harness::RunResult r = RunConcsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ExpectAgreesWithDoubleSolve(dir, b, u, v, 2);
  // Downstream of the source the concentration is higher than upstream.
  int32_t n = 0;
  const std::vector<int32_t> numbers = testing::EquationNumbers(b, n);
  const std::vector<float> c = testing::ReadZaga(dir, n).groups[0];
  auto at = [&](int32_t i, int32_t j) {
    return c[numbers[common::KnotIndex(b.dims, i, j) - 1] - 1];
  };
  // Both knots are one step from the group 1 source at (6, 8), on either side of it along I. A
  // current term of the wrong sign would turn this inequality round.
  EXPECT_GT(at(7, 8), at(5, 8));
}

TEST(Concsolv, GroupSolutionsHeaderAndRecords) {
  struct Case {
    const char* name;
    std::vector<int32_t> groups;  // one source record each
    int32_t ng;
  };
  // The number of groups is the largest group number and not the count of different groups: groups
  // 5 and 2 give 5 solutions, three of them with no load. Without a record there is still one
  // group.
  const Case cases[] = {
      {"no source record", {}, 1},
      {"all of group 1", {1, 1}, 1},
      {"groups 1, 3 and 2", {1, 3, 2}, 3},
      {"groups 5 and 2", {5, 2}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    Basin b = WalledBasin(7, 7);  // 25 equations
    for (size_t k = 0; k < c.groups.size(); ++k) {
      // The records stand side by side on J = 3, from I = 2 to at most I = 4, all inside the
      // frame.
      b.sources.push_back(Source(2 + k, 3, 1.0f, c.groups[k]));
    }
    testing::WriteZatox(dir, b);
    const harness::RunResult r = RunConcsolv(dir);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const testing::Zaga zaga = testing::ReadZaga(dir, 25);
    // A solution of 25 values takes three lines, ten values of ten characters on each full line.
    // That makes lines of 100, 100 and 50 characters, and 1 + 3 * ng lines with the header.
    ASSERT_EQ(zaga.lines.size(), 1u + 3u * c.ng);
    EXPECT_EQ(zaga.lines[0], "     .10000E+04     .10000E-04" +
                                 common::FormatInteger(c.ng, 4));
    for (int32_t g = 0; g < c.ng; ++g) {
      EXPECT_EQ(zaga.lines[1 + 3 * g].size(), 100u);
      EXPECT_EQ(zaga.lines[2 + 3 * g].size(), 100u);
      EXPECT_EQ(zaga.lines[3 + 3 * g].size(), 50u);
    }
    // The first line feed must directly follow a carriage return. ReadZaga strips the line ends,
    // so the raw text is needed to see them.
    EXPECT_EQ(dir.Read("ZAGA.AUX").find('\n'),
              dir.Read("ZAGA.AUX").find("\r\n") + 1);
    // A zero right-hand side gives exact zeros, so the line can be compared as text.
    if (c.groups.empty()) {
      std::string zeros;
      for (int k = 0; k < 10; ++k) zeros += " .0000E+00";
      EXPECT_EQ(zaga.lines[1], zeros);
    }
  }
}

// ZAGA.AUX is opened only after the system is solved, and an existing one is not overwritten: the
// open fails with exit code 1. The finished backward count on the console shows that the failure
// comes after the work.
TEST(Concsolv, ExistingGroupSolutionsAreKeptAfterTheWork) {
  harness::WorkDir dir;
  Basin b = WalledBasin(5, 5);
  b.sources = {Source(3, 3, 1.0f, 1)};
  testing::WriteZatox(dir, b);
  dir.Write("ZAGA.AUX", "FIRST RUN\r\n");
  const harness::RunResult r = RunConcsolv(dir);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("run-time error F"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("OPEN(ZAGA.AUX)"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(" backward substitution:     9"), std::string::npos);
  EXPECT_EQ(dir.Read("ZAGA.AUX"), "FIRST RUN\r\n");
  EXPECT_FALSE(dir.Exists("LOSE.AUX"));
}

// A basin of 1500 equations (50 rows of 30), band 61.
Basin FifteenHundred() { return WalledBasin(52, 32); }

// Replaces line `index` (0-based) of `name`.
void ReplaceLine(const harness::WorkDir& dir, const std::string& name,
                 size_t index, const std::string& line) {
  // The file must hold more than `index` lines, each ended by CR LF, since the search results are
  // used unchecked. Only the text between the line ends is replaced, so the lines after it keep
  // their places.
  std::string text = dir.Read(name);
  size_t start = 0;
  for (size_t k = 0; k < index; ++k) start = text.find("\r\n", start) + 2;
  const size_t end = text.find("\r\n", start);
  text.replace(start, end - start, line);
  dir.Write(name, text);
}

// Each case breaks one or more rules at once, and the exit code with the last console line tells
// which check came first. Of the counts, F1 is tested before F3 and F3 before F4, and only
// positive values stop the run.
TEST(Concsolv, StopsInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<int32_t> counts;  // F1, -, F3, F4
    void (*edit)(Basin&);
    bool break_parameters;  // an unreadable parameter record
    bool drop_sources;      // NS claims records the file does not hold
    int exit_code;
    std::string shown;  // the last console line
  };
  const Case cases[] = {
      {"F1, F3 and F4 positive",
       {1, 0, 1, 1},
       nullptr,
       false,
       false,
       1,
       "Return code 1"},
      {"F3 and F4 positive",
       {0, 0, 1, 1},
       nullptr,
       false,
       false,
       2,
       "Return code 2"},
      {"F4 positive", {0, 0, 0, 1}, nullptr, false, false, 3, "Return code 3"},
      {"F1 positive before the source records are read",
       {1, 0, 0, 0},
       nullptr,
       false,
       true,
       1,
       "Return code 1"},
      {"negative counts pass",
       {-1, 0, -5, -2},
       nullptr,
       false,
       false,
       0,
       " backward substitution:     9"},
      {"asymmetric band",
       {0, 0, 0, 0},
       [](Basin& b) {
         // The whole frame row I = 1 becomes computational, which puts a row of 5 equations before
         // the rows of 3.
         for (int32_t j = 1; j <= b.dims.ny; ++j) b.Code(1, j) = 1;
       },
       false,
       false,
       1,
       "Return code 1"},
      {"SourceKnot beside the basin, before the mesh check",
       {0, 0, 0, 0},
       [](Basin& b) {
         // Two stops apply here. Knot (5, 3) touches the computational knot (4, 3), and the
         // computational corner (1, 1) breaks the mesh as the one in
         // InappropriateMeshLeavesAnEmptyLose does. Return code 4 shows that the first is looked
         // for earlier.
         b.Code(5, 3) = 4;
         b.Code(1, 1) = 1;
       },
       false,
       false,
       4,
       "Return code 4"},
      {"SourceKnot on a corner, beside no computational knot",
       {0, 0, 0, 0},
       [](Basin& b) { b.Code(1, 1) = 4; },
       false,
       false,
       0,
       " backward substitution:     9"},
      {"too many knots, before the parameter record",
       {1, 0, 0, 0},
       [](Basin& b) {
         // The extra computational corner makes 1501 equations, one past the limit. F1 is positive
         // and the parameter record is unreadable as well, so the size message shows that the
         // knots are counted before either of them matters.
         b = FifteenHundred();
         b.Code(1, 1) = 1;
       },
       true,
       false,
       0,
       "Reserved arrays are too small."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    Basin b = WalledBasin(5, 5);
    // The edit comes first because it may replace the whole basin; sources and counts set before
    // it would be lost.
    if (c.edit) c.edit(b);
    b.sources = {Source(3, 3, 1.0f, 1)};
    b.counts = {c.counts[0], 0, c.counts[2], c.counts[3], 0, 1};
    // NS announces three records and the file ends without them. A program that read the sources
    // before testing F1 would end in a read error instead of return code 1.
    if (c.drop_sources) {
      b.ns_override = 3;
      b.sources.clear();
    }
    testing::WriteZatox(dir, b);
    if (c.break_parameters) {
      // The parameter record follows the line of dimensions and one line of codes for each I, so
      // its 0-based index is 1 + NX; for the 52 x 32 basin that is 53.
      ReplaceLine(dir, "ZATOX.AUX", 1 + b.dims.nx, "  1000.0  x");
    }
    const harness::RunResult r = RunConcsolv(dir);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> shown = testing::ShownLines(r.out);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), c.shown);
    // Exit code 0 alone does not mean a solution, because the size refusal also ends with 0. The
    // progress line starts with a blank and the messages do not, which tells the two apart.
    EXPECT_EQ(dir.Exists("ZAGA.AUX"), c.exit_code == 0 && c.shown[0] == ' ');
    EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  }
}

// Each limit is tried at its largest accepted value and just past it: 5000 knots, 1500 equations,
// 100 source records and groups 1 to 5. A refusal ends with exit code 0, one message and no output
// file.
TEST(Concsolv, SizeLimitsAtAndPastThem) {
  struct Case {
    const char* name;
    Basin (*basin)();
    bool accepted;
  };
  // A small basin in a large grid.
  auto in_grid = [](int32_t nx, int32_t ny) {
    Basin b = WalledBasin(nx, ny);
    for (int32_t i = 1; i <= nx; ++i) {
      for (int32_t j = 1; j <= ny; ++j) {
        if (i > 4 || j > 4) b.Code(i, j) = 0;
      }
    }
    b.sources = {Source(2, 2, 1.0f, 1)};
    return b;
  };
  // The table holds plain function pointers, so its lambdas cannot capture. A static pointer can
  // be used without a capture, and the unary plus turns the lambda into such a pointer.
  static Basin (*grid)(int32_t, int32_t) = +in_grid;
  auto with_sources = [](int32_t count, int32_t group) {
    Basin b = WalledBasin(5, 5);
    for (int32_t k = 0; k < count; ++k) {
      // The records go round the nine inner knots: k = 0 is (2, 2), k = 3 is (2, 3) and k = 9 is
      // (2, 2) again. Repeated knots are therefore accepted.
      b.sources.push_back(Source(2 + k % 3, 2 + k / 3 % 3, 1.0f, 1));
    }
    // Only the last record gets the group under test, so the check must look at every record and
    // not just the first. `count` must be at least 1.
    b.sources.back().group = group;
    return b;
  };
  static Basin (*sources)(int32_t, int32_t) = +with_sources;
  const Case cases[] = {
      {"NX*NY = 5000", [] { return grid(50, 100); }, true},
      {"NX*NY = 5100", [] { return grid(51, 100); }, false},
      {"1500 equations",
       [] {
         Basin b = FifteenHundred();
         b.sources = {Source(2, 2, 1.0f, 1)};
         return b;
       },
       true},
      {"100 source records", [] { return sources(100, 1); }, true},
      {"101 source records", [] { return sources(101, 1); }, false},
      {"group 5", [] { return sources(3, 5); }, true},
      {"group 6", [] { return sources(3, 6); }, false},
      {"group 0", [] { return sources(3, 0); }, false},
      {"group -1", [] { return sources(3, -1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    testing::WriteZatox(dir, c.basin());
    const harness::RunResult r = RunConcsolv(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(dir.Exists("ZAGA.AUX"), c.accepted);
    // The message must be the only line shown: the refusal comes before the solver prints its
    // heading.
    if (!c.accepted) {
      EXPECT_EQ(testing::ShownLines(r.out),
                std::vector<std::string>{"Reserved arrays are too small."});
    }
    EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  }
}

TEST(Concsolv, GridTooLargeForThirtyTwoBitsIsRefusedBeforeItsMask) {
  harness::WorkDir dir;
  // The product is 10^10, well beyond 2^31 - 1 = 2147483647. The file also ends after this line,
  // so going on to the mask would give a read error; exit code 0 shows that the dimensions alone
  // decide.
  dir.Write("ZATOX.AUX", "100000 100000 0.1\r\n");
  const harness::RunResult r = RunConcsolv(dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(testing::ShownLines(r.out),
            std::vector<std::string>{"Reserved arrays are too small."});
  EXPECT_EQ(dir.List(), std::vector<std::string>{"ZATOX.AUX"});
}

// A source must stand on a computational knot, and the first one that does not is named in
// LOSE.AUX with nothing on the console. The first record alone may lie elsewhere, and only when
// INPUT.AUX exists: FieldBasin uses that with its record on (1, 1).
TEST(Concsolv, SourcesOffTheBasinLeaveTheKnotInLose) {
  struct Case {
    const char* name;
    std::vector<common::GroupSourceRecord> sources;
    bool input_present;
    std::string lose;
  };
  const Case cases[] = {
      {"first record on land without INPUT.AUX",
       {Source(1, 1, 0.0f, 1), Source(3, 3, 1.0f, 1)},
       false,
       " The knot  1  1 must be an interior one.\r\n"},
      {"second record on a closed boundary with INPUT.AUX",
       {Source(3, 3, 1.0f, 1), Source(5, 3, 1.0f, 1)},
       true,
       " The knot  5  3 must be an interior one.\r\n"},
      {"a knot beyond the grid",
       {Source(3, 3, 1.0f, 1), Source(12, 3, 1.0f, 2)},
       false,
       " The knot 12  3 must be an interior one.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    Basin b = WalledBasin(5, 5);
    // This turns (5, 3) into the closed boundary knot that the second case puts its source on.
    b.Code(5, 3) = 2;
    b.sources = c.sources;
    testing::WriteZatox(dir, b);
    if (c.input_present) dir.Write("INPUT.AUX", "0 0 0\r\n");
    // The old text must be gone afterwards. The stop for a bad mesh differs: it leaves an existing
    // LOSE.AUX as it is.
    dir.Write("LOSE.AUX", "AN OLDER AND LONGER MARKER TEXT\r\n");
    const harness::RunResult r = RunConcsolv(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.Read("LOSE.AUX"), c.lose);
    EXPECT_FALSE(dir.Exists("ZAGA.AUX"));
  }
}

TEST(Concsolv, InappropriateMeshLeavesAnEmptyLose) {
  struct Case {
    const char* name;
    bool lose_exists;
  };
  for (const Case& c : {Case{"created", false}, Case{"kept", true}}) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    Basin b = WalledBasin(5, 5);
    // A computational knot on the corner of the grid has no neighbours beyond I = NX or J = NY.
    b.Code(5, 5) = 1;
    b.sources = {Source(3, 3, 1.0f, 1)};
    testing::WriteZatox(dir, b);
    if (c.lose_exists) dir.Write("LOSE.AUX", "X\r\n");
    const harness::RunResult r = RunConcsolv(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(testing::ShownLines(r.out),
              std::vector<std::string>{"Inappropriate numerical mesh"});
    ASSERT_TRUE(dir.Exists("LOSE.AUX"));
    // Here the presence of the file is the signal and its contents are not touched: a new one is
    // empty, an old one keeps its text.
    EXPECT_EQ(dir.Read("LOSE.AUX"), c.lose_exists ? "X\r\n" : "");
    EXPECT_FALSE(dir.Exists("ZAGA.AUX"));
  }
}

// The basin of the distributed-input tests: the field is nonzero on three
// computational knots and on land.
Basin FieldBasin() {
  // The record on land at (1, 1) is accepted only because these tests also write INPUT.AUX. The
  // group 2 source makes a second solution, which would change if the field were added to the
  // wrong group.
  Basin b = OpenEndedBasin(6, 5);
  b.sources = {Source(1, 1, 0.0f, 1), Source(4, 4, 2.0f, 2)};
  return b;
}
void WriteField(const harness::WorkDir& dir, int32_t n) {
  // `n` is the scale switch: 0 adds the field as it stands, a positive value picks a scale factor,
  // and a negative one adds nothing.
  const Basin b = FieldBasin();
  std::vector<float> field(b.codes.size(), 0.0f);
  field[common::KnotIndex(b.dims, 2, 2) - 1] = 1.5f;
  field[common::KnotIndex(b.dims, 3, 4) - 1] = 4.0f;
  field[common::KnotIndex(b.dims, 5, 3) - 1] = 0.25f;
  field[common::KnotIndex(b.dims, 1, 3) - 1] = 99.0f;  // land: not used
  common::RecordWriter w =
      common::RecordWriter::CreateNew(dir.PathOf("INPUT.AUX"));
  common::WriteDistributedInput(w, {7.0f, 8.0f, n}, b.dims, field);
  w.Close();
}
// The same loads as point sources of group 1, each times `factor`.
Basin FieldAsSources(float factor) {
  Basin b = FieldBasin();
  // The record on (1, 1) is left out, because without INPUT.AUX it would stop the run. With factor
  // 2.5 the loads are 3.75, 10 and 0.625, all exact in float, so the two ZAGA.AUX files can be
  // compared byte for byte.
  b.sources = {Source(2, 2, 1.5f * factor, 1), Source(3, 4, 4.0f * factor, 1),
               Source(5, 3, 0.25f * factor, 1), Source(4, 4, 2.0f, 2)};
  return b;
}
void WriteScaleFiles(const harness::WorkDir& dir) {
  // The 2 selects the second record of SCALE.AUX, and the switch in INPUT.AUX selects the place
  // within it: switch 3 gives 2.5. The eight factors all differ, so a wrong record or place would
  // change the solution.
  common::WriteInputFactorList(dir.PathOf("ULAZ.AUX"), {7, 2}, {});
  common::RecordWriter w =
      common::RecordWriter::CreateNew(dir.PathOf("SCALE.AUX"));
  common::WriteScaleCount(w, 4);
  const std::vector<float> first = {1.0f, 2.0f, 3.0f, 4.0f};
  const std::vector<float> second = {5.0f, 6.0f, 2.5f, 8.0f};
  common::WriteScaleRecord(w, first);
  common::WriteScaleRecord(w, second);
  w.Close();
}

std::string ZagaOfSources(const Basin& b) {
  // A directory of its own keeps this run apart from the caller's files, above all from INPUT.AUX
  // and the caller's ZAGA.AUX.
  harness::WorkDir dir;
  testing::WriteZatox(dir, b);
  const harness::RunResult r = RunConcsolv(dir);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return dir.Read("ZAGA.AUX");
}

TEST(Concsolv, UnscaledDistributedInputIsAddedToGroupOne) {
  harness::WorkDir dir;
  testing::WriteZatox(dir, FieldBasin());
  WriteField(dir, 0);
  const harness::RunResult r = RunConcsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Without scaling, neither the scale files nor a pause is involved; the scale files are not even
  // written here.
  EXPECT_EQ(r.out.find("Pause"), std::string::npos);
  EXPECT_EQ(testing::ShownLines(r.out)[1], "    SOLVING THE SYSTEM:");
  EXPECT_EQ(dir.Read("ZAGA.AUX"), ZagaOfSources(FieldAsSources(1.0f)));
}

TEST(Concsolv, ScaledDistributedInputShowsItsScaleAndPauses) {
  harness::WorkDir dir;
  testing::WriteZatox(dir, FieldBasin());
  WriteField(dir, 3);
  WriteScaleFiles(dir);
  dir.Write("MARK.AUX", "");
  // The typed line is run as a command after its trailing blanks and tab are dropped. MARK.AUX
  // exists only so that its deletion proves this.
  const harness::RunResult r = RunConcsolv(dir, "DEL MARK.AUX  \t\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::vector<std::string> shown = testing::ShownLines(r.out);
  ASSERT_GE(shown.size(), 5u);
  // The first line shows the switch 3, the record number 2 and the 4 factors per record. Both
  // records and the chosen factor follow, and then the prompt.
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
            (std::vector<std::string>{
                "          3           2           4",
                ".1000E+01 .2000E+01 .3000E+01 .4000E+01",
                ".5000E+01 .6000E+01 .2500E+01 .8000E+01", "       2.500000",
                "Pause - Please enter a blank line (to continue) or a DOS "
                "command."}));
  EXPECT_FALSE(dir.Exists("MARK.AUX"));
  EXPECT_EQ(dir.Read("ZAGA.AUX"), ZagaOfSources(FieldAsSources(2.5f)));
}

TEST(Concsolv, PauseRunsOnlyLinesOfTwoOrMoreCharacters) {
  // After trimming, these lines have zero and one characters. Had "X" been run, the console would
  // show "Bad command".
  for (const std::string& typed : {std::string("\n"), std::string("X \t\n")}) {
    SCOPED_TRACE(typed);
    harness::WorkDir dir;
    testing::WriteZatox(dir, FieldBasin());
    WriteField(dir, 1);
    WriteScaleFiles(dir);
    const harness::RunResult r = RunConcsolv(dir, typed);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("Bad command"), std::string::npos) << r.out;
    EXPECT_TRUE(dir.Exists("ZAGA.AUX"));
  }
}

TEST(Concsolv, DistributedInputEndsWithoutItsScaleFiles) {
  for (const char* missing : {"ULAZ.AUX", "SCALE.AUX"}) {
    SCOPED_TRACE(missing);
    harness::WorkDir dir;
    testing::WriteZatox(dir, FieldBasin());
    WriteField(dir, 2);
    WriteScaleFiles(dir);
    // Both files are written and one is taken away, so each is shown to be needed by itself. The
    // run ends quietly with exit code 0, before the pause and without LOSE.AUX.
    dir.Remove(missing);
    const harness::RunResult r = RunConcsolv(dir, "\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out.find("Pause"), std::string::npos);
    EXPECT_FALSE(dir.Exists("ZAGA.AUX"));
    EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  }
}

TEST(Concsolv, NegativeScaleSwitchAddsNothing) {
  harness::WorkDir dir;
  testing::WriteZatox(dir, FieldBasin());
  WriteField(dir, -1);
  const harness::RunResult r = RunConcsolv(dir);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // A factor of 0 keeps group 1 with a zero load, which is what an ignored field leaves. The scale
  // files are not needed for a negative switch.
  EXPECT_EQ(dir.Read("ZAGA.AUX"), ZagaOfSources(FieldAsSources(0.0f)));
}

TEST(Concsolv, DamagedInputsAreRunTimeErrors) {
  struct Case {
    const char* name;
    void (*prepare)(const harness::WorkDir&);
    std::string statement;
  };
  // The entries follow the order of reading. NS asks for 2 records where 1 exists; DRAGA.AUX has 5
  // of 50 values; INPUT.AUX has 5 of 30; SCALE.AUX has one record although ULAZ.AUX asks for the
  // second.
  const Case cases[] = {
      {"ZATOX.AUX missing", [](const harness::WorkDir&) {}, "OPEN(ZATOX.AUX)"},
      {"ZATOX.AUX ends in the source records",
       [](const harness::WorkDir& dir) {
         Basin b = WalledBasin(5, 5);
         b.ns_override = 2;
         b.sources = {Source(3, 3, 1.0f, 1)};
         testing::WriteZatox(dir, b);
       },
       "READ(ZATOX.AUX)"},
      {"DRAGA.AUX ends early",
       [](const harness::WorkDir& dir) {
         Basin b = WalledBasin(5, 5);
         b.sources = {Source(3, 3, 1.0f, 1)};
         testing::WriteZatox(dir, b);
         dir.Write("DRAGA.AUX", " .10E+01 .10E+01 .10E+01 .10E+01 .10E+01\r\n");
       },
       "READ(DRAGA.AUX)"},
      {"INPUT.AUX ends early",
       [](const harness::WorkDir& dir) {
         testing::WriteZatox(dir, FieldBasin());
         dir.Write("INPUT.AUX", "0 0 0\r\n1 2 3 4 5\r\n");
       },
       "READ(INPUT.AUX)"},
      {"SCALE.AUX ends early",
       [](const harness::WorkDir& dir) {
         testing::WriteZatox(dir, FieldBasin());
         WriteField(dir, 1);
         WriteScaleFiles(dir);
         dir.Write("SCALE.AUX", "4\r\n1 2 3 4\r\n");
       },
       "READ(SCALE.AUX)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    c.prepare(dir);
    const harness::RunResult r = RunConcsolv(dir);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("run-time error F"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.statement), std::string::npos) << r.err;
    EXPECT_FALSE(dir.Exists("ZAGA.AUX"));
    EXPECT_FALSE(dir.Exists("LOSE.AUX"));
  }
}

TEST(Concsolv, InputsWithNothingToSolveEndWithOneLine) {
  struct Case {
    const char* name;
    Basin basin;
    std::string shown;
  };
  // With a single J every knot belongs to the frame, so none is computational.
  Basin no_knot = WalledBasin(4, 1);
  Basin dk_zero = WalledBasin(5, 5);
  dk_zero.parameters.dk = 0.0f;
  Basin dk_negative = WalledBasin(5, 5);
  dk_negative.parameters.dk = -1000.0f;
  const Case cases[] = {
      {"no computational knot", no_knot, "There is no computational knot."},
      {"DK = 0", dk_zero, "The diffusion coefficient must be positive."},
      {"DK < 0", dk_negative, "The diffusion coefficient must be positive."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    testing::WriteZatox(dir, c.basin);
    const harness::RunResult r = RunConcsolv(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(testing::ShownLines(r.out), std::vector<std::string>{c.shown});
    // These ends leave no LOSE.AUX, unlike a singular system; the console line is the only trace.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"ZATOX.AUX"});
  }
}

TEST(Concsolv, SingularSystemLeavesItsReasonInLose) {
  struct Case {
    const char* name;
    int32_t n;  // an n by n grid walled on every side
    float decay;
    int32_t pivot;  // 0: solved
  };
  // With closed walls and no decay nothing removes the substance, so any constant can be added to
  // a solution. For a single knot the diagonal itself is zero. For 18 x 18 = 324 knots the
  // elimination goes through until the last pivot vanishes. Even a small decay makes the system
  // solvable.
  const Case cases[] = {
      {"one knot walled in, no decay", 3, 0.0f, 1},
      {"closed basin, no decay", 20, 0.0f, 324},
      {"closed basin, little decay", 20, 1.0e-9f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness::WorkDir dir;
    Basin b = WalledBasin(c.n, c.n);
    b.parameters.decay = c.decay;
    b.sources = {Source(2, 2, 1.0f, 1)};
    testing::WriteZatox(dir, b);
    const harness::RunResult r = RunConcsolv(dir);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::string> shown = testing::ShownLines(r.out);
    if (c.pivot == 0) {
      EXPECT_TRUE(dir.Exists("ZAGA.AUX"));
      EXPECT_FALSE(dir.Exists("LOSE.AUX"));
      continue;
    }
    const std::string reason = " No solution: the pivot of equation" +
                               common::FormatInteger(c.pivot, 5) +
                               " is zero or not finite.";
    // The console shows the reason without the leading blank that the file keeps.
    EXPECT_EQ(shown.back(), reason.substr(1));
    EXPECT_EQ(dir.Read("LOSE.AUX"), reason + "\r\n");
    EXPECT_FALSE(dir.Exists("ZAGA.AUX"));
    if (c.n == 3) {
      EXPECT_EQ(shown.front(), "   1   .00E+00");  // its diagonal
    }
  }
}

}  // namespace
}  // namespace concsolv
