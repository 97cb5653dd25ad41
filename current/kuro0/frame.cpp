// The frame of the grid stage: command tail, opening warning with its abort
// path, the summary box of the open boundaries and the writing of ADJUST.AUX.
#include <cmath>
#include <memory>
#include <string>

#include "common/box_frame.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "common/stage_dialog.h"
#include "current/kuro0/grid_stage.h"
#include "current/kuro0/kuro0.h"
#include "platform/platform.h"

namespace kuro0 {

namespace {

using common::StageConsole;

constexpr std::string_view kContinueQuestion =
    " Do you wish to continue the processing? (Y/N): ";

std::string Repeat(char c, int n) { return std::string(n, c); }

// The command tail's first two characters read as (I2); nullopt without an
// argument.
std::optional<int16_t> ReadStageMode(std::string_view tail) {
  // An empty tail is kept apart from a mode of 0, so that Run can print its message and end the
  // stage instead of starting in mode 0.
  if (tail.empty()) return std::nullopt;
  // Only two characters count: a tail of "012" gives the field "01" and so mode 1. A tail of one
  // character is padded to the full width of the format.
  std::string field(tail.substr(0, 2));
  field.resize(2, ' ');
  int16_t mode = 0;
  size_t next = 0;
  if (common::ParseRecords("(I2)", {field}, next, {mode}) !=
      common::ReadStatus::kOk) {
    throw common::RunTimeError(common::ErrorKind::kInvalidNumber,
                               "READ(ARGUMENT)");
  }
  return mode;
}

// The abort path of the opening warning: IZVOR.AUX goes, LOSE.AUX holds the
// answer, and with StageMode 0 the restart hints follow.
[[noreturn]] void AbortAtOpeningWarning(GridStage& stage, char answer) {
  StageConsole& console = stage.console;
  // EndStage throws, so without a readable IZVOR.AUX nothing below runs: no LOSE.AUX is written
  // and no hints appear.
  if (!platform::CanOpenForReading("IZVOR.AUX")) EndStage();
  if (!platform::DeleteFile("IZVOR.AUX")) {
    throw common::RunTimeError(common::ErrorKind::kEraseFailed,
                               "CLOSE(IZVOR.AUX)");
  }
  common::RecordWriter lose = common::RecordWriter::CreateNew("LOSE.AUX");
  lose.Write("(A1)", {std::string(1, answer)});
  lose.Close();
  console.Record("");
  console.Record("");
  // Any mode above 0 stops here, with LOSE.AUX already written; 0 and negative modes go on to the
  // hints.
  if (stage.stage_mode > 0) EndStage();
  console.Record(
      " a) In case you have defined flow rates incorrectly restart,");
  console.Record("    MARELTO with RETRYING.");
  console.Record("");
  console.Record("");
  console.Record(" b) In case you wish to change the grid, restart");
  console.Record("    MARELTO without RETRYING.");
  // TOPOGH.AUX is reached only when SLOJ.AUX was there and has been deleted; otherwise it stays on
  // disk.
  if (!platform::CanOpenForReading("SLOJ.AUX")) EndStage();
  if (!platform::DeleteFile("SLOJ.AUX")) {
    throw common::RunTimeError(common::ErrorKind::kEraseFailed,
                               "CLOSE(SLOJ.AUX)");
  }
  if (platform::CanOpenForReading("TOPOGH.AUX")) {
    platform::DeleteFile("TOPOGH.AUX");
  }
  EndStage();
}

// A count of the summary box in two characters: below 10 a blank and the
// digit, from 10 on its last two digits.
std::string TwoCharacterCount(int32_t n) {
  // Both branches give two characters, which keeps the box rows at their width: 7 gives " 7", 42
  // gives "4" and "2", and 100 gives "00".
  if (n < 10) return common::FormatInteger(n, 2);
  return common::FormatInteger((n % 100) / 10, 1) +
         common::FormatInteger(n % 10, 1);
}

// Text longer than the width is cut, not only shorter text filled.
std::string PadTo(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

// The end travels as an exception, so destructors run on the way up to Run, which turns it into
// the exit code. A catch-all in between has to rethrow it, or the stage would carry on.
void EndStage() { throw common::ProgramExit(0); }

std::optional<int64_t> NearestKnotNumber(float value) {
  // Written as a negated range test so that NaN, which fails both comparisons, also gives nullopt.
  // The bounds keep the result within 32 bits, so lround cannot overflow even where long is that
  // narrow.
  if (!(value > -1.0e9f && value < 1.0e9f)) return std::nullopt;
  return std::lround(value);
}

void ShowOpeningWarning(GridStage& stage) {
  if (!platform::CanOpenForReading("OPBOUN.AUX") &&
      !platform::CanOpenForReading("TOPOGH.AUX")) {
    return;
  }
  StageConsole& console = stage.console;
  common::WarningBox box = common::OpenWarningBox(console);
  const common::BoxFrame frame{2, 40, 2};
  box.Line(frame.Blank());  // row 6
  box.Line(frame.Blank());
  box.Line(frame.Top());
  // The side rows are drawn before the text is set into rows 11 to 15. With blanks in rows 6 and 7
  // and the top in row 8, the bottom falls in row 18.
  for (int row = 9; row <= 17; ++row) box.Line(frame.Side());
  box.Text(11, "  If you are unsatisfied either   ");
  box.Text(12, "by the way that the topography of ");
  box.Text(13, "bottom  has been reconstructed or ");
  box.Text(14, "the flow rates have been defined, ");
  box.Text(15, "  YOU CAN  ABORT THE PROCESSING.  ");
  box.Line(frame.Bottom());
  box.Line(frame.Blank());  // row 19
  box.Close();
  for (int k = 0; k < 4; ++k) console.Record("");
  const char answer = common::AskYesNo(console, kContinueQuestion);
  // The text mode is restored before the answer is tested, so the abort path prints its hints in
  // that mode too.
  platform::RestoreTextMode();
  if (common::IsNoAnswer(answer)) AbortAtOpeningWarning(stage, answer);
}

void ShowBoundarySummary(GridStage& stage, int32_t records, int32_t segments) {
  StageConsole& console = stage.console;
  common::WarningBox box = common::OpenWarningBox(console);
  const common::BoxFrame frame{1, 51, 2};
  box.Line(frame.Blank());  // row 6
  box.Line(frame.Top());
  box.Line(frame.Side("  The number of originally defined open boundaries "));
  // The pieces add up to the 51 characters of the frame: 14 before the count, 2 for it and 35
  // after. A change of wording must keep that sum.
  box.Line(frame.Side("  is equal to " + TwoCharacterCount(records) +
                      ",  while  the number  of  accepted "));
  box.Line(frame.Side("  boundaries is equal to " +
                      TwoCharacterCount(segments) + ". If you are unsatisfied"));
  box.Line(frame.Side("  with the  accepted  open boundaries then,  after "));
  box.Line(frame.Side("  displaying the  illustration  with  all  objects "));
  box.Line(frame.Side("  defining  data on  hydrodynamics,  you can abort "));
  box.Line(frame.Side("                 the processing.                   "));
  box.Line(frame.Bottom());
  box.Line(frame.Blank());
  box.Line(" Press ENTER to continue. " + Repeat(' ', 30));  // row 17
  box.Close();
  (void)console.ReadLine();
  platform::SetColours(0, box.colours().text);
  platform::ClearScreen();
  for (int k = 0; k < 4; ++k) console.Record("");
  platform::RestoreTextMode();
}

namespace {

// The records of ADJUST.AUX: header, counts, mask and the point records.
void WriteDomainGridRecords(GridStage& stage, common::RecordWriter& adjust) {
  StageConsole& console = stage.console;
  common::DomainGrid& grid = stage.grid;
  common::WriteDomainHeader(adjust, grid);
  // Only the presence of WDCMODEL.AUX matters here. The header and mask are still written, but the
  // counts are a default object and no point records follow.
  if (platform::CanOpenForReading("WDCMODEL.AUX")) {
    common::WriteDomainCounts(adjust, {});
    common::WriteDomainMask(adjust, grid);
    return;
  }
  common::WriteDomainCounts(adjust, grid.counts);
  common::WriteDomainMask(adjust, grid);
  // The span stops at place_count, so the unused places of the fixed array are never looked at.
  const std::span<const DomainPoint> points(stage.points.data(),
                                            stage.place_count);
  // One pass per type groups the records by ascending type and keeps list order within a type:
  // types 2, 0, 2 come out as 0, 2, 2. A point off the grid has the code Outside and is left out
  // without a message, like one on any other knot that is not water.
  for (int32_t type = 0; type <= PointType::kLastCurrentPost; ++type) {
    for (const DomainPoint& point : points) {
      if (point.type == type &&
          CodeAt(stage, point.i, point.j) == DomainCode::Water) {
        common::WriteDomainPoint(adjust, point);
      }
    }
  }
  // Flow points follow all the other records and are held to a different rule: their knot must be
  // closed boundary, not water.
  for (const DomainPoint& point : points) {
    if (point.type != PointType::FlowPoint) continue;
    if (CodeAt(stage, point.i, point.j) == DomainCode::ClosedBoundary) {
      common::WriteDomainPoint(adjust, point);
      continue;
    }
    console.Record(PadTo(" The flow point with grid coordinates" +
                             common::FormatInteger(point.i, 4) + "," +
                             common::FormatInteger(point.j, 3),
                         60));
    console.Record(PadTo(" is skipped because it is far from the grid.", 60));
    common::PauseForEnter(console);
  }
}

}  // namespace

void WriteDomainGridFile(GridStage& stage) {
  StageConsole& console = stage.console;
  console.Record("");
  console.Record("");
  common::RecordWriter adjust = common::RecordWriter::CreateNew("ADJUST.AUX");
  // Only a whole file may stand: an end here (the pause of a skipped flow
  // point at the end of input) takes the part written with it.
  try {
    WriteDomainGridRecords(stage, adjust);
  } catch (...) {
    // The catch-all also takes the ProgramExit of EndStage. Rethrowing the same exception keeps
    // its exit code for Run.
    adjust.CloseAndDelete();
    throw;
  }
  adjust.Close();
}

#undef KURO0_V

int Run(std::string_view tail, StageConsole& console) {
  // The stage lives on the heap because it embeds an array with an entry for every possible knot.
  auto stage = std::make_unique<GridStage>(console);
  try {
    const std::optional<int16_t> mode = ReadStageMode(tail);
    if (!mode) {
      console.Record(" Fool, where are arguments?");
      EndStage();
    }
    // Must be set before the opening warning, whose abort path reads it to decide on the hints.
    stage->stage_mode = *mode;
    ShowOpeningWarning(*stage);
    ReadWaterMask(*stage);
    ReadBasinData(*stage);
    BuildDomainMask(*stage);
    // Needs the finished domain mask, since it looks for boundary codes along each line. It
    // appends its flow points to the point list, so it has to come before the points are put on
    // their knots and written.
    PlaceOpenBoundaries(*stage);
    PlacePointsOnKnots(*stage);
    WriteDomainGridFile(*stage);
  } catch (const common::ProgramExit& end) {
    // An early end and a full run both finish the console, and EndStage gives the same code 0 as a
    // full run.
    console.Finish();
    return end.code();
  }
  console.Finish();
  return 0;
}

}  // namespace kuro0
