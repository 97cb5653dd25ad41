// MODRA1's file tests, flag files and command lines, and PatternReset.
#include <string>

#include "common/records.h"
#include "current/modra1/modra1.h"
#include "platform/platform.h"

namespace modra1 {

bool Exists(std::string_view name) { return platform::CanOpenForReading(name); }

void RunCommand(Dialogue& dialogue, std::string_view line) {
  // The started program's text begins on a line of its own.
  dialogue.console.Finish();
  // No result is passed back, so a command that fails does not stop the dialogue.
  platform::RunShellCommand(line);
}

void CreateEmptyFlag(std::string_view name) {
  // Closed without a record: the presence of the file is the whole message.
  common::RecordWriter::CreateOrReplace(name).Close();
}

void CreateLetterFlag(std::string_view name, char letter) {
  common::RecordWriter flag = common::RecordWriter::CreateOrReplace(name);
  flag.Write("(A1)", {std::string(1, letter)});
  flag.Close();
}

void CreateNumberFlag(std::string_view name, int32_t value) {
  common::RecordWriter flag = common::RecordWriter::CreateOrReplace(name);
  // One value fills a single field of four columns, right-aligned: 3 is written as three blanks
  // and the digit, -1 as two blanks and the number.
  flag.Write("(10I4)", {value});
  flag.Close();
}

void WriteText70(common::StageConsole& console, std::string_view text) {
  // The leading blank is the carriage control character, not part of the text; without it the
  // first letter would be taken as the control.
  console.Record(" " + Record70(text));
}

// Called once, from Run, after the last step. The deletions test with IF EXIST, so files that this
// run never had are passed over.
void PatternReset(Dialogue& dialogue) {
  for (const char* line : {"                IF EXIST REST.AUX DEL REST.AUX",
                           "              IF EXIST TEME*.AUX DEL TEME*.AUX",
                           "              IF EXIST PARAM.AUX DEL PARAM.AUX",
                           "              IF EXIST DESNA.AUX DEL DESNA.AUX",
                           "              IF EXIST RJESE.AUX DEL RJESE.AUX",
                           "              IF EXIST REARR.AUX DEL REARR.AUX",
                           "            IF EXIST DOPUN1.AUX DEL DOPUN1.AUX",
                           "            IF EXIST STRFUN.AUX DEL STRFUN.AUX",
                           "            IF EXIST OPBOUN.AUX DEL OPBOUN.AUX"}) {
    RunCommand(dialogue, line);
  }
  // The set-asides: a copy already set aside is never overwritten, so the
  // first one of the estimation is the one its closing step restores.
  RunCommand(dialogue, Exists("TRACOR.AUX")
                           ? "            IF EXIST TRACON.AUX DEL TRACON.AUX"
                           : " IF EXIST TRACON.AUX REN TRACON.AUX TRACOR.AUX");
  // The same rule as for TRACON.AUX: the first time ADJUST.AUX is renamed to ADJUSR.AUX, and while
  // that copy exists later ones are deleted.
  RunCommand(dialogue, Exists("ADJUSR.AUX")
                           ? "            IF EXIST ADJUST.AUX DEL ADJUST.AUX"
                           : " IF EXIST ADJUST.AUX REN ADJUST.AUX ADJUSR.AUX");
  RunCommand(dialogue, "          IF EXIST CORRECT.AUX DEL CORRECT.AUX");
  // StepFlag may already have deleted FLOFLX.AUX, and then nothing is set aside. Otherwise
  // ZWVURQ.AUX is the set-aside copy, and if it exists the newer file is deleted instead of
  // renamed.
  if (Exists("FLOFLX.AUX")) {
    RunCommand(dialogue,
               Exists("ZWVURQ.AUX")
                   ? "  DEL FLOFLX.AUX"
                   : " IF EXIST FLOFLX.AUX REN FLOFLX.AUX ZWVURQ.AUX");
  }
}

}  // namespace modra1
