// UNITFLD: puts each source group's solution of ZAGA.AUX back on the whole
// grid of ZATOX.AUX, fills the boundary knots from their neighbours, damps the
// trace lines, sets the outlets, adds the background, and writes every group
// as one ConcentrationField block into the first missing one of REZUL1.AUX,
// REZUL2.AUX and REZUL3.AUX.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>

#include "common/checked.h"
#include "common/console.h"
#include "common/grid.h"
#include "common/group_solutions.h"
#include "common/records.h"

namespace unitfld {

// Limits of the stage's arrays.
inline constexpr int32_t kMaxSources = 150;       // source table entries
inline constexpr int32_t kMaxVector = 2500;       // group vector values
inline constexpr int32_t kMaxTraceRecords = 20;   // OPBOVAL.AUX records read
inline constexpr int32_t kKnotArraySize = 10000;  // two whole-grid fields

// The working knot codes beside the KnotCode digits.
inline constexpr int32_t kPierKnot = -1;  // closed boundary in OPIER.AUX
inline constexpr int32_t kIsolatedBoundary = 10;  // no computational neighbour

// ---- Progress line ----

inline constexpr int32_t kProgressDotsWidth = 34;
inline constexpr int32_t kProgressModulus = 6;

// ShowProgressDots(counter, M): with M = 0 the line becomes 34 blanks and is
// written as "+" + line; the counter stays. Otherwise R = counter mod M, the
// counter advances (overflow: run-time error); R = 0 makes the line
// "progressing" and 23 blanks; columns 13 to 12 + R become "."; the line is
// written as "+" + line. From counter 0 with M = 6 the word shows 0, 1, 2, 3,
// 4, 5, 0, ... dots, one blank after it.
void ShowProgressDots(int32_t& counter, int32_t modulus, std::string& line,
                      common::StageConsole& console);

// The progress line of one run.
class ProgressDots {
 public:
  explicit ProgressDots(common::StageConsole& console) : console_(console) {}
  void Show() { ShowProgressDots(counter_, kProgressModulus, line_, console_); }
  void Clear() { ShowProgressDots(counter_, 0, line_, console_); }

 private:
  common::StageConsole& console_;
  int32_t counter_ = 0;
  std::string line_ = std::string(kProgressDotsWidth, ' ');
};

// ---- The run's data ----

// One source record of ZATOX.AUX as the completion uses it.
struct SourceEntry {
  int32_t is = 0;  // injection knot
  int32_t js = 0;
  int32_t group = 0;
  int32_t io = 0;  // outlet knot
  int32_t jo = 0;
  float r = 0.0f;  // outlet factor
};

struct UnitFieldRun {
  common::GridDims dims;
  // Field 1: the knot code at KnotIndex; field 2: the equation number at
  // FieldIndex 2 (0 for knots that are not computational).
  common::CheckedArray<int32_t, kKnotArraySize> knots{"KNOT"};
  int32_t ncomp = 0;
  float bg = 0.0f;  // background concentration
  int32_t ns = 0;   // source records, special records included
  int32_t n3 = 0;   // special records
  int32_t ngx = 0;  // groups that LOADFIT prepared
  // Source table; entries first_source..last_source are in use (the table
  // starts at entry 2 when there are special records).
  common::CheckedArray<SourceEntry, kMaxSources> sources{"SOURCE"};
  int32_t first_source = 1;
  int32_t last_source = 0;
  common::GroupSolutionsHeader solutions;  // ZAGA.AUX header: DECAY, NG
  // The group's NCOMP values; later the damping values of one trace line.
  common::CheckedArray<float, kMaxVector> vector{"VEC"};
  common::CheckedArray<float, kKnotArraySize> field{"CF"};
  float cmin = 0.0f;
  float cmax = 0.0f;
};

// Knot code, equation number and field value of knot (I, J) on the grid; an
// index past the arrays is a run-time error at the caller's position.
int32_t& Code(UnitFieldRun& run, int32_t i, int32_t j,
              std::source_location where = std::source_location::current());
int32_t Number(UnitFieldRun& run, int32_t i, int32_t j,
               std::source_location where = std::source_location::current());
float& Cf(UnitFieldRun& run, int32_t i, int32_t j,
          std::source_location where = std::source_location::current());
// The first NX*NY values of field 1 and of the field, as spans.
std::span<int32_t> CodeField(UnitFieldRun& run);
std::span<float> ValueField(UnitFieldRun& run);

// ---- Preparation ----

// Reads ZATOX.AUX: grid, mask, BG, counts and the source table.
void ReadBatch(UnitFieldRun& run);
// Gives code -1 to every closed-boundary knot listed in OPIER.AUX (when it
// can be opened); a listed knot off the grid is a run-time error.
void MarkPiers(UnitFieldRun& run);
// Numbers the computational knots into field 2; sets NCOMP.
void NumberKnots(UnitFieldRun& run);
// Opens ZAGA.AUX and reads its header; nullopt when the file is empty (holds
// nothing but blanks). A header that ends early or cannot be read is a
// run-time error.
std::optional<common::RecordReader> OpenSolutions(UnitFieldRun& run);

// ---- Completion of one group ----

// Reads the group's NCOMP values.
void ReadGroupVector(UnitFieldRun& run, common::RecordReader& zaga);
// Every knot 0, a computational knot its value.
void SpreadVector(UnitFieldRun& run);
// Boundary knots (codes 2, 4 to 10) get the mean of their computational
// 4-neighbours; those without any get code 10.
void FillBoundaryKnots(UnitFieldRun& run, ProgressDots& progress);
// When TRAGOVI.AUX exists, damps the knots of every trace line of
// OPBOVAL.AUX.
void ApplyTraces(UnitFieldRun& run, ProgressDots& progress);
struct Knot {
  int32_t i = 0;
  int32_t j = 0;
};
// Code-10 knots get the mean of their 4-neighbours of codes -1 and 1 to 9;
// gives back the first knot without any.
std::optional<Knot> FillIsolatedKnots(UnitFieldRun& run,
                                      ProgressDots& progress);
// CF(IO, JO) = (1 + R) * CF(IS, JS) for the group's source records.
void SetOutlets(UnitFieldRun& run, int32_t group);
// Adds BG to every knot, land included.
void AddBackground(UnitFieldRun& run);
// CMIN and CMAX over the knots that are not land.
void FindRange(UnitFieldRun& run);

// ---- Output ----

// The file of the run's blocks and the index base of its blocks.
struct OutputFile {
  common::RecordWriter writer;
  int32_t index_base = 0;
};
// Creates the first of REZUL1.AUX to REZUL3.AUX that does not exist; nullopt
// when all three exist.
std::optional<OutputFile> ChooseOutputFile();
// Writes the group's block with the next index.
void WriteBlock(UnitFieldRun& run, OutputFile& out);

// The whole program.
int Run(std::string_view tail, common::StageConsole& console);

}  // namespace unitfld
