// The basin-selection rewrite without fixed flows: ABCDEF.AUX, the new
// DOMAIN.AUX and the warning box.
#include <string>
#include <vector>

#include "common/box_frame.h"
#include "common/records.h"
#include "common/run_time_error.h"
#include "common/stage_dialog.h"
#include "current/modra1/modra1.h"
#include "platform/platform.h"

namespace modra1 {
namespace {

using common::RecordReader;
using common::RecordWriter;

// The most basin data records read after the title.
constexpr int kMaxListRecords = 1000;
// Width of the file name field at the start of record 1. ReadSelection cuts to it and
// SelectionRecordOne writes it, so both must agree on the columns.
constexpr size_t kNameWidth = 30;

// What the rewrite reads before it writes anything.
struct Selection {
  std::string name;                  // record 1 of DOMAIN.AUX, 30 characters
  std::vector<std::string> placing;  // records 2 to 4 of DOMAIN.AUX
  std::vector<std::string> kept;     // the basin records copied
};

// Drops trailing blanks only; leading blanks and tabs stay. A text that is all blanks gives an
// empty string, because find_last_not_of then returns npos.
std::string TrimRight(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view()
                                                   : text.substr(0, end + 1));
}

// Reads DOMAIN.AUX and the basin data file it names; a missing file or a
// DOMAIN.AUX of fewer than four records is a run-time error.
Selection ReadSelection() {
  Selection selection;
  RecordReader domain = RecordReader::Open("DOMAIN.AUX");
  selection.name = domain.ReadLineOrThrow().substr(0, kNameWidth);
  selection.name.resize(kNameWidth, ' ');
  for (int k = 0; k < 3; ++k) {
    // Brought to 70 characters here because these three records are written out unchanged twice,
    // into ABCDEF.AUX and into the new DOMAIN.AUX.
    selection.placing.push_back(Record70(domain.ReadLineOrThrow()));
  }
  RecordReader basin = RecordReader::Open(TrimRight(selection.name));
  std::string record;
  // This read takes the title, which is not copied. With nothing to read, kept stays empty and
  // ABCDEF.AUX gets only its four leading records.
  if (!basin.ReadLine(record)) return selection;  // only a title, or empty
  // The limit counts records read, not records kept: if 100 of the first 1000 are left out, 900
  // are copied. At the limit the loop stops before reading another record.
  for (int n = 0; n < kMaxListRecords && basin.ReadLine(record); ++n) {
    if (!LeftOutOfCopy(record)) selection.kept.push_back(Record70(record));
  }
  return selection;
}

void WriteSelection(std::string_view file, std::string_view name,
                    const std::vector<std::string>& placing,
                    const std::vector<std::string>& kept) {
  RecordWriter out = RecordWriter::CreateNew(file);
  out.WriteLine(SelectionRecordOne(name));
  for (const std::string& record : placing) out.WriteLine(record);
  for (const std::string& record : kept) out.WriteLine(record);
  out.Close();
}

void ShowWarningBox(Dialogue& d, const common::ScreenColours& colours) {
  const common::BoxFrame frame{2, 37, 2};
  // Line takes no row number, so the order of the calls places the frame: three lines for rows 5
  // to 7, then seven sides for rows 8 to 14. Text names its row and writes into sides already
  // drawn, which is why rows 10 to 14 are filled only after the loop.
  common::WarningBox box(
      d.console, colours,
      {.first_row = 5, .column = 16, .text_column = 22, .clear_screen = false});
  box.Line(frame.Blank());  // row 5
  box.Line(frame.Blank());
  box.Line(frame.Top());
  for (int row = 8; row <= 14; ++row) box.Line(frame.Side());
  box.Text(10, "          WARNING!             ", /*blink=*/true);
  box.Text(11, "The  fixed  fluxes are omitted ");
  box.Text(12, "from the following processing. ");
  box.Text(13, "Thus, the net flux through the ");
  box.Text(14, "open boundaries MUST be zero.  ");
  box.Line(frame.Side());  // row 15
  box.Line(frame.Side());
  box.Line(frame.Bottom());
  box.Line(frame.Blank());  // row 18
  box.Close();
}

}  // namespace

std::string SelectionRecordOne(std::string_view name) {
  std::string record(name.substr(0, kNameWidth));
  // One resize fills both a short name and the gap after it, so the digit lands in column 40 for a
  // name of any length. The record is 43 characters long.
  record.resize(39, ' ');
  record += "1   ";
  return record;
}

std::string Record70(std::string_view record) {
  std::string fixed(record.substr(0, 70));
  fixed.resize(70, ' ');
  return fixed;
}

bool LeftOutOfCopy(std::string_view record) {
  // The empty test must come first, since it guards record[0]. An empty record is therefore kept
  // and becomes 70 blanks. The match is on capitals in the first column, so a record starting with
  // a blank or 'f' is copied too.
  return !record.empty() && (record[0] == 'F' || record[0] == 'M' ||
                             record[0] == 'I' || record[0] == 'H');
}

int32_t BoxBackground(int32_t background, int32_t nx) {
  if (background <= 1) return background;
  // For NX of 0 or more the shift is -1, 0 or 1. Background 4 gives 3 for NX 12, 4 for NX 10 and 5
  // for NX 11; the lowest shifted background, 2, never drops below 1.
  return background + nx % 3 - 1;
}

bool RewriteBasinSelection(Dialogue& d) {
  common::StageConsole& console = d.console;
  // Set before anything can return, so PatternReset runs after a true and after a false result
  // alike. StepFlag calls this only with a flow point count other than 0, which Saved stores after
  // NX, so d.nx is already read when the box colour is worked out.
  d.clean_up_needed = true;
  const Selection selection = ReadSelection();
  console.Record("");
  console.Record("");
  WriteText70(console, "The users file: " + TrimRight(selection.name) +
                           " is replaced by another");
  WriteText70(console, "one in which the the F-codes are omitted.");
  common::PauseForEnter(console);
  for (int k = 0; k < 6; ++k) console.Record("");

  // ABCDEF.AUX is complete before DOMAIN.AUX names it.
  WriteSelection("ABCDEF.AUX", selection.name, selection.placing,
                 selection.kept);
  if (!platform::DeleteFile("DOMAIN.AUX")) {
    throw common::RunTimeError(common::ErrorKind::kEraseFailed,
                               "CLOSE(DOMAIN.AUX)");
  }
  // The empty list leaves DOMAIN.AUX with its four records only: the new name and the same three
  // placing records as in ABCDEF.AUX.
  WriteSelection("DOMAIN.AUX", "ABCDEF.AUX", selection.placing, {});

  const std::optional<common::ScreenColours> colours =
      common::ReadScreenColours();
  if (!colours) return false;
  ShowWarningBox(d, {BoxBackground(colours->background, d.nx), colours->text});
  console.Record("");
  console.Record("");
  common::PauseForEnter(console);
  return true;
}

}  // namespace modra1
